#include "game/puzzle/random_variant.h"

#include <utility>

namespace puzzle {
namespace {
// A pin pair is crossed at most three times in all.
constexpr int32_t kMaxPairCrossings = 3;
// Of ten draws, this many turn a single one-way crossing into a two-way line.
constexpr int kTwoWayDraws = 8;
}  // namespace

bool findRandomRoot(PinPairTable& table, std::deque<int32_t>& stroke, int32_t& count, int32_t pin,
                    const RandomDraw& draw, std::vector<std::string>& log) {
    if (count == 0) return true;
    const int n = table.size();
    const bool ascending = draw() % 2 == 0;
    log.emplace_back(ascending ? "0 ROOT" : "NOT 0  ROOT");
    for (int step = 0; step < n; ++step) {
        const int i = ascending ? step : n - 1 - step;
        if (!ascending) log.emplace_back("IN NOT 0 ROOT");
        const int32_t e = table.get(pin, i), f = table.get(i, pin);
        // Only pairs the stroke already uses may be walked, and none more than three times.
        if ((e == 0 && f == 0) || e + f > kMaxPairCrossings - 1) continue;
        table.at(pin, i) += 1;
        stroke.push_back(i);
        count -= 1;
        findRandomRoot(table, stroke, count, i, draw, log);
        if (count == 0) return true;
        count += 1;
        stroke.pop_back();
        table.at(pin, i) -= 1;
    }
    return false;
}

RandomVariant randomVariant(int32_t pinCount, std::deque<int32_t> stroke, int32_t minL, int32_t maxL,
                            const RandomDraw& draw) {
    RandomVariant v;
    v.stroke = std::move(stroke);
    // The traversal table: how many times the stroke moves from a to b.
    v.table = PinPairTable(pinCount);
    PinPairTable& table = v.table;
    for (size_t k = 1; k < v.stroke.size(); ++k) {
        const int32_t a = v.stroke[k - 1], b = v.stroke[k];
        if (table.contains(a, b)) table.at(a, b) += 1;
    }

    v.addLineCount = minL + static_cast<int32_t>(draw() % (maxL - minL));
    v.log.push_back("addLineCount : " + std::to_string(v.addLineCount));
    v.movesLeft = v.addLineCount;
    if (!v.stroke.empty()) findRandomRoot(table, v.stroke, v.movesLeft, v.stroke.back(), draw, v.log);

    const int n = table.size();
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const int32_t c = table.at(i, j), e = table.at(j, i);
            if (c == e) {
                table.at(i, j) = table.at(j, i) = 2 * c;
            } else if (c != 0 && e != 0) {
                table.at(i, j) = table.at(j, i) = c + e;
            } else {
                const int r = draw() % 10;
                if (r < kTwoWayDraws && c + e == 1) table.at(i, j) = table.at(j, i) = 1;
            }
        }
    }
    return v;
}

}  // namespace puzzle
