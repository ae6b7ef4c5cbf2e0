#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ScrolledMenuTouches.h"
#include "engine/LayerColor.h"
#include "engine/ScrollView.h"

class EventListenerTouchOneByOne;
class Label;
class Menu;

/// A square panel of the popup look over the running screen, the window dimmed around it: a
/// header line, a scrolling list of rounded rows the player ticks and unticks, and below the list
/// a close control (a cross in the header, or "Cancel" at the left) and an action button at the
/// right. The base of the message list and the friend picker. While it is open the owner layer's
/// touches are paused. It keeps itself centred when the window turns.
class TickListLayer : public LayerColor {
public:
    /// A row's two lines; each is cut with "..." where it would run past the row.
    struct Row {
        std::string title;
        std::string text;
    };

    /// Node tags.
    enum Tag {
        kScrollView = 0,
        kTick = 100,
        kPanel = 101,
        kCloseMenu = 104,
        kCloseButton = 105,
        kActionMenu = 106,
        kActionButton = 107,
        kHeader = 108,
    };

    ~TickListLayer() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    /// Swallows every touch that reaches the panel, so the screen below never sees it.
    bool onTouchBegan(Touch* touch, Event* event) override;

    /// A row was tapped: its tick flips.
    void onClick(Node* sender);
    /// Closes the list: onClose, then the layer goes and the owner's touches resume.
    void close();

    bool isTicked(int row) const;
    const std::map<int, bool>& getSelectedRows() const { return selectedRows; }
    Node* getContainer() const { return container.get(); }

    /// Called when the list closes (set by whoever opened it).
    std::function<void()> onClose;

protected:
    /// The look of the controls: a close cross in the header's right corner, or a "Cancel" button
    /// below the list at the left, and the header line.
    struct Controls {
        std::string actionLabel;
        bool cancelButton = false;
        std::string header;
    };

    /// Sets up the panel of this size and the per-frame update.
    void setUp(float width, float height, Layer* owner);
    /// Builds the rows (row numbers from 1, in order) and the controls; once the list is on the
    /// scene, where it dims the window under itself.
    void buildList(const std::vector<Row>& rows, const Controls& controls);
    /// The action button was pressed.
    virtual void onAction() = 0;
    /// The close control was pressed; closes the list unless overridden.
    virtual void onCloseControl() { close(); }

private:
    void addPanel();
    void addHeader(const std::string& text);
    void addControls(const Controls& controls);
    std::shared_ptr<Node> makeRow(const Row& row, int number, float rowY);
    void layOut(Size screen);
    Size listSize() const;
    bool touchBegan(Touch* touch, Event* event);
    void touchMoved(Touch* touch, Event* event);
    void touchEnded(Touch* touch, Event* event);
    void touchCancelled(Touch* touch, Event* event);

    std::map<int, bool> selectedRows;
    Size lastWinSize;
    std::weak_ptr<Node> ownerLayer;
    std::shared_ptr<LayerColor> container;
    std::shared_ptr<ScrollView> scrollView;
    std::shared_ptr<EventListenerTouchOneByOne> touchListener;
    ScrolledMenuTouches touches{4.0f};
    bool cancelButtonAtLeft = false;
    bool closed = false;
};
