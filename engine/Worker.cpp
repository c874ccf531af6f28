// The process-wide choice of whether polling a background job waits for it.
#include "engine/Worker.h"

#include "engine/Clock.h"

namespace eng {
namespace {
// -1: follow the clock; 0: never wait; 1: wait.
std::atomic<int> gWaitWhenPolled{-1};
#ifdef __EMSCRIPTEN__
std::atomic<bool> gThreads{false};
#else
std::atomic<bool> gThreads{true};
#endif
}  // namespace

void setJobsWaitWhenPolled(std::optional<bool> wait) { gWaitWhenPolled.store(wait ? (*wait ? 1 : 0) : -1); }

bool jobsWaitWhenPolled() {
    const int mode = gWaitWhenPolled.load();
    return mode < 0 ? Clock::isVirtual() : mode == 1;
}

bool threadsAvailable() { return gThreads.load(); }
void setThreadsAvailable(bool available) { gThreads.store(available); }

}  // namespace eng
