#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Rect.h"

class Event;
class Sprite;
class Touch;

/// A horizontal slider: a track, a progress bar filling it from the left up to the value, and a
/// thumb at the value. Dragging along it sets the value between the minimum and the maximum and
/// reports each change. Its size is the track's; anchor (0.5, 0.5).
///
///     auto music = ControlSlider::create(slider, slider, thumb);
///     music->setMaximumValue(10);
///     music->setValue(7.5f);
///     music->setValueChangedCallback([this](ControlSlider& s) { OnMusicSliderChanged(s); });
class ControlSlider : public Node {
public:
    /// Null (logged) when an image cannot be loaded.
    static std::shared_ptr<ControlSlider> create(const std::string& trackImage,
                                                 const std::string& progressImage,
                                                 const std::string& thumbImage);
    static std::shared_ptr<ControlSlider> create(std::shared_ptr<Sprite> track,
                                                 std::shared_ptr<Sprite> progress,
                                                 std::shared_ptr<Sprite> thumb);

    void setMinimumValue(float minimum);
    void setMaximumValue(float maximum);
    float getMinimumValue() const { return minimum_; }
    float getMaximumValue() const { return maximum_; }
    /// Clamped to the range; a change is reported.
    void setValue(float value);
    float getValue() const { return value_; }
    void setValueChangedCallback(std::function<void(ControlSlider&)> callback) {
        onChanged_ = std::move(callback);
    }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    Sprite* getThumb() const { return thumb_.get(); }
    Sprite* getProgress() const { return progress_.get(); }

private:
    void listen();
    void layOut();
    bool touchBegan(Touch* touch, Event* event);
    bool hits(const Touch& touch) const;
    void slideTo(Touch* touch, Event* event);

    std::shared_ptr<Sprite> track_;
    std::shared_ptr<Sprite> progress_;
    std::shared_ptr<Sprite> thumb_;
    Rect fullProgressRect_;
    float minimum_ = 0;
    float maximum_ = 1;
    float value_ = 0;
    bool enabled_ = true;
    std::function<void(ControlSlider&)> onChanged_;
};

using ControlSliderPtr = std::shared_ptr<ControlSlider>;
