#pragma once

#include <string>

class Label;

/// Sets a label's text, cut at its end with one "..." when the whole text would be wider than
/// `width` (in the label's parent's units, at the label's scale): a long name keeps its start.
///
///     setTextWithin(*title, "Bartholomew Examplee", rowWidth - 60);
void setTextWithin(Label& label, const std::string& text, float width);
