// The editor's random variant of a board: its answer stroke lengthened by random moves over the pin
// pairs it already crosses, and the pin-pair table of the longer stroke. The random numbers come
// from the caller, so a variant can be drawn again from the same numbers.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/puzzle/board.h"

namespace puzzle {

// One draw: a number from 0 up, as C rand() gives.
using RandomDraw = std::function<int()>;

struct RandomVariant {
    PinPairTable table;            // the variant's pin-pair table
    std::deque<int32_t> stroke;    // the start pin, the answer's pins, then the added moves
    int32_t addLineCount = 0;      // how many moves were to be added
    int32_t movesLeft = 0;         // how many of them the walk found no place for
    std::vector<std::string> log;  // the walk's log lines in order
};

// Lengthens `stroke` (a start pin and the pins the answer reaches) by minL..maxL-1 moves (drawn
// first), walking from its last pin over pairs of pins 0..pinCount-1 it already crosses, none more
// than three times in all; then folds the crossings into a table: equal crossings both ways become a
// two-way line of twice as many passes, crossings both ways their sum, and a single crossing one
// way becomes a two-way line of one pass on 8 draws of 10. Needs maxL > minL.
RandomVariant randomVariant(int32_t pinCount, std::deque<int32_t> stroke, int32_t minL, int32_t maxL,
                            const RandomDraw& draw);

// The walk: from `pin`, tries the pins in ascending or descending order (one draw), adds a crossing
// to `table` for each move, and goes back on a pin that leads nowhere. True when `count` moves were
// placed (count is then 0).
bool findRandomRoot(PinPairTable& table, std::deque<int32_t>& stroke, int32_t& count, int32_t pin,
                    const RandomDraw& draw, std::vector<std::string>& log);

}  // namespace puzzle
