// The editor's file buttons (save with the path check, load, remove) and the answer preview.
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "game/board/GameManager.h"
#include "game/editor/MapTool.h"
#include "game/ui/UIManager.h"

namespace {
const char* const kPreviewKey = "anwerAction";
const char* const kNoLinePin = "0 Line Pin";
}  // namespace

void MapTool::saveBtn(eng::Node*) {
    if (busy) return;
    GameManager* gm = GameManager::getInstance();
    answer.reset();
    mapArray.reset();
    correctionPinPosition();

    mapArray = gm->createMap(std::deque<Pin>(pins), std::deque<Line>(lines));
    // Where the board goes is fixed now; the number fields still take keys while the check runs.
    const int32_t stage = stageNumber, round = roundNumber;
    if (pins.empty()) {
        // The check passes a board without pins; stored as a round it would replace a playable
        // board with nothing to play, so it fails like a pin without lines.
        gm->answer.reset();
        gm->answerReady = false;
        gm->checkMessage = kNoLinePin;
        saveChecked(false, stage, round);
        return;
    }
    startCheck([this, stage, round](bool ok) { saveChecked(ok, stage, round); });
}

void MapTool::saveChecked(bool ok, int32_t stage, int32_t round) {
    GameManager* gm = GameManager::getInstance();
    UIManager* ui = UIManager::getInstance();
    if (ok && !gm->saveFile(stage, round)) {
        // The board checked but could not be written (a full disk, a read-only folder): the old
        // file stays, and the designer is told so as for a failed check.
        saved = false;
        ui->setMapToolAnswerBtn(false);
        ui->setMapToolSavePopUpText("FAIL", gm->saveError);
        ui->openMapToolSavePopUp();
        busy = 1;
        return;
    }
    if (ok) {
        answerStartPin = gm->hintStartPin;
        answerLength = gm->allLineNumber;
        answer = gm->answer;
        saved = true;
        ui->setMapToolAnswerBtn(true);
        return;
    }
    ui->setMapToolAnswerBtn(false);
    ui->setMapToolSavePopUpText("FAIL", gm->checkMessage);
    // Kept under the error name, so a board that cannot be drawn never replaces a playable round.
    // A board too hard to check goes there too: it has no answer to replay, and the designer's
    // work is kept for checking it elsewhere.
    gm->saveFile(stage, round);
    saved = false;
    ui->openMapToolSavePopUp();
    busy = 1;
}

void MapTool::loadBtn(eng::Node*) {
    if (busy) return;
    GameManager* gm = GameManager::getInstance();
    UIManager* ui = UIManager::getInstance();
    unschedule(kPreviewKey);
    ui->placeMapToolHintIcon(eng::Vec2(0, 0));
    ui->offHintIcon();
    answer.reset();
    mapArray.reset();
    clearBoard();

    const std::string name = gm->getFileName(stageNumber, roundNumber);
    if (gm->isFileExist(name)) {
        eng::log("<MapTool::loadBtn> File Name: %s", name.c_str());
        StageMap map = gm->getMapPackge(name);
        if (map.stageNumber != kNone) {
            answerLength = map.lineNumber;
            pins = map.pins;
            lines = map.lines;
            answer = map.answer;
            answerStartPin = map.startPin;
            drawMap();
        }
    } else {
        eng::log("<MapTool::loadBtn> File Null");
    }
    saved = answer.has_value();
    ui->setMapToolAnswerBtn(saved);
    changePinLineNumberStr();
    changeLayer();
}

void MapTool::deleteBtn(eng::Node*) {
    if (busy) return;
    GameManager* gm = GameManager::getInstance();
    clearBoard();
    saved = false;
    UIManager::getInstance()->setMapToolAnswerBtn(false);
    // A stage keeps its only round.
    if (roundNumber == 1 && gm->getMaxRound(stageNumber) == 1) return;
    if (!gm->deleteFile(stageNumber, roundNumber)) eng::log("<<REMOVE FILE ERROR>>");
}

void MapTool::savePopUp_answerBtn(eng::Node*) {
    if (busy || !saved) return;
    UIManager* ui = UIManager::getInstance();
    answerPoint = 0;
    if (auto at = pinPosition(answerStartPin)) ui->placeMapToolHintIcon(*at);
    ui->onHintIcon();
    schedule([this](float dt) { anwerAction(dt); }, kPreviewSeconds, kPreviewKey);
}

void MapTool::anwerAction(float) {
    UIManager* ui = UIManager::getInstance();
    if (answerPoint < answerLength) {
        // A loaded file may name pins the board does not have; such a step leaves the icon where it is.
        if (answer && answerPoint >= 0 && static_cast<size_t>(answerPoint) < answer->size()) {
            if (auto at = pinPosition((*answer)[static_cast<size_t>(answerPoint)])) ui->actionHintIcon(*at);
        }
        busy = 1;
        ++answerPoint;
        return;
    }
    unschedule(kPreviewKey);
    ui->placeMapToolHintIcon(eng::Vec2(0, 0));
    ui->offHintIcon();
    busy = 0;
}
