// The game's wall clock: the system's real time, or a virtual time stepped by the headless loop.
#include "engine/Clock.h"

#include <atomic>
#include <chrono>

namespace eng {
namespace {
// Atomics: the clock may be read from worker threads (HTTP) while the game thread steps it.
std::atomic<bool> gVirtual{false};
std::atomic<double> gVirtualNow{0.0};

double realNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

double Clock::now() { return gVirtual.load() ? gVirtualNow.load() : realNow(); }

void Clock::setVirtual(double startSeconds) {
    gVirtualNow.store(startSeconds);
    gVirtual.store(true);
}

void Clock::advance(double seconds) {
    if (!gVirtual.load()) return;  // real time moves by itself
    double current = gVirtualNow.load();
    while (!gVirtualNow.compare_exchange_weak(current, current + seconds)) {
    }
}

bool Clock::isVirtual() { return gVirtual.load(); }

void Clock::setReal() { gVirtual.store(false); }

}  // namespace eng
