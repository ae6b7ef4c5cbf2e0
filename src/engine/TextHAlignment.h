#pragma once

/// How the lines of a label line up with each other.
enum class TextHAlignment { Left, Center, Right };
