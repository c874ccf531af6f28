// The monkey's draws: one seeded stream, so that a seed and a step count replay a run exactly.
#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "engine/Geometry.h"

namespace soak {

class MonkeyInput {
public:
    explicit MonkeyInput(uint64_t seed);
    uint64_t next();
    int below(int n);             // 0 .. n - 1
    int between(int lo, int hi);  // both included
    bool chance(int percent);
    // Anywhere on the screen, and a little beyond its edges.
    eng::Vec2 point();
    // Ordinary and hostile integers: small codes, -1, -999, the 32-bit limits, anything.
    int hostileInt();
    // Ordinary and hostile texts: empty, numbers out of range, long, not UTF-8, deep or odd JSON,
    // and the current record with one field made odd.
    std::string hostileText(const std::string& currentRecord);

private:
    std::mt19937_64 rng;
};

}  // namespace soak
