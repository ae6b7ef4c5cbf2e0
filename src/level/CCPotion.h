#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Color3B.h"
#include "engine/Sprite.h"

class RisingDecorations;
class Texture;

/// Told when a counted pop has finished (the level scene counts them before the board falls).
class CCPotionListener {
public:
    virtual ~CCPotionListener() = default;
    virtual void OnUpdateTileCompleted() = 0;
};

/// The sprite of one potion: its image with overlays behind it (white, gray, a flashing back
/// copy, a glow), the power variant in front, and the decorations that make it live (bubbles in
/// a colour potion, orbs in a bomb, sparkles in a zap or a super potion). It pops, flies to the
/// goals, fades away and pulses as a hint, and removes itself when done.
///
///     auto potion = CCPotion::create("red_potion.png", 'R', 1, tileScale);
///     boardLayer->addChild(potion, 10, tag);
///     potion->pop(true);  // tells the listener when the pop is over
class CCPotion : public Sprite {
public:
    static constexpr int kTypeNormal = 1;
    static constexpr int kTypeBomb = 2;
    static constexpr int kTypeZap = 3;
    static constexpr int kTypeSuper = 4;
    static constexpr int kTypePoison = 5;
    /// The tag of the hint action, which the level scene stops to end a hint.
    static constexpr int kHintActionTag = 108;

    /// Null when the image "Potions/<name>" cannot be loaded.
    static std::shared_ptr<CCPotion> create(const std::string& name, char code, int type, float scale);

    /// The overlays of a potion on the board, which lie beside it in the board layer: the
    /// tinted ice and the second ice of a frozen potion, the radioactive glow, and the blockers
    /// in order of creation (the last one on top).
    struct BoardOverlays {
        std::weak_ptr<Node> tintedIce;
        std::weak_ptr<Node> secondIce;
        std::weak_ptr<Node> radioactive;
        std::vector<std::weak_ptr<Node>> blockers;
    };

    void setListener(CCPotionListener* listener) { listener_ = listener; }
    BoardOverlays& boardOverlays() { return boardOverlays_; }

    void startPowerUp(int type);
    /// Pops, removes itself, then tells the listener if `notify`.
    void pop(bool notify);
    /// Flies to `target` (in the parent's space) and removes itself.
    void collect(Vec2 target);
    void fadeOut();
    /// A pulse after a pause of 3 s; `scale` is the potion's normal scale. Action tag 108.
    void startHint(float scale);
    /// Ends a hint at once, wherever it is: back to `scale`, opaque, overlays fading out.
    void stopHint(float scale);
    void shakePotion();
    /// The look under the player's finger: both overlays shown and the potion itself faint; or
    /// back to normal. A popping potion keeps its look.
    void setSelectedLook(bool selected);
    /// Fades the overlays out over 0.75 × t seconds and forgets them.
    void cleanUpSprites(float t);

    /// A new sprite of the white or gray variant of a potion's image (null when missing).
    static std::shared_ptr<Sprite> toWhite(const CCPotion& potion);
    static std::shared_ptr<Sprite> toGrayScale(const CCPotion& potion);

    bool isPopping() const { return popping_; }
    bool isHintRunning() const { return hintRunning_; }
    int getType() const { return type_; }
    char getCode() const { return code_; }
    Color3B getParticleColour() const { return colour_; }
    const std::string& getImageName() const { return imageName_; }
    size_t decorationCount() const;
    Sprite* getPowerOverlay() const { return powerOverlay_; }

private:
    bool initPotion(const std::string& name, char code, int type, float scale);
    std::shared_ptr<Sprite> variant(const std::string& prefix) const;
    Sprite* addOverlay(const std::string& prefix, float scale, int z);
    /// A new sprite of the smoke image (null when it is missing).
    std::shared_ptr<Sprite> smokeSprite() const;
    void removeDecorations();
    void fadeHintOverlaysTo(uint8_t opacity);
    void setPowerOverlay(const std::string& prefix, uint8_t opacity, int z, bool tinted);
    void flashPowerUp(int type);
    void playSound(const char* path, float pitch = 1.0f) const;

    // Decorations (CCPotionDecorations.cpp).
    void addBubbles();
    void bombPowerUp();
    void zapPowerUp();
    void superPowerUp();
    void addSparkles(const std::vector<Color3B>& tints);
    /// The node of the bubbles or orbs, added to the potion; null when the image is missing.
    RisingDecorations* addRisingDecorations(const std::string& image, bool orb);

    // Bursts (CCPotionBursts.cpp).
    void normalPop();
    void bombPop();
    void zapPop();
    /// The coloured dots every pop throws out over the board, from the board's shared burst.
    void throwBurst();

    Sprite* glow_ = nullptr;
    Sprite* backCopy_ = nullptr;
    Sprite* whiteOverlay_ = nullptr;
    Sprite* grayOverlay_ = nullptr;
    Sprite* powerOverlay_ = nullptr;
    Sprite* smoke_ = nullptr;
    std::shared_ptr<Texture> smokeImage_;
    std::vector<Sprite*> decorations_;
    RisingDecorations* risers_ = nullptr;
    bool popping_ = false;
    Color3B colour_;
    std::string imageName_;
    bool hintRunning_ = false;
    int type_ = kTypeNormal;
    char code_ = 'N';
    CCPotionListener* listener_ = nullptr;
    BoardOverlays boardOverlays_;
};

using CCPotionPtr = std::shared_ptr<CCPotion>;
