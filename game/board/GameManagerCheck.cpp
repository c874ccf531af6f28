// The game manager's path check: runs the fast search over a board and keeps the result.
#include <algorithm>

#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/puzzle/path_check.h"

GameManager::CheckInput GameManager::checkInput(const std::deque<Pin>& boardPins, const std::deque<Line>& boardLines,
                                                const std::shared_ptr<puzzle::PinPairTable>& table) {
    CheckInput in;
    in.pinCount = static_cast<int32_t>(boardPins.size());
    if (table) in.table = *table;
    in.lines = Line::records(boardLines);
    return in;
}

puzzle::PathCheckResult GameManager::runCheck(const CheckInput& in) {
    return puzzle::mapCheck(in.pinCount, in.table, in.lines, puzzle::SearchKind::Fast);
}

bool GameManager::mapCheck(const std::deque<Pin>& boardPins, const std::deque<Line>& boardLines,
                           std::shared_ptr<puzzle::PinPairTable> table) {
    puzzle::PathCheckResult r = runCheck(checkInput(boardPins, boardLines, table));
    return applyCheck(boardPins, boardLines, std::move(table), std::move(r));
}

bool GameManager::applyCheck(const std::deque<Pin>& boardPins, const std::deque<Line>& boardLines,
                             std::shared_ptr<puzzle::PinPairTable> table, puzzle::PathCheckResult r) {
    answerReady = false;
    if (&boardPins != &pins) pins = boardPins;
    if (&boardLines != &lines) lines = boardLines;
    mapArray = std::move(table);
    answer.reset();
    for (const auto& line : r.log) eng::log("%s", line.c_str());

    hintStartPin = r.startPin;
    hintEndPin = r.endPin;
    if (r.lineNumber) {
        allLineNumber = *r.lineNumber;
        answerCursor = allLineNumber;
    }
    if (!r.ok) {
        checkMessage = r.checkMessage;
        return false;
    }
    answer = std::move(r.answer);
    answerReady = true;
    return true;
}

void GameManager::dfs(int32_t pin) {
    const int32_t steps = std::max(answerCursor, 0);
    if (workPath.size() < static_cast<size_t>(steps) + 1)
        workPath.resize(static_cast<size_t>(steps) + 1, puzzle::kNone);
    workPath[static_cast<size_t>(steps)] = pin;
    if (!mapArray) return;
    const int32_t n = std::clamp(pinCount, 0, mapArray->size());
    puzzle::SearchResult found = puzzle::dfsFast(*mapArray, n, pin, steps, {0, puzzle::kCheckWorkBudget});
    if (found.aborted) checkMessage = puzzle::kTooHardMessage;
    if (found.complete) std::copy(found.path.begin(), found.path.end(), workPath.begin());
}
