// A pin of the board: its picture (the touch area), its centre and its two animations.
#pragma once
#include <memory>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"

class Pin {
public:
    std::shared_ptr<eng::Sprite> sprite;
    eng::Vec2 position;
    std::shared_ptr<eng::SkeletonAnimation> clearAnimation;
    std::shared_ptr<eng::SkeletonAnimation> selectAnimation;

    // Makes the picture and the hidden selection animation at `point` (not yet on any layer).
    void setInformation(const eng::Vec2& point);
    // Plays the board-cleared animation once on `layer`.
    void endAnim(const std::shared_ptr<eng::Node>& layer);

    static constexpr const char* kSkeletonJson = "spine/brindlewick.json";
    static constexpr const char* kSkeletonAtlas = "spine/brindlewick.atlas";
    static constexpr int kClearAnimationZ = 6;
};
