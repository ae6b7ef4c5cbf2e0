#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Pixels in memory, four bytes each in the order red, green, blue, alpha, rows from the top.
///
///     auto image = Image::loadPng(path);
///     if (image) { image->pixel(0, 0)[3] = 0; image->savePng(out); }
class Image {
public:
    /// A transparent image.
    Image(int width, int height);

    /// Loads a PNG (any layout) as RGBA. Nothing when the file is missing or not an image;
    /// the reason goes to `error` when given.
    static std::optional<Image> loadPng(const std::string& path, std::string* error = nullptr);

    /// Writes a PNG with alpha; false (with a log line) when the file cannot be written.
    bool savePng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Whether the source file had an alpha channel (images made in memory have one).
    bool hasAlpha() const { return hasAlpha_; }

    uint8_t* pixel(int x, int y) { return &pixels_[offset(x, y)]; }
    const uint8_t* pixel(int x, int y) const { return &pixels_[offset(x, y)]; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    size_t offset(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 4; }

    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = true;
    std::vector<uint8_t> pixels_;
};
