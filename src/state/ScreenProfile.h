#pragma once

#include <array>
#include <string>

/// The screen profile chosen once at launch: where images come from, which bitmap fonts serve
/// the three text sizes, how far layout distances stretch, and the engine's content scale.
struct ScreenProfile {
    std::string resourceDir = "IPhone/";
    std::array<int, 3> fontNumbers = {1, 3, 4};
    float layoutScale = 1.0f;
    float contentScaleFactor = 1.0f;
};

/// Chooses the profile from the window size and the host's portrait and landscape sizes
/// (pixels), logging "Adjusted Size: ..." and, except for large tablets, "Screen size is ...".
/// A screen with no usable short side gets the phone profile at scale 1.
ScreenProfile chooseScreenProfile(float windowWidth, float windowHeight, float portraitWidth,
                                  float portraitHeight, float landscapeWidth, float landscapeHeight);

/// The side of a board cell in pixels: (min(portrait width, landscape height) − 30) ÷ 9, rounded down.
int cellSizeForScreen(float portraitWidth, float landscapeHeight);

/// The scale that makes a potion 85 % of a cell high, given the height of the reference potion
/// image. A missing reference image (height 0) leaves potions unscaled, with a log line.
float tileScaleFor(float cellSize, int referencePotionHeight);
