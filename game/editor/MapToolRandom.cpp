// The random variant: a longer solution stroke over existing pairs, and the lines rebuilt from it.
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/editor/MapTool.h"
#include "game/ui/UIManager.h"

namespace {
// A pin pair is crossed at most three times in all.
constexpr int32_t kMaxPairCrossings = 3;
// Of ten draws, this many turn a single one-way crossing into a two-way line.
constexpr int kTwoWayDraws = 8;
}  // namespace

void MapTool::openRandFailure() {
    busy = 1;
    UIManager* ui = UIManager::getInstance();
    ui->setMapToolRandPopUpText("FAIL", randMessage);
    ui->openMapToolRandPopUp();
}

void MapTool::createRandMap(int32_t minL, int32_t maxL) {
    GameManager* gm = GameManager::getInstance();
    answer.reset();
    mapArray.reset();
    _answerDeque.clear();

    mapArray = gm->createMap(std::deque<Pin>(pins), std::deque<Line>(lines));
    const bool ok = gm->mapCheck(std::deque<Pin>(pins), std::deque<Line>(lines), mapArray);
    randMessage.clear();
    if (!ok) {
        randMessage = "MAP CHECK ERROR";
        openRandFailure();
        eng::log("createRandMap :: NOPE");
        return;
    }
    if (maxL <= minL) {
        randMessage = "MIN<MAX";
        openRandFailure();
        return;
    }
    _answerDeque.push_back(gm->hintStartPin);
    int32_t passes = 0;
    for (const auto& l : lines) passes += l.demandedPasses;
    count = 2 * static_cast<int32_t>(lines.size()) - passes;
    if (count < maxL) {
        randMessage = "MAX LINE ERROR : MAX<=" + std::to_string(count);
        openRandFailure();
        return;
    }
    if (count <= 0) {
        randMessage = "ADD LINE NUMMBER < 0" + std::to_string(count);
        openRandFailure();
        return;
    }

    eng::log("createRandMap :: START");
    if (gm->answer)
        for (int32_t k = 0; k < passes && static_cast<size_t>(k) < gm->answer->size(); ++k)
            _answerDeque.push_back((*gm->answer)[static_cast<size_t>(k)]);
    correctionPinPosition();

    // The traversal table: how many times the stroke moves from a to b.
    const int n = static_cast<int>(pins.size());
    mapArray = std::make_shared<puzzle::PinPairTable>(n);
    puzzle::PinPairTable& table = *mapArray;
    for (size_t k = 1; k < _answerDeque.size(); ++k) {
        const int32_t u = _answerDeque[k - 1], v = _answerDeque[k];
        if (table.contains(u, v)) table.at(u, v) += 1;
    }

    count = minL + static_cast<int32_t>(std::rand() % (maxL - minL));
    eng::log("addLineCount : %d", count);
    findRandomRoot(_answerDeque.back());

    while (!lines.empty()) deleteLine(0);
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const int32_t c = table.at(i, j), e = table.at(j, i);
            if (c == e) {
                table.at(i, j) = table.at(j, i) = 2 * c;
            } else if (c != 0 && e != 0) {
                table.at(i, j) = table.at(j, i) = c + e;
            } else {
                const int r = std::rand() % 10;
                if (r < kTwoWayDraws && c + e == 1) table.at(i, j) = table.at(j, i) = 1;
            }
        }
    }

    lines = gm->createLineDeque(pins, table);
    if (gm->mapCheck(std::deque<Pin>(pins), std::deque<Line>(lines), mapArray)) {
        saved = true;
        UIManager::getInstance()->setMapToolAnswerBtn(true);
    }
    changePinLineNumberStr();
    for (auto& l : lines) l.draw(self(), 2);
    changeLayer();
    answerLength = gm->allLineNumber;
    eng::log("allLineNumber: %d", answerLength);
    answer = gm->answer;
    answerStartPin = gm->hintStartPin;
}

void MapTool::findRandomRoot(int32_t pin) {
    if (count == 0 || !mapArray) return;
    puzzle::PinPairTable& table = *mapArray;
    const int n = table.size();
    const bool ascending = std::rand() % 2 == 0;
    eng::log(ascending ? "0 ROOT" : "NOT 0  ROOT");
    for (int step = 0; step < n; ++step) {
        const int i = ascending ? step : n - 1 - step;
        if (!ascending) eng::log("IN NOT 0 ROOT");
        const int32_t e = table.get(pin, i), f = table.get(i, pin);
        // Only pairs the stroke already uses may be walked, and none more than three times.
        if ((e == 0 && f == 0) || e + f > kMaxPairCrossings - 1) continue;
        table.at(pin, i) += 1;
        _answerDeque.push_back(i);
        count -= 1;
        findRandomRoot(i);
        if (count == 0) return;
        count += 1;
        _answerDeque.pop_back();
        table.at(pin, i) -= 1;
    }
}
