#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

/// The pictures of static layers, kept as textures between frames by revision. A revision gets
/// its picture the second frame it is drawn (a layer that changes every frame never makes one),
/// and a picture no frame drew is dropped at the end of the frame. Drawing into a clear texture
/// leaves premultiplied colours, so pictures are shown with the blend that expects them; a
/// renderer without that blend (SDL's software renderer) keeps no pictures.
class SdlLayerPictures {
public:
    explicit SdlLayerPictures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlLayerPictures();
    SdlLayerPictures(const SdlLayerPictures&) = delete;
    SdlLayerPictures& operator=(const SdlLayerPictures&) = delete;

    struct Lookup {
        SDL_Texture* texture = nullptr;
        /// The texture is new and clear: the layer's quads are to be drawn into it.
        bool fresh = false;
    };
    /// The picture of the revision over `area` (window pixels), or nothing when the layer is
    /// to be drawn quad by quad this frame.
    Lookup pictureFor(uint64_t revision, const SDL_Rect& area);
    /// Drops the pictures this frame did not draw.
    void endFrame();

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Rect area{};
        bool drawn = false;
    };

    SDL_Texture* makeTexture(const SDL_Rect& area);

    SDL_Renderer* renderer_ = nullptr;
    bool supported_ = true;
    std::map<uint64_t, Picture> pictures_;
};
