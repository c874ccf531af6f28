// A vertical scroll list: a view over a taller content node, dragged by touch.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Sprite.h"

namespace eng {

class ScrollView : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class Direction { VERTICAL, HORIZONTAL };
    using TouchCallback = std::function<void(Node* sender, TouchEventType kind, const Touch& touch)>;

    static std::shared_ptr<ScrollView> create();
    ScrollView();

    // The view's size is the node's content size.
    void setContentSize(const Size& s) override;
    void setInnerContainerSize(const Size& s);
    const Size& getInnerContainerSize() const { return inner->getContentSize(); }
    // The content's position inside the view, limited to its range (y from view - content to 0).
    void setInnerContainerPosition(const Vec2& p);
    Vec2 getInnerContainerPosition() const { return inner->getPosition(); }
    const std::shared_ptr<Node>& getInnerContainer() const { return inner; }
    void setDirection(Direction d) { direction = d; }
    void setBackGroundImage(const std::string& file);
    void setBounceEnabled(bool on) { bounce = on; }
    // Every touch the list claims is also reported to the owner.
    void addTouchEventListener(TouchCallback cb) { touchCallback = std::move(cb); }
    // Children go into the content.
    void addChild(const std::shared_ptr<Node>& child, int z = 0, int tag = -1) override;
    void setScrollEnabled(bool on) { scrollEnabled = on; }
    // How many content children the last draw skipped as off the view (tests).
    int lastCulled() const { return culled; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    Vec2 clampPosition(const Vec2& p) const;
    void glide(float dt);
    std::shared_ptr<Node> inner;
    std::shared_ptr<Sprite> background;
    std::shared_ptr<TouchListener> listener;
    TouchCallback touchCallback;
    Direction direction = Direction::VERTICAL;
    bool bounce = false;
    bool scrollEnabled = true;
    Vec2 velocity;
    int culled = 0;
};

}  // namespace eng
