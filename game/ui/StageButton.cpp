// Stage buttons: face by progress, digits centred over the face, the pressed tint.
#include "game/ui/StageButton.h"

#include <string>

#include "engine/Log.h"
#include "engine/SafeMath.h"
#include "game/board/SpriteManager.h"

namespace {
constexpr float kFirstDigitX = 58.5f;
constexpr float kDigitShift = 10.0f;  // the first digit moves left by this per extra digit
constexpr float kDigitStep = 18.75f;
constexpr float kDigitY = 72.5f;
constexpr float kDigitScale = 0.8f;
const eng::Color3B kPressedColor(127, 127, 127);

std::shared_ptr<eng::Sprite> copyOf(const std::shared_ptr<eng::Sprite>& tpl) {
    if (!tpl) return eng::Sprite::create();
    return eng::Sprite::createWithSpriteFrame(tpl->getSpriteFrame());
}
}  // namespace

std::shared_ptr<eng::Sprite> StageButton::create(int n, int cleared) {
    number = n;
    pressed = false;
    unlocked = false;
    SpriteManager* sprites = SpriteManager::getInstance();
    std::shared_ptr<eng::Sprite> face;
    const int next = eng::saturatingAdd(cleared, 1);
    if (n > next) {
        face = copyOf(sprites->getMainStageBtnSprite(2));
        sprite = face;
    } else {
        face = copyOf(sprites->getMainStageBtnSprite(n == next ? 1 : 0));
        sprite = face;
        indexSetting(n);
        unlocked = true;
    }
    return face;
}

void StageButton::indexSetting(int n) {
    auto face = sprite.lock();
    if (!face) return;
    std::string text = std::to_string(n);
    float x = kFirstDigitX - kDigitShift * static_cast<float>(text.size() - 1);
    for (char ch : text) {
        if (ch < '0' || ch > '9') {
            eng::log("indexSetting error");
            break;
        }
        auto digit = copyOf(SpriteManager::getInstance()->getMainStageNumber(ch - '0'));
        digit->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        digit->setScale(kDigitScale);
        digit->setPosition(eng::Vec2(x, kDigitY));
        face->addChild(digit);
        x += kDigitStep;
    }
}

void StageButton::setPosition(const eng::Vec2& point) {
    if (auto face = sprite.lock()) face->setPosition(point);
}

void StageButton::changeColor(bool p) {
    if (pressed == p) return;
    pressed = p;
    if (auto face = sprite.lock()) face->setColor(pressed && unlocked ? kPressedColor : eng::Color3B::WHITE);
}
