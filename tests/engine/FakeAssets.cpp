/*
 * Puts the object in place as the director's texture, file and system font source, and withdraws
 * all three only while it is still the current texture source.
 */
#include "FakeAssets.h"

#include "engine/Director.h"

FakeAssets::FakeAssets() {
    auto& director = Director::instance();
    director.setTextureSource(this);
    director.setFileSource(this);
    director.setSystemFontSource(this);
}

FakeAssets::~FakeAssets() {
    auto& director = Director::instance();
    if (director.getTextureSource() == this) {
        director.setTextureSource(nullptr);
        director.setFileSource(nullptr);
        director.setSystemFontSource(nullptr);
    }
}
