// One button of the main menu's stage list: its face for cleared, current or locked, and its digits.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/Geometry.h"
#include "engine/Sprite.h"

class StageButton {
public:
    // Fills the record for stage `number` and returns its new picture for the list to own.
    // `cleared` is the highest cleared stage: the next one is current, those after it are locked.
    std::shared_ptr<eng::Sprite> create(int number, int cleared);
    // Writes the stage number in digit pictures onto the button.
    void indexSetting(int number);
    void setPosition(const eng::Vec2& point);
    // A locked button never shows pressed.
    void changeColor(bool pressed);
    // The picture, or null once the list that owns it is gone.
    std::shared_ptr<eng::Sprite> getSprite() const { return sprite.lock(); }

    int32_t number = 0;
    bool pressed = false;
    bool unlocked = false;
    std::weak_ptr<eng::Sprite> sprite;
};
