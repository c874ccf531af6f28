// Timed call-backs tied to nodes; unscheduling from inside a call-back is safe.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

class Scheduler {
public:
    static Scheduler& getInstance();
    // Adds or replaces (same target and key) a call-back; repeat -1 runs for ever.
    void schedule(Node* target, std::function<void(float)> callback, float interval, int repeat, float delay,
                  const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    // Call-backs not tied to a node (the frame loop's own services), every frame.
    void scheduleGlobal(std::function<void(float)> callback, const std::string& key);
    void unscheduleGlobal(const std::string& key);
    // Runs what is due; targets that are paused or not running are skipped.
    void update(float dt);
    // Forgets everything (tests).
    void clear();

private:
    struct Entry {
        Node* target = nullptr;
        std::weak_ptr<Node> weakTarget;
        std::function<void(float)> callback;
        double interval = 0;
        int repeat = -1;
        double delay = 0;
        double elapsed = 0;
        bool delayDone = false;
        int timesRun = 0;
        bool removed = false;
        std::string key;
    };
    std::vector<std::shared_ptr<Entry>> entries;
};

}  // namespace eng
