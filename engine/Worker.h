// Background jobs: a job runs on a thread of its own; the game thread polls it each frame and takes
// the result there, so nothing the game owns is touched off the game thread. Where there are no
// threads (a browser without cross-origin isolation), the job runs on the game thread at its first poll.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace eng {

// Whether a poll waits for its job. Under the headless virtual clock a job's result must come at
// the same frame on any machine, so the first poll waits; in real time it never does. Unset (or
// set to nothing), this follows Clock::isVirtual().
void setJobsWaitWhenPolled(std::optional<bool> wait);
bool jobsWaitWhenPolled();

// Whether the engine may start threads (its jobs, the picture preload, the audio opener). False in
// the browser build, where creating one would abort the program; tests set it to try that path.
bool threadsAvailable();
void setThreadsAvailable(bool available);

template <class Result>
class Job {
public:
    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    // A job still running when its owner goes is waited for, so its thread never outlives it.
    ~Job() { drop(); }

    // Starts `work` on a new thread (after dropping any job still held), or leaves it for the first
    // poll without threads. The work must use only what it owns: copies of plain data, never nodes
    // or managers.
    void start(std::function<Result()> work) {
        drop();
        state = std::make_shared<State>();
        state->work = std::move(work);
        if (!threadsAvailable()) return;
        try {
            thread = std::thread([s = state] { s->run(); });
        } catch (const std::system_error&) {
            // No thread to be had: the job still gets done, on this thread.
            state->run();
        }
    }
    // A job was started and its result is neither taken nor dropped.
    bool pending() const { return static_cast<bool>(state); }
    // The worker has finished (never waits).
    bool done() const { return state && state->finished.load(std::memory_order_acquire); }
    // The result once the job is done, which ends the job; nothing while it runs. Waits first
    // when jobsWaitWhenPolled().
    std::optional<Result> poll() {
        if (!state) return std::nullopt;
        if (!done() && !jobsWaitWhenPolled() && thread.joinable()) return std::nullopt;
        return take();
    }
    // Waits for the job and takes its result (nothing when none is pending).
    std::optional<Result> wait() {
        if (!state) return std::nullopt;
        return take();
    }
    // Forgets the job: its result is thrown away once its thread has ended.
    void drop() {
        if (thread.joinable()) thread.join();
        state.reset();
    }

private:
    struct State {
        std::function<Result()> work;
        std::optional<Result> result;
        std::atomic<bool> finished{false};
        void run() {
            if (work) result.emplace(work());
            work = nullptr;  // its copies go as soon as the result is there
            finished.store(true, std::memory_order_release);
        }
    };
    std::optional<Result> take() {
        if (thread.joinable()) thread.join();
        if (!state->finished.load(std::memory_order_acquire)) state->run();  // it had no thread
        std::optional<Result> r = std::move(state->result);
        state.reset();
        return r;
    }
    std::shared_ptr<State> state;
    std::thread thread;
};

}  // namespace eng
