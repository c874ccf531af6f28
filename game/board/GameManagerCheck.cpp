// The game manager's path check: runs the fast search over its board and keeps the result.
#include <algorithm>

#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/puzzle/path_check.h"

bool GameManager::mapCheck(const std::deque<Pin>& boardPins, const std::deque<Line>& boardLines,
                           std::shared_ptr<puzzle::PinPairTable> table) {
    answerReady = false;
    hintStartPin = 0;
    hintEndPin = puzzle::kNone;
    if (&boardPins != &pins) pins = boardPins;
    if (&boardLines != &lines) lines = boardLines;
    mapArray = std::move(table);
    answer.reset();

    std::vector<puzzle::LineRecord> records;
    records.reserve(lines.size());
    for (const auto& l : lines) records.push_back({l.startPin, l.endPin, l.demandedPasses, l.twoWay, l.lineDirPos});
    const puzzle::PinPairTable empty;
    puzzle::PathCheckResult r = puzzle::mapCheck(static_cast<int32_t>(pins.size()), mapArray ? *mapArray : empty,
                                                 records, puzzle::SearchKind::Fast);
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
    puzzle::SearchResult found = puzzle::dfsFast(*mapArray, n, pin, steps);
    if (found.complete) std::copy(found.path.begin(), found.path.end(), workPath.begin());
}
