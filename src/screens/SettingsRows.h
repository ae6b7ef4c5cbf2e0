#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Color3B.h"
#include "engine/MenuItem.h"
#include "platform/Geometry.h"

class Label;
class MenuItemSprite;
class Node;

/// A closed panel's rows by group, so that a window with height to spare can spread the groups
/// apart rather than leave the spare above and below the panel.
struct SettingsGroups {
    struct Row {
        Node* node;
        float y;        ///< Its y as laid, in its parent.
        float inPanel;  ///< Its y in the panel, which tells its group.
    };
    float height = 0;         ///< The panel's height as its rows took it.
    std::vector<float> gaps;  ///< The y of the gap above each group.
    std::vector<Row> rows;
    Node* image = nullptr;  ///< The panel's image, stretched to its height.
    float imageScaleY = 1;
};

/// Gives the panel `extra` height more, shared evenly between the gaps above its groups; an
/// extra of 0 lays it out as it was closed.
void spreadGroups(Node& panel, const SettingsGroups& groups, float extra);

/// The settings panel's rows, placed from its top line down on one left edge in groups under
/// small headings; `close` then raises them all by the height they took and sizes the panel to
/// hold them, so the panel is as tall as what it shows.
///
///     SettingsRows rows(*panel, u);
///     rows.heading("Sound");
///     rows.line("You have 3 Level Continues", kContinues);
///     rows.close();
class SettingsRows {
public:
    /// Measures in layout units.
    static constexpr float kButtonHeight = 28;
    static constexpr float kButtonGap = 6;
    static constexpr Color3B kTextColour{0, 50, 150};
    static constexpr Color3B kButtonColour{59, 89, 152};

    SettingsRows(Node& panel, float u);

    Node& panel() const { return panel_; }
    float u() const { return u_; }
    /// The rows' left and right edges in the panel.
    float left() const;
    float right() const;
    /// The width of each of `count` buttons side by side across the rows.
    float buttonWidth(int count) const;
    /// Takes the next row of this height (layout units) and answers the y of its middle.
    float next(float height);
    /// The panel's title, centred.
    void title(const std::string& text, int tag);
    /// A group's small heading; the first row of a group below another one keeps a gap above.
    void heading(const std::string& text);
    /// A line of text on the left edge in its own row, cut to the rows' width.
    std::shared_ptr<Label> line(const std::string& text, int tag);
    /// A line of text on the left edge at `y`, cut to `width`, added to the panel.
    std::shared_ptr<Label> lineAt(const std::string& text, float y, float width, int tag);
    /// A panel button of the settings' look, `width` wide, centred at (x, y) of its menu.
    std::shared_ptr<MenuItemSprite> button(const std::string& caption, float width, Vec2 at,
                                           MenuItem::Callback callback) const;
    /// Raises every row by the height taken and gives the panel its image at that height.
    SettingsGroups close();

private:
    Node& panel_;
    float u_;
    float top_ = 0;
    std::vector<float> gaps_;
};
