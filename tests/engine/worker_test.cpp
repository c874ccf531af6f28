// Background jobs: polling that never waits in real time and waits under the virtual clock,
// results taken once, and no thread left running after its job is dropped or destroyed.
#include "engine/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "engine/Clock.h"

namespace {

class WorkerTest : public ::testing::Test {
protected:
    void TearDown() override {
        eng::setJobsWaitWhenPolled(std::nullopt);
        eng::setThreadsAvailable(true);
        eng::Clock::setReal();
    }
};

// A job that runs until the test lets it go, so what a poll sees does not depend on timing.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
};

TEST_F(WorkerTest, WithoutWaitingAPollGivesNothingUntilTheJobIsDone) {
    eng::setJobsWaitWhenPolled(false);
    Gate gate;
    eng::Job<std::string> job;
    job.start([f = gate.opened] {
        f.wait();
        return std::string("done");
    });
    EXPECT_TRUE(job.pending());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(job.poll().has_value());
        EXPECT_TRUE(job.pending()) << "a poll that found it running keeps the job";
    }
    gate.open.set_value();
    while (!job.done()) std::this_thread::yield();
    auto r = job.poll();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, "done");
    EXPECT_FALSE(job.pending());
    EXPECT_FALSE(job.poll().has_value()) << "a result is taken once";
}

TEST_F(WorkerTest, WaitingFollowsTheVirtualClockUnlessSet) {
    struct Case {
        const char* name;
        bool virtualClock;
        std::optional<bool> setting;
        bool waits;
    };
    const Case cases[] = {
        {"virtual clock, unset", true, std::nullopt, true},
        {"real clock, unset", false, std::nullopt, false},
        {"virtual clock, set not to wait", true, false, false},
        {"real clock, set to wait", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.virtualClock)
            eng::Clock::setVirtual(1700000000.0);
        else
            eng::Clock::setReal();
        eng::setJobsWaitWhenPolled(c.setting);
        EXPECT_EQ(eng::jobsWaitWhenPolled(), c.waits);
        if (!c.waits) continue;
        // The gate opens from another thread a little later: the first poll must wait for it.
        Gate gate;
        eng::Job<int> job;
        job.start([f = gate.opened] {
            f.wait();
            return 42;
        });
        std::thread opener([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.open.set_value();
        });
        auto r = job.poll();
        opener.join();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, 42);
    }
}

TEST_F(WorkerTest, ADroppedOrDestroyedJobHasEndedItsThreadAndGivesNothing) {
    eng::setJobsWaitWhenPolled(false);
    enum class End { Drop, Destroy, StartAnother };
    for (End end : {End::Drop, End::Destroy, End::StartAnother}) {
        SCOPED_TRACE(static_cast<int>(end));
        auto finished = std::make_shared<std::atomic<bool>>(false);
        auto slow = [finished] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished->store(true);
            return 1;
        };
        {
            eng::Job<int> job;
            job.start(slow);
            if (end == End::Drop) {
                job.drop();
                EXPECT_TRUE(finished->load());
                EXPECT_FALSE(job.pending());
                EXPECT_FALSE(job.poll().has_value());
            } else if (end == End::StartAnother) {
                job.start([] { return 2; });
                EXPECT_TRUE(finished->load()) << "the first job ended before the second started";
                auto r = job.wait();
                ASSERT_TRUE(r.has_value());
                EXPECT_EQ(*r, 2);
            }
        }
        EXPECT_TRUE(finished->load());
    }
}

TEST_F(WorkerTest, TheJobRunsOnAnotherThread) {
    eng::Job<std::thread::id> job;
    job.start([] { return std::this_thread::get_id(); });
    auto r = job.wait();
    ASSERT_TRUE(r.has_value());
    EXPECT_NE(*r, std::this_thread::get_id());
}

// Without threads (the browser build) a job runs on the game thread at its first poll, waiting or not,
// so its result comes at the same frame as under the virtual clock; a dropped one never runs.
TEST_F(WorkerTest, WithoutThreadsTheJobRunsHereAtItsFirstPoll) {
    eng::setThreadsAvailable(false);
    for (bool waits : {false, true}) {
        SCOPED_TRACE(waits);
        eng::setJobsWaitWhenPolled(waits);
        int runs = 0;
        std::thread::id ranOn;
        eng::Job<int> job;
        job.start([&] {
            ++runs;
            ranOn = std::this_thread::get_id();
            return 7;
        });
        EXPECT_EQ(runs, 0) << "start leaves it for the poll";
        EXPECT_TRUE(job.pending());
        EXPECT_FALSE(job.done());
        auto r = job.poll();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, 7);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        EXPECT_FALSE(job.poll().has_value()) << "a result is taken once";

        job.start([&] { return ++runs; });
        job.drop();
        EXPECT_FALSE(job.poll().has_value());
        job.start([&] { return ++runs; });
        job.start([&] { return 100 + ++runs; });
        auto w = job.wait();
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(*w, 102) << "only the last job started ran";
        EXPECT_EQ(runs, 2);
    }
}

}  // namespace
