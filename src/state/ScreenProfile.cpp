/*
 * Turns the sizes reported at launch into what drawing needs: an image folder with its fonts and
 * scales, a board cell size in whole pixels, and a scale for potions. The functions keep no state
 * and do not call one another. Sizes of zero or less make the profile and the potion scale fall
 * back to 1, which is logged and not reported to the caller.
 */
#include "state/ScreenProfile.h"

#include <algorithm>

#include "platform/Log.h"

ScreenProfile chooseScreenProfile(float windowWidth, float windowHeight, float portraitWidth,
                                  float portraitHeight, float landscapeWidth, float landscapeHeight) {
    float w = 0.0f;
    float h = 0.0f;
    // Each side takes the larger of the two reports once they are turned to match the window; a
    // square window counts as portrait.
    if (windowWidth > windowHeight) {
        w = std::max(portraitHeight, landscapeWidth);
        h = std::max(portraitWidth, landscapeHeight);
    } else {
        w = std::max(portraitWidth, landscapeHeight);
        h = std::max(portraitHeight, landscapeWidth);
    }
    Log::print("Adjusted Size: %f, %f", static_cast<double>(w), static_cast<double>(h));

    const int wholeW = static_cast<int>(w);
    const int wholeH = static_cast<int>(h);
    const int longSide = w < h ? wholeH : wholeW;
    const int shortSide = w < h ? wholeW : wholeH;

    ScreenProfile profile;
    // The scales below divide by shortSide, so zero has to leave here.
    if (shortSide <= 0) {
        Log::print("No usable screen size; using the phone profile at scale 1");
        return profile;
    }
    if (longSide > 1499) {
        profile.resourceDir = "IPadHD/";
        profile.fontNumbers = {6, 7, 8};
        profile.layoutScale = static_cast<float>(shortSide / 360);
        profile.contentScaleFactor = static_cast<float>(1536.0 / shortSide);
        return profile;
    }
    // A 768 by 1024 screen gets 768 / 360 = 2.13 and 768 / 768 = 1.
    if (static_cast<float>(longSide) >= 650.0f) {
        profile.resourceDir = "IPad/";
        profile.fontNumbers = {4, 5, 6};
        profile.layoutScale = static_cast<float>(shortSide / 360.0);
        profile.contentScaleFactor = static_cast<float>(768.0 / shortSide);
    } else {
        profile.layoutScale = static_cast<float>(shortSide / 320.0);
        profile.contentScaleFactor = static_cast<float>(320.0 / shortSide);
    }
    Log::print("Screen size is %f X %f ", static_cast<double>(w), static_cast<double>(h));
    return profile;
}

int cellSizeForScreen(float portraitWidth, float landscapeHeight) {
    const int smaller = std::min(static_cast<int>(portraitWidth), static_cast<int>(landscapeHeight));
    // For a smaller side of 360, 330 is left; dropping the remainder 6 gives 324, so a cell is 36
    // pixels.
    const int n = smaller - 30;
    return (n - (n % 9)) / 9;
}

float tileScaleFor(float cellSize, int referencePotionHeight) {
    if (referencePotionHeight <= 0) {
        Log::print("The reference potion has no height; potions are drawn unscaled");
        return 1.0f;
    }
    return cellSize * 0.85f / static_cast<float>(referencePotionHeight);
}
