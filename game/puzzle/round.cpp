// One round: the stroke on the board and the walk of the bought hints over its stored answer.
#include "game/puzzle/round.h"

#include <utility>

namespace puzzle {

Round::Round(const PinPairTable* table, std::vector<LineRecord> lines, int32_t pinCount, int32_t lineNumber,
             int32_t startPin, std::vector<int32_t> answer)
    : lineNumber(lineNumber), startPin(startPin), answer(answer), stroke(table, std::move(lines), pinCount) {
    stroke.setAnswer(startPin, std::move(answer));
}

std::optional<HintStep> Round::nextHintStep(int32_t perHint) const {
    if (hint.shown >= perHint || hint.revealed >= lineNumber) return std::nullopt;
    if (hint.revealed < 0 || hint.revealed >= static_cast<int32_t>(answer.size())) return std::nullopt;
    const auto at = static_cast<size_t>(hint.revealed);
    return HintStep{hint.revealed == 0 ? startPin : answer[at - 1], answer[at]};
}

void Round::advanceHint() {
    hint.shown += 1;
    hint.revealed += 1;
}

}  // namespace puzzle
