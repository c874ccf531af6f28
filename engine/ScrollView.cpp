// Scroll list: dragging, a short glide after release, clipping and culling of off-view children.
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace eng {
namespace {
constexpr float kGlideFriction = 6.0f;  // per second
constexpr float kGlideStop = 20.0f;     // units per second
}  // namespace

std::shared_ptr<ScrollView> ScrollView::create() {
    auto v = std::make_shared<ScrollView>();
    auto l = TouchListener::create();
    std::weak_ptr<ScrollView> weak = v;
    l->onTouchBegan = [weak](Touch& t) {
        auto self = weak.lock();
        if (!self || !self->isVisible()) return false;
        Vec2 local = self->convertToNodeSpace(t.getLocation());
        Rect view(0, 0, self->getContentSize().width, self->getContentSize().height);
        if (!view.containsPoint(local)) return false;
        self->velocity = Vec2();
        self->unschedule("glide");
        if (self->touchCallback) self->touchCallback(self.get(), TouchEventType::BEGAN, t);
        return true;
    };
    l->onTouchMoved = [weak](Touch& t) {
        auto self = weak.lock();
        if (!self) return;
        if (self->scrollEnabled) {
            Vec2 d = t.getLocation() - t.getPreviousLocation();
            if (self->direction == Direction::VERTICAL)
                d.x = 0;
            else
                d.y = 0;
            self->setInnerContainerPosition(self->inner->getPosition() + d);
            self->velocity = d * 60.0f;
        }
        if (self->touchCallback) self->touchCallback(self.get(), TouchEventType::MOVED, t);
    };
    l->onTouchEnded = [weak](Touch& t) {
        auto self = weak.lock();
        if (!self) return;
        if (self->scrollEnabled && self->velocity.length() > kGlideStop) {
            std::weak_ptr<ScrollView> w = self;
            self->schedule(
                [w](float dt) {
                    if (auto s = w.lock()) s->glide(dt);
                },
                0.0f, "glide");
        }
        if (self->touchCallback) self->touchCallback(self.get(), TouchEventType::ENDED, t);
    };
    l->onTouchCancelled = [weak](Touch& t) {
        auto self = weak.lock();
        if (self && self->touchCallback) self->touchCallback(self.get(), TouchEventType::CANCELED, t);
    };
    v->listener = l;
    EventDispatcher::getInstance().addTouchListener(l, v);
    return v;
}

ScrollView::ScrollView() {
    inner = Node::create();
    Node::addChild(inner, 0);
}

void ScrollView::setContentSize(const Size& s) {
    Node::setContentSize(s);
    if (background) background->setPosition(Vec2(s.width / 2, s.height / 2));
    setInnerContainerPosition(inner->getPosition());
}

void ScrollView::setInnerContainerSize(const Size& s) {
    inner->setContentSize(s);
    setInnerContainerPosition(inner->getPosition());
}

Vec2 ScrollView::clampPosition(const Vec2& p) const {
    const Size& view = getContentSize();
    const Size& content = inner->getContentSize();
    float minY = std::min(0.0f, view.height - content.height);
    float minX = std::min(0.0f, view.width - content.width);
    return Vec2(std::clamp(p.x, minX, 0.0f), std::clamp(p.y, minY, 0.0f));
}

void ScrollView::setInnerContainerPosition(const Vec2& p) { inner->setPosition(clampPosition(p)); }

void ScrollView::setBackGroundImage(const std::string& file) {
    if (background) Node::removeChild(background, true);
    background = Sprite::create(file);
    if (background) {
        background->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
        Node::addChild(background, -1);
    }
}

void ScrollView::addChild(const std::shared_ptr<Node>& child, int z, int t) { inner->addChild(child, z, t); }

void ScrollView::glide(float dt) {
    Vec2 before = inner->getPosition();
    setInnerContainerPosition(before + velocity * dt);
    velocity = velocity * std::max(0.0f, 1.0f - kGlideFriction * dt);
    if (velocity.length() < kGlideStop || inner->getPosition() == before) {
        velocity = Vec2();
        unschedule("glide");
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                       Color3B parentColor) {
    if (!visible) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    Rect clip = world.applyToRect(Rect(0, 0, contentSize.width, contentSize.height));
    uint8_t o = static_cast<uint8_t>(unsigned(opacity) * parentOpacity / 255);
    Color3B c(static_cast<uint8_t>(unsigned(color.r) * parentColor.r / 255),
              static_cast<uint8_t>(unsigned(color.g) * parentColor.g / 255),
              static_cast<uint8_t>(unsigned(color.b) * parentColor.b / 255));
    if (background) background->visit(renderer, world, o, c);
    renderer.setClip(clip);
    // Only content children that overlap the view are drawn.
    AffineTransform innerWorld = world * inner->getNodeToParentTransform();
    Vec2 pos = inner->getPosition();
    Rect visibleInContent(-pos.x, -pos.y, contentSize.width, contentSize.height);
    culled = 0;
    auto kids = inner->getChildren();
    for (auto& k : kids) {
        if (!k->getBoundingBox().intersectsRect(visibleInContent)) {
            ++culled;
            continue;
        }
        k->visit(renderer, innerWorld, o, c);
    }
    renderer.setClip(std::nullopt);
}

}  // namespace eng
