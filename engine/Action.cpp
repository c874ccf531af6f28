// Action kinds and the action manager.
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace eng {
namespace {
// Frame steps of 1/60 s add up to a hair under whole durations.
constexpr double kEpsilon = 1e-6;
// A sequence or a repeat of zero-length actions must not spin for ever in one frame.
constexpr int kMaxRestartsPerStep = 64;
}  // namespace

void Action::startWithTarget(Node* t) { target = t; }

ActionInterval::ActionInterval(double d) : duration(std::max(0.0, d)) {}

void ActionInterval::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    elapsed = 0.0;
    done = false;
}

double ActionInterval::step(double dt) {
    if (done) return dt;
    double left = duration - elapsed;
    if (dt + kEpsilon >= left) {
        elapsed = duration;
        done = true;
        update(1.0f);
        return std::max(0.0, dt - left);
    }
    elapsed += dt;
    update(duration > 0.0 ? static_cast<float>(elapsed / duration) : 1.0f);
    return 0.0;
}

bool ActionInterval::isDone() const { return done; }

std::shared_ptr<MoveTo> MoveTo::create(float d, const Vec2& to) { return std::make_shared<MoveTo>(d, to); }
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start = t->getPosition();
}
void MoveTo::update(float t) {
    if (target) target->setPosition(start + (end - start) * t);
}

std::shared_ptr<MoveBy> MoveBy::create(float d, const Vec2& delta) { return std::make_shared<MoveBy>(d, delta); }
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start = t->getPosition();
}
void MoveBy::update(float t) {
    if (target) target->setPosition(start + delta * t);
}

std::shared_ptr<FadeTo> FadeTo::create(float d, uint8_t o) { return std::make_shared<FadeTo>(d, o); }
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from = t->getOpacity();
}
void FadeTo::update(float t) {
    if (!target) return;
    float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

std::shared_ptr<ScaleTo> ScaleTo::create(float d, float s) { return std::make_shared<ScaleTo>(d, s, s); }
std::shared_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy); }
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX = t->getScaleX();
    startY = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (target) target->setScale(startX + (endX - startX) * t, startY + (endY - startY) * t);
}

std::shared_ptr<RotateTo> RotateTo::create(float d, float deg) { return std::make_shared<RotateTo>(d, deg); }
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start = t->getRotation();
}
void RotateTo::update(float t) {
    if (target) target->setRotation(start + (end - start) * t);
}

std::shared_ptr<RotateBy> RotateBy::create(float d, float deg) { return std::make_shared<RotateBy>(d, deg); }
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start = t->getRotation();
}
void RotateBy::update(float t) {
    if (target) target->setRotation(start + delta * t);
}

std::shared_ptr<DelayTime> DelayTime::create(float d) { return std::make_shared<DelayTime>(d); }

void ActionInstant::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    done = false;
}
double ActionInstant::step(double dt) {
    if (!done) {
        done = true;
        execute();
    }
    return dt;
}

std::shared_ptr<Place> Place::create(const Vec2& p) { return std::make_shared<Place>(p); }
void Place::execute() {
    if (target) target->setPosition(pos);
}

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
}
void CallFunc::execute() {
    if (fn) fn();
}

void Show::execute() {
    if (target) target->setVisible(true);
}
void Hide::execute() {
    if (target) target->setVisible(false);
}
void RemoveSelf::execute() {
    if (target) target->removeFromParent();
}

std::shared_ptr<Sequence> Sequence::create(std::initializer_list<std::shared_ptr<Action>> a) {
    return create(std::vector<std::shared_ptr<Action>>(a));
}
std::shared_ptr<Sequence> Sequence::create(std::vector<std::shared_ptr<Action>> a) {
    a.erase(std::remove(a.begin(), a.end(), nullptr), a.end());
    return std::make_shared<Sequence>(std::move(a));
}
void Sequence::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    index = 0;
    currentStarted = false;
}
double Sequence::step(double dt) {
    // Hold the sequence: a call inside may stop it and drop the manager's reference.
    auto self = shared_from_this();
    while (index < actions.size()) {
        Node* t = target;
        if (!t) return 0.0;
        auto& cur = actions[index];
        if (!currentStarted) {
            cur->startWithTarget(t);
            currentStarted = true;
        }
        dt = cur->step(dt);
        if (!cur->isDone()) return 0.0;
        ++index;
        currentStarted = false;
    }
    return dt;
}
void Sequence::stop() {
    if (index < actions.size() && currentStarted) actions[index]->stop();
    Action::stop();
}
double Sequence::getDuration() const {
    double d = 0;
    for (auto& a : actions) d += a->getDuration();
    return d;
}

std::shared_ptr<Spawn> Spawn::create(std::initializer_list<std::shared_ptr<Action>> a) {
    return std::make_shared<Spawn>(std::vector<std::shared_ptr<Action>>(a));
}
void Spawn::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    for (auto& a : actions) a->startWithTarget(t);
}
double Spawn::step(double dt) {
    auto self = shared_from_this();
    double left = dt;
    for (auto& a : actions) {
        if (!target) return 0.0;
        if (!a->isDone()) left = std::min(left, a->step(dt));
    }
    return isDone() ? left : 0.0;
}
bool Spawn::isDone() const {
    return std::all_of(actions.begin(), actions.end(), [](const auto& a) { return a->isDone(); });
}
double Spawn::getDuration() const {
    double d = 0;
    for (auto& a : actions) d = std::max(d, a->getDuration());
    return d;
}

std::shared_ptr<RepeatForever> RepeatForever::create(const std::shared_ptr<Action>& inner) {
    return std::make_shared<RepeatForever>(inner);
}
void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    inner->startWithTarget(t);
}
double RepeatForever::step(double dt) {
    auto self = shared_from_this();
    for (int i = 0; i < kMaxRestartsPerStep; ++i) {
        dt = inner->step(dt);
        if (!inner->isDone() || !target) return 0.0;
        inner->startWithTarget(target);
        if (dt <= 0.0) return 0.0;
    }
    return 0.0;
}
void RepeatForever::stop() {
    inner->stop();
    Action::stop();
}

std::shared_ptr<Repeat> Repeat::create(const std::shared_ptr<Action>& inner, int times) {
    return std::make_shared<Repeat>(inner, times);
}
void Repeat::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    count = 0;
    inner->startWithTarget(t);
}
double Repeat::step(double dt) {
    auto self = shared_from_this();
    for (int i = 0; i < kMaxRestartsPerStep && count < times; ++i) {
        dt = inner->step(dt);
        if (!inner->isDone() || !target) return 0.0;
        ++count;
        if (count < times) inner->startWithTarget(target);
        if (dt <= 0.0 && count < times) return 0.0;
    }
    return count >= times ? dt : 0.0;
}

ActionEase::ActionEase(std::shared_ptr<ActionInterval> a)
    : ActionInterval(a ? a->getDuration() : 0.0), inner(std::move(a)) {}
void ActionEase::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    inner->startWithTarget(t);
}
void ActionEase::stop() {
    inner->stop();
    ActionInterval::stop();
}

std::shared_ptr<EaseIn> EaseIn::create(const std::shared_ptr<ActionInterval>& a, float rate) {
    return std::make_shared<EaseIn>(a, rate);
}
void EaseIn::update(float t) { inner->update(std::pow(t, rate)); }

std::shared_ptr<EaseOut> EaseOut::create(const std::shared_ptr<ActionInterval>& a, float rate) {
    return std::make_shared<EaseOut>(a, rate);
}
void EaseOut::update(float t) { inner->update(std::pow(t, 1.0f / rate)); }

std::shared_ptr<EaseInOut> EaseInOut::create(const std::shared_ptr<ActionInterval>& a, float rate) {
    return std::make_shared<EaseInOut>(a, rate);
}
void EaseInOut::update(float t) {
    float s = t * 2.0f;
    if (s < 1.0f) {
        inner->update(0.5f * std::pow(s, rate));
    } else {
        inner->update(1.0f - 0.5f * std::pow(2.0f - s, rate));
    }
}

std::shared_ptr<EaseSineInOut> EaseSineInOut::create(const std::shared_ptr<ActionInterval>& a) {
    return std::make_shared<EaseSineInOut>(a);
}
void EaseSineInOut::update(float t) { inner->update(-0.5f * (std::cos(3.14159265358979f * t) - 1.0f)); }

ActionManager& ActionManager::getInstance() {
    // Never destroyed: nodes released at exit still unregister from it.
    static ActionManager* instance = new ActionManager();
    return *instance;
}

void ActionManager::addAction(const std::shared_ptr<Action>& action, Node* target) {
    if (!action || !target) return;
    auto e = std::make_shared<Entry>();
    e->action = action;
    e->target = target;
    e->weakTarget = target->weak_from_this();
    action->startWithTarget(target);
    entries.push_back(std::move(e));
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : entries) {
        if (!e->removed && e->target == target) {
            e->removed = true;
            e->action->stop();
        }
    }
}

void ActionManager::removeAction(const std::shared_ptr<Action>& action) {
    for (auto& e : entries) {
        if (!e->removed && e->action == action) {
            e->removed = true;
            e->action->stop();
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : entries) {
        if (!e->removed && e->target == target && e->action->getTag() == tag) {
            e->removed = true;
            e->action->stop();
            return;
        }
    }
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    int n = 0;
    for (auto& e : entries) {
        if (!e->removed && e->target == target) ++n;
    }
    return n;
}

void ActionManager::update(float dt) {
    std::vector<std::shared_ptr<Entry>> snapshot = entries;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        auto keep = e->weakTarget.lock();
        if (!keep) {
            e->removed = true;
            continue;
        }
        if (keep->isPaused()) continue;
        e->action->step(dt);
        if (!e->removed && e->action->isDone()) {
            e->removed = true;
            e->action->stop();
        }
    }
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const std::shared_ptr<Entry>& e) { return e->removed; }),
        entries.end());
}

void ActionManager::clear() { entries.clear(); }

}  // namespace eng
