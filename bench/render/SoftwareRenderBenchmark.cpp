// Frames per second of the headless software renderer: 1,500 textured, tinted, rotated
// sprites on a 720 × 1280 frame, about what a busy level screen draws.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>

#include "engine/render/SdlGeometryBatch.h"
#include "engine/render/SdlRenderTarget.h"
#include "engine/render/SdlTexture.h"

namespace {

Image potionImage(int side) {
    Image image(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* p = image.pixel(x, y);
            const float dx = static_cast<float>(x - side / 2);
            const float dy = static_cast<float>(y - side / 2);
            // A disc that touches the image's edges: for a side of 64 the squared radius is 4096 /
            // 4 = 1024, so pixels 32 or more from the centre are transparent.
            const bool inside = dx * dx + dy * dy < static_cast<float>(side * side) / 4.0f;
            p[0] = 230;
            // Runs from 0 to 252 for the side of 64 used here; a row from 64 on would wrap round
            // to 0.
            p[1] = static_cast<uint8_t>(4 * y);
            p[2] = 90;
            p[3] = inside ? 255 : 0;
        }
    }
    return image;
}

void addRotatedSprite(SdlGeometryBatch& batch, SDL_Texture* texture, float cx, float cy, float half,
                      float degrees, SDL_Color tint) {
    const float radians = degrees * 3.14159265f / 180.0f;
    // Both factors already contain the half size, so each corner is just a sum. At 0 degrees and
    // half 32, c is 32 and s is 0, and the first corner is (cx - 32, cy + 32).
    const float c = std::cos(radians) * half;
    const float s = std::sin(radians) * half;
    const SDL_Vertex corners[4] = {{{cx - c - s, cy + c - s}, tint, {0, 1}},
                                   {{cx + c - s, cy + c + s}, tint, {1, 1}},
                                   {{cx + c + s, cy - c + s}, tint, {1, 0}},
                                   {{cx - c + s, cy - c - s}, tint, {0, 0}}};
    batch.add(texture, corners);
}

void BM_SoftwareFrame1500Sprites(benchmark::State& state) {
    auto target = SdlRenderTarget::createOffscreen(720, 1280);
    auto texture = SdlTexture::fromImage(target->renderer(), potionImage(64));
    int frame = 0;
    for (auto _ : state) {
        target->clear(0, 100, 180);
        SdlGeometryBatch batch(target->renderer());
        for (int i = 0; i < 1500; ++i) {
            // The steps share no factor with the frame's sides, so no two of the 1,500 sprites get
            // the same position.
            const float x = static_cast<float>((i * 37) % 720);
            const float y = static_cast<float>((i * 53) % 1280);
            // Ranges from 155 to 254 and so fits into a Uint8.
            const auto shade = static_cast<Uint8>(155 + i % 100);
            addRotatedSprite(batch, texture->handle(), x, y, 32.0f, static_cast<float>((i * 7 + frame) % 360),
                             {shade, 255, shade, 230});
        }
        // Must come before present(), so that the sprites still collected in the batch belong to
        // this frame.
        batch.flush();
        target->present();
        ++frame;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Linux gives ru_maxrss in KiB, as the peak of the whole process so far, including benchmarks
    // that ran before this one.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SoftwareFrame1500Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
