// The skeleton player: keyframed parts cut from an atlas page, named animations played on a node.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

struct SkeletonData;

// Plays our own skeleton format: a JSON skeleton (parts, animations of keyframed channels) and a
// text atlas (one page picture with named regions), both written by the asset generator.
// The skeleton's origin is the node's origin and the content size stays zero, so children placed
// at (0, -200) sit 200 below the skeleton's centre whatever the anchor.
class SkeletonAnimation : public Node {
public:
    // nullptr (and a log line) when either file is missing or malformed.
    static std::shared_ptr<SkeletonAnimation> createWithJsonFile(const std::string& json, const std::string& atlas,
                                                                 float scale);
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    // Starts an animation from its first frame; an unknown name (or a track other than 0) is
    // logged, the current animation goes on and false is returned.
    bool setAnimation(int track, const std::string& name, bool loop);
    bool hasAnimation(const std::string& name) const;
    // The animation set last ("" before any).
    std::string getCurrentAnimation() const;
    std::vector<std::string> getAnimationNames() const;
    // Seconds into the current animation (wrapped for a loop, held at the end otherwise).
    float getAnimationTime() const { return time; }
    float getAnimationDuration() const;
    // True once a non-looping animation has reached its last frame.
    bool isComplete() const;
    // Advances the current animation; the node's per-frame schedule calls it while running. While
    // no opacity reaches the parts (a hidden pin's selection loop) they are posed only when next
    // drawn or asked for.
    void update(float dt);
    // The sprite showing a part (tests and effects that follow a part), posed; nullptr if unknown.
    std::shared_ptr<Sprite> getPart(const std::string& name) const;

    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    struct Pose {
        Vec2 position;
        float rotation, alpha;
        Vec2 scale;
        int region;
    };
    void applyPose() const;
    bool partsShown() const;

    std::shared_ptr<const SkeletonData> data;
    std::vector<std::shared_ptr<Sprite>> parts;
    mutable std::vector<int> shownRegion;
    mutable std::vector<Pose> pose;    // applyPose's scratch, kept so a frame allocates nothing
    mutable bool posePending = false;  // the parts show an earlier time than `time`
    float scale = 1.0f;
    int current = -1;
    bool looping = false;
    float time = 0.0f;
};

}  // namespace eng
