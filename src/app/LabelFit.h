#pragma once

#include <memory>
#include <string>

#include "engine/Color3B.h"

class Label;

/// Sets a label's text, cut at its end with one "..." when the whole text would be wider than
/// `width` (in the label's parent's units, at the label's scale): a long name keeps its start.
///
///     setTextWithin(*title, "Bartholomew Examplee", rowWidth - 60);
void setTextWithin(Label& label, const std::string& text, float width);

/// A line of a list's row in the game's small bitmap font at this scale and colour, anchored at
/// its left middle, cut to `width` as above.
std::shared_ptr<Label> rowLine(const std::string& text, float scale, Color3B colour, float width);
