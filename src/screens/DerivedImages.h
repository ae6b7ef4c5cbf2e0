#pragma once

#include <string>

class Image;

/// The potion variants the game makes from its images at every launch: white (flash), grey
/// (locked and disabled looks) and the bomb, zap and super power-ups masked into each colour.
/// Sources are full paths; outputs are written into `outputDir` (which ends with '/').
namespace DerivedImages {

/// "white_red_potion.png" for "Potions/red_potion.png": the last piece of the path.
std::string whiteName(const std::string& path);
/// "gray_red_potion.png" for "Potions/red_potion.png", "gray_menu.png" for "menu.png".
std::string grayName(const std::string& path);
/// "bomb_red_potion.png" for ("Potions/red_potion.png", "bomb").
std::string maskedName(const std::string& potionPath, const std::string& variant);

/// Every pixel with alpha above 50 becomes white, keeping its alpha.
void whiten(Image& image);
/// Every pixel with alpha above 100 becomes grey: its BT.709 luma times `factor`, kept
/// within 125–255 so grey potions stay light.
void grayScale(Image& image, float factor);
/// The potion with the mask drawn over it centred, weighted by the potion's alpha
/// (blend one/one, then destination-alpha/zero).
Image masked(const Image& potion, const Image& mask);

/// Load, convert, save under the name made from the game's path of the image ("Potions/...").
/// A missing source, or a potion without an alpha channel, is logged and skipped (the potion
/// then shows without that variant). True when the file was written.
bool saveAsWhite(const std::string& sourceFile, const std::string& path, const std::string& outputDir);
bool saveAsGrayScale(const std::string& sourceFile, const std::string& path, float factor,
                     const std::string& outputDir);
bool saveMasked(const std::string& potionFile, const std::string& maskFile, const std::string& potionPath,
                const std::string& variant, const std::string& outputDir);

}  // namespace DerivedImages
