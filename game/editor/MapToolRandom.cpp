// The random variant: the checks before it, and the lines rebuilt from the variant's table.
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/editor/MapTool.h"
#include "game/puzzle/random_variant.h"
#include "game/ui/UIManager.h"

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

    const int n = static_cast<int>(pins.size());
    auto variant = puzzle::randomVariant(n, _answerDeque, minL, maxL, [] { return std::rand(); });
    _answerDeque = variant.stroke;
    count = variant.movesLeft;
    for (const auto& line : variant.log) eng::log("%s", line.c_str());
    mapArray = std::make_shared<puzzle::PinPairTable>(std::move(variant.table));

    while (!lines.empty()) deleteLine(0);
    lines = gm->createLineDeque(pins, *mapArray);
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
