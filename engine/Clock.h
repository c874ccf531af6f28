// The wall clock the game sees: real time, or a virtual one driven by the headless frame loop.
#pragma once
#include <cstdint>
#include <ctime>

#include "engine/SafeMath.h"

namespace eng {

class Clock {
public:
    // Seconds since 1970 as the game sees them.
    static double now();
    static time_t nowSeconds() { return saturatingCast<time_t>(now()); }
    // Switches to a virtual clock starting at the given time; advance() moves it on.
    static void setVirtual(double startSeconds);
    static void advance(double seconds);
    static bool isVirtual();
    // Back to the real clock.
    static void setReal();
};

}  // namespace eng
