// One round on the board: the board's answer, the stroke on it and the walk of the bought hints.
// The play scene keeps one and draws what it says; nothing here draws.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game/puzzle/board.h"
#include "game/puzzle/stroke.h"

namespace puzzle {

// How far the bought hints have walked the stored answer.
struct HintWalk {
    int32_t shown = 0;     // steps the running hint has shown
    int32_t revealed = 0;  // answer steps all bought hints have revealed
};

// One answer step a hint shows: from the pin before it to its pin.
struct HintStep {
    int32_t from = kNone;
    int32_t to = kNone;
};

struct Round {
    Round() = default;
    // `lines` in board order, `table` as read from the map (may be null); `lineNumber` is the map's
    // count of answer steps, `startPin` and `answer` its stored path.
    Round(const PinPairTable* table, std::vector<LineRecord> lines, int32_t pinCount, int32_t lineNumber,
          int32_t startPin, std::vector<int32_t> answer);

    // The next step the running hint may show, when it has shown fewer than `perHint` and the answer
    // has one left; `to` may still name no pin of a damaged map.
    std::optional<HintStep> nextHintStep(int32_t perHint) const;
    // The running hint shows one more step.
    void advanceHint();

    int32_t lineNumber = 0;
    int32_t startPin = kNone;
    std::vector<int32_t> answer;
    Stroke stroke;
    HintWalk hint;
};

}  // namespace puzzle
