// The frame scheduler.
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"

namespace eng {
namespace {
// Float time steps of 1/60 s add up to slightly less than an interval; this keeps counts exact.
constexpr double kEpsilon = 1e-5;
// A long frame catches up at most this many calls of one schedule.
constexpr int kMaxCatchUp = 8;
}  // namespace

Scheduler& Scheduler::getInstance() {
    // Never destroyed: nodes released at exit still unregister from it.
    static Scheduler* instance = new Scheduler();
    return *instance;
}

void Scheduler::schedule(Node* target, std::function<void(float)> callback, float interval, int repeat, float delay,
                         const std::string& key) {
    unschedule(target, key);
    auto e = std::make_shared<Entry>();
    e->target = target;
    if (target) {
        e->weakTarget = target->weak_from_this();
    }
    e->callback = std::move(callback);
    e->interval = std::max(0.0f, interval);
    e->repeat = repeat;
    e->delay = std::max(0.0f, delay);
    e->delayDone = delay <= 0.0f;
    e->key = key;
    entries.push_back(std::move(e));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& e : entries) {
        if (!e->removed && e->target == target && e->key == key) {
            e->removed = true;
        }
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& e : entries) {
        if (e->target == target) {
            e->removed = true;
        }
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(entries.begin(), entries.end(), [&](const std::shared_ptr<Entry>& e) {
        return !e->removed && e->target == target && e->key == key;
    });
}

void Scheduler::scheduleGlobal(std::function<void(float)> callback, const std::string& key) {
    schedule(nullptr, std::move(callback), 0.0f, -1, 0.0f, key);
}

void Scheduler::unscheduleGlobal(const std::string& key) { unschedule(nullptr, key); }

void Scheduler::update(float dt) {
    // A snapshot: call-backs may add or remove schedules while we run. An entry's call-back is never
    // replaced (scheduling again makes a new entry), so the snapshot keeps it alive while it runs.
    std::vector<std::shared_ptr<Entry>> snapshot = entries;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        std::shared_ptr<Node> keep;
        if (e->target) {
            keep = e->weakTarget.lock();
            if (!keep) {
                e->removed = true;
                continue;
            }
            if (keep->isPaused()) continue;
        }
        e->elapsed += dt;
        if (!e->delayDone) {
            if (e->elapsed + kEpsilon < e->delay) continue;
            e->elapsed -= e->delay;
            e->delayDone = true;
            e->timesRun++;
            e->callback(static_cast<float>(e->delay));
            if (e->repeat >= 0 && e->timesRun > e->repeat) e->removed = true;
            continue;
        }
        if (e->interval <= 0.0) {
            e->elapsed = 0;
            e->timesRun++;
            e->callback(dt);
            if (e->repeat >= 0 && e->timesRun > e->repeat) e->removed = true;
            continue;
        }
        int calls = 0;
        while (!e->removed && e->elapsed + kEpsilon >= e->interval && calls < kMaxCatchUp) {
            e->elapsed -= e->interval;
            e->timesRun++;
            calls++;
            e->callback(static_cast<float>(e->interval));
            if (e->repeat >= 0 && e->timesRun > e->repeat) e->removed = true;
            if (e->target && keep->isPaused()) break;
        }
        if (calls == kMaxCatchUp) e->elapsed = 0;
    }
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const std::shared_ptr<Entry>& e) { return e->removed; }),
        entries.end());
}

void Scheduler::clear() { entries.clear(); }

}  // namespace eng
