// Pin pieces: the picture from the pin template and the selection and clear animations.
#include "game/board/Pin.h"

#include "game/board/SpriteManager.h"

namespace {

// Missing skeleton files give an empty player, so owners can always set opacity and add it.
std::shared_ptr<eng::SkeletonAnimation> makeAnimation(const char* name, bool loop) {
    auto anim = eng::SkeletonAnimation::createWithJsonFile(Pin::kSkeletonJson, Pin::kSkeletonAtlas, 1.0f);
    if (!anim) return std::make_shared<eng::SkeletonAnimation>();
    anim->setAnimation(0, name, loop);
    return anim;
}

}  // namespace

void Pin::setInformation(const eng::Vec2& point) {
    auto tpl = SpriteManager::getInstance()->getPinSprite();
    sprite = tpl ? eng::Sprite::createWithSpriteFrame(tpl->getSpriteFrame()) : eng::Sprite::create();
    sprite->setPosition(point);
    position = point;
    clearAnimation = nullptr;
    selectAnimation = makeAnimation("7.pin", true);
    selectAnimation->setPosition(point);
    selectAnimation->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    selectAnimation->setOpacity(0);
}

void Pin::endAnim(const std::shared_ptr<eng::Node>& layer) {
    clearAnimation = makeAnimation("2.ingame_clear", false);
    clearAnimation->setPosition(position);
    clearAnimation->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    if (layer) layer->addChild(clearAnimation, kClearAnimationZ);
}
