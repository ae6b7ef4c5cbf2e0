/*
 * Builds a slider from three sprites and turns touches into values. Drags, new limits and calls
 * from code all go through setValue, which clamps the value, lays out the sprites and then reports
 * a change. The layout is derived entirely from the value, the range and the content size, so it
 * has to run again when one of them changes.
 */
#include "engine/ControlSlider.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ForwardingTouchListener.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

std::shared_ptr<ControlSlider> ControlSlider::create(const std::string& trackImage,
                                                     const std::string& progressImage,
                                                     const std::string& thumbImage) {
    auto track = Sprite::create(trackImage);
    auto progress = Sprite::create(progressImage);
    auto thumb = Sprite::create(thumbImage);
    if (!track || !progress || !thumb) {
        return nullptr;
    }
    return create(std::move(track), std::move(progress), std::move(thumb));
}

std::shared_ptr<ControlSlider> ControlSlider::create(std::shared_ptr<Sprite> track,
                                                     std::shared_ptr<Sprite> progress,
                                                     std::shared_ptr<Sprite> thumb) {
    auto slider = std::make_shared<ControlSlider>();
    slider->setAnchorPoint({0.5f, 0.5f});
    slider->track_ = std::move(track);
    slider->progress_ = std::move(progress);
    slider->thumb_ = std::move(thumb);
    // layOut overwrites the sprite's rectangle with a cropped one, so the full one is kept here;
    // cropping the cropped one would shrink the bar each time.
    slider->fullProgressRect_ = slider->progress_->getTextureRect();
    slider->setContentSize(slider->track_->getContentSize());
    slider->addChild(slider->track_);
    slider->addChild(slider->progress_);
    slider->addChild(slider->thumb_);
    slider->layOut();
    slider->listen();
    return slider;
}

void ControlSlider::listen() {
    auto listener =
        forwardTouches(std::static_pointer_cast<ControlSlider>(handle()), true, &ControlSlider::touchBegan,
                       &ControlSlider::slideTo, &ControlSlider::slideTo, nullptr);
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

bool ControlSlider::touchBegan(Touch* touch, Event* event) {
    if (!hits(*touch)) {
        return false;
    }
    // The value jumps to the touched point at once, so a tap works without a drag.
    slideTo(touch, event);
    return true;
}

void ControlSlider::setMinimumValue(float minimum) {
    minimum_ = minimum;
    // Keeps the range ordered, which std::clamp requires. In a range of 0 to 1, a minimum of 5
    // makes both limits 5, and the value follows and is reported.
    maximum_ = std::max(maximum_, minimum_);
    setValue(value_);
}

void ControlSlider::setMaximumValue(float maximum) {
    maximum_ = maximum;
    minimum_ = std::min(minimum_, maximum_);
    setValue(value_);
}

void ControlSlider::setValue(float value) {
    const float clamped = std::clamp(value, minimum_, maximum_);
    const bool changed = clamped != value_;
    value_ = clamped;
    // The value and sprites are up to date before the callback runs, so it can read the slider.
    layOut();
    if (changed && onChanged_) {
        onChanged_(*this);
    }
}

void ControlSlider::layOut() {
    const Size size = getContentSize();
    // An empty range gives 0 instead of dividing by zero. For 7.5 in 0 to 10 the share is 0.75, so
    // a bar 200 wide shows its left 150.
    const float share = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0.0f;
    track_->setPosition(size.width / 2, size.height / 2);
    progress_->setAnchorPoint({0, 0.5f});
    progress_->setPosition(0, size.height / 2);
    Rect shown = fullProgressRect_;
    shown.size.width *= share;
    progress_->setTextureRect(shown);
    thumb_->setPosition(size.width * share, size.height / 2);
}

bool ControlSlider::hits(const Touch& touch) const {
    if (!isVisibleWithAncestors() || !enabled_) {
        return false;
    }
    // The thumb sticks out at both ends; count it in.
    const Size size = getContentSize();
    const Size thumb = thumb_->getContentSize();
    const float height = std::max(size.height, thumb.height);
    // For a 200 x 20 track and a 40 x 60 thumb, the area starts at (-20, -20) and measures 240 x
    // 60.
    const Rect area(-thumb.width / 2, (size.height - height) / 2, size.width + thumb.width, height);
    return containsWorldPoint(area, touch.getLocation());
}

void ControlSlider::slideTo(Touch* touch, Event*) {
    const float width = getContentSize().width;
    // A touch on the overhang or dragged past an end is held to that end's limit.
    const float share =
        width > 0 ? std::clamp(convertToNodeSpace(touch->getLocation()).x / width, 0.0f, 1.0f) : 0.0f;
    setValue(minimum_ + share * (maximum_ - minimum_));
}
