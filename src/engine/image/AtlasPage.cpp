/*
 * Packs images into rows in two passes. The first sorts them and reserves a box for each, tracking
 * the furthest right and bottom edge in use; only then is the page's size known, so the second
 * pass creates it and pastes the pixels at the recorded places.
 */
#include "engine/image/AtlasPage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxSide = 2048;
constexpr int kExtrude = 2;

struct Row {
    int y = 0;
    int height = 0;
    int used = 0;
};

int powerOfTwo(int n) {
    int side = 1;
    while (side < n) {
        side *= 2;
    }
    return side;
}

// The first row with room for a box, else a new row below the last; null when the page is full.
Row* rowFor(std::vector<Row>& rows, int width, int height) {
    for (Row& row : rows) {
        // Boxes arrive tallest first, so earlier rows are high enough and the width left decides.
        if (row.height >= height && row.used + width <= kMaxSide) {
            return &row;
        }
    }
    const int bottom = rows.empty() ? 0 : rows.back().y + rows.back().height;
    if (bottom + height > kMaxSide) {
        return nullptr;
    }
    rows.push_back({bottom, height, 0});
    // This pointer holds only until the next push_back, which may move the rows.
    return &rows.back();
}

// The image with its edge pixels copied outwards, at (left, top) of the page.
void pasteExtruded(Image& page, const Image& image, int left, int top) {
    for (int y = -kExtrude; y < image.height() + kExtrude; ++y) {
        // Coordinates outside the image clamp to its nearest edge: for a 10-pixel width, x runs
        // from -2 to 11, and -2 and -1 read column 0 while 10 and 11 read column 9.
        const int sourceY = std::clamp(y, 0, image.height() - 1);
        for (int x = -kExtrude; x < image.width() + kExtrude; ++x) {
            const int sourceX = std::clamp(x, 0, image.width() - 1);
            std::memcpy(page.pixel(left + kExtrude + x, top + kExtrude + y), image.pixel(sourceX, sourceY),
                        4);
        }
    }
}

}  // namespace

std::optional<AtlasPage> packAtlasPage(const std::map<std::string, Image>& images,
                                       const std::string& pageFile) {
    std::vector<const std::pair<const std::string, Image>*> order;
    for (const auto& entry : images) {
        order.push_back(&entry);
    }
    // Tallest first, then widest, then by name: the same images always make the same page.
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        // Names are not compared: the map already lists them in order, and the stable sort keeps
        // that order between equal sizes.
        return std::pair{a->second.height(), a->second.width()} >
               std::pair{b->second.height(), b->second.width()};
    });
    std::vector<Row> rows;
    std::map<std::string, AtlasFrame> frames;
    int right = 0, bottom = 0;
    for (const auto* entry : order) {
        const Image& image = entry->second;
        const int width = image.width() + 2 * kExtrude, height = image.height() + 2 * kExtrude;
        // The width is tested first because rowFor would open a new row even for a box wider than
        // the page. An image left out does not stop smaller ones after it.
        Row* row = width <= kMaxSide ? rowFor(rows, width, height) : nullptr;
        if (!row) {
            continue;
        }
        // The frame excludes the border: the first image, 100 × 50, takes a 104 × 54 box at (0, 0)
        // and its frame starts at (2, 2).
        frames[entry->first] = {pageFile, row->used + kExtrude, row->y + kExtrude, image.width(),
                                image.height()};
        row->used += width;
        right = std::max(right, row->used);
        bottom = std::max(bottom, row->y + height);
    }
    if (frames.empty()) {
        return std::nullopt;
    }
    // Both extents are at most 2048, itself a power of two, so rounding up (300 becomes 512) never
    // passes the limit.
    AtlasPage atlas{Image(powerOfTwo(right), powerOfTwo(bottom)), std::move(frames)};
    for (const auto& [name, frame] : atlas.frames) {
        pasteExtruded(atlas.page, images.at(name), frame.x - kExtrude, frame.y - kExtrude);
    }
    return atlas;
}
