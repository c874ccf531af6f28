// Actions that change a node over time: moves, fades, scales, rotations, delays, calls, sequences, eases.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Node;

class Action : public std::enable_shared_from_this<Action> {
public:
    virtual ~Action() = default;
    // Binds the action to a node and resets it to its start.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; returns the part of dt it did not use (after it is done).
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target = nullptr; }
    virtual double getDuration() const { return 0.0; }
    Node* getTarget() const { return target; }
    void setTag(int t) { tag = t; }
    int getTag() const { return tag; }

protected:
    Node* target = nullptr;
    int tag = -1;
};

// An action with a duration; subclasses map the progress 0..1 onto the node.
class ActionInterval : public Action {
public:
    explicit ActionInterval(double duration);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override;
    double getDuration() const override { return duration; }
    // Progress from 0 to 1.
    virtual void update(float t) = 0;

protected:
    double duration;
    double elapsed = 0.0;
    bool done = false;
};

class MoveTo : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(float duration, const Vec2& to);
    MoveTo(float duration, const Vec2& to) : ActionInterval(duration), end(to) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    Vec2 start;
    Vec2 end;
};

class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float duration, const Vec2& delta);
    MoveBy(float duration, const Vec2& d) : ActionInterval(duration), delta(d) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    Vec2 start;
    Vec2 delta;
};

class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t o) : ActionInterval(duration), to(o) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    uint8_t from = 0;
    uint8_t to;
};

struct FadeIn {
    static std::shared_ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
    static std::shared_ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 0); }
};

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float s);
    static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX(sx), endY(sy) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    float startX = 1, startY = 1, endX, endY;
};

class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float d) : ActionInterval(duration), end(d) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    float start = 0, end;
};

class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float d) : ActionInterval(duration), delta(d) {}
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    float start = 0, delta;
};

class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float) override {}
};

// Instant actions: they take no time.
class ActionInstant : public Action {
public:
    void startWithTarget(Node* t) override;
    double step(double dt) override;
    bool isDone() const override { return done; }

protected:
    virtual void execute() = 0;
    bool done = false;
};

class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(const Vec2& p);
    explicit Place(const Vec2& p) : pos(p) {}

protected:
    void execute() override;

private:
    Vec2 pos;
};

class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> f) : fn(std::move(f)) {}

protected:
    void execute() override;

private:
    std::function<void()> fn;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }

protected:
    void execute() override;
};

class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }

protected:
    void execute() override;
};

class Sequence : public Action {
public:
    static std::shared_ptr<Sequence> create(std::initializer_list<std::shared_ptr<Action>> actions);
    static std::shared_ptr<Sequence> create(std::vector<std::shared_ptr<Action>> actions);
    explicit Sequence(std::vector<std::shared_ptr<Action>> a) : actions(std::move(a)) {}
    void startWithTarget(Node* t) override;
    double step(double dt) override;
    bool isDone() const override { return index >= actions.size(); }
    void stop() override;
    double getDuration() const override;

private:
    std::vector<std::shared_ptr<Action>> actions;
    size_t index = 0;
    bool currentStarted = false;
};

// Runs both actions side by side; done when both are.
class Spawn : public Action {
public:
    static std::shared_ptr<Spawn> create(std::initializer_list<std::shared_ptr<Action>> actions);
    explicit Spawn(std::vector<std::shared_ptr<Action>> a) : actions(std::move(a)) {}
    void startWithTarget(Node* t) override;
    double step(double dt) override;
    bool isDone() const override;
    double getDuration() const override;

private:
    std::vector<std::shared_ptr<Action>> actions;
};

class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(const std::shared_ptr<Action>& inner);
    explicit RepeatForever(std::shared_ptr<Action> a) : inner(std::move(a)) {}
    void startWithTarget(Node* t) override;
    double step(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    std::shared_ptr<Action> inner;
};

// Repeats an action a number of times.
class Repeat : public Action {
public:
    static std::shared_ptr<Repeat> create(const std::shared_ptr<Action>& inner, int times);
    Repeat(std::shared_ptr<Action> a, int n) : inner(std::move(a)), times(n) {}
    void startWithTarget(Node* t) override;
    double step(double dt) override;
    bool isDone() const override { return count >= times; }

private:
    std::shared_ptr<Action> inner;
    int times;
    int count = 0;
};

// Eases wrap an interval action and remap its progress.
class ActionEase : public ActionInterval {
public:
    explicit ActionEase(std::shared_ptr<ActionInterval> a);
    void startWithTarget(Node* t) override;
    void stop() override;

protected:
    std::shared_ptr<ActionInterval> inner;
};

class EaseIn : public ActionEase {
public:
    static std::shared_ptr<EaseIn> create(const std::shared_ptr<ActionInterval>& a, float rate);
    EaseIn(std::shared_ptr<ActionInterval> a, float r) : ActionEase(std::move(a)), rate(r) {}
    void update(float t) override;

private:
    float rate;
};

class EaseOut : public ActionEase {
public:
    static std::shared_ptr<EaseOut> create(const std::shared_ptr<ActionInterval>& a, float rate);
    EaseOut(std::shared_ptr<ActionInterval> a, float r) : ActionEase(std::move(a)), rate(r) {}
    void update(float t) override;

private:
    float rate;
};

class EaseInOut : public ActionEase {
public:
    static std::shared_ptr<EaseInOut> create(const std::shared_ptr<ActionInterval>& a, float rate);
    EaseInOut(std::shared_ptr<ActionInterval> a, float r) : ActionEase(std::move(a)), rate(r) {}
    void update(float t) override;

private:
    float rate;
};

class EaseSineInOut : public ActionEase {
public:
    static std::shared_ptr<EaseSineInOut> create(const std::shared_ptr<ActionInterval>& a);
    explicit EaseSineInOut(std::shared_ptr<ActionInterval> a) : ActionEase(std::move(a)) {}
    void update(float t) override;
};

// Runs every node's actions each frame.
class ActionManager {
public:
    static ActionManager& getInstance();
    void addAction(const std::shared_ptr<Action>& action, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(const std::shared_ptr<Action>& action);
    void removeActionByTag(int tag, Node* target);
    int getNumberOfRunningActionsInTarget(const Node* target) const;
    void update(float dt);
    void clear();

private:
    struct Entry {
        std::shared_ptr<Action> action;
        Node* target = nullptr;
        std::weak_ptr<Node> weakTarget;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries;
};

}  // namespace eng
