// The game manager's instance and its map files: names, round counts, reading, writing, deleting.
#include "game/board/GameManager.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "game/puzzle/line_table.h"
#include "game/puzzle/map_format.h"

namespace {

GameManager* gGameManager = nullptr;

eng::Vec2 positionOf(const std::deque<Pin>& pins, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < pins.size() ? pins[static_cast<size_t>(i)].position : eng::Vec2();
}

}  // namespace

GameManager* GameManager::getInstance() {
    if (!gGameManager) gGameManager = new GameManager();
    return gGameManager;
}

void GameManager::releaseInstance() {
    delete gGameManager;
    gGameManager = nullptr;
}

std::string GameManager::writeRoot() const { return eng::FileUtils::getInstance().getWriteRoot(); }

std::string GameManager::getFileName(int32_t stage, int32_t round) const { return puzzle::mapFileName(stage, round); }

std::string GameManager::mapLookupName(const std::string& name) const {
    int32_t stage = 0, round = 0;
    const std::string root = writeRoot();
    if (root.empty() || !puzzle::parseMapFileName(name, stage, round)) return name;
    auto& fu = eng::FileUtils::getInstance();
    return fu.isFileExist(root + puzzle::mapFileName(stage, 1)) ? root + name : name;
}

bool GameManager::isFileExist(const std::string& name) const {
    return eng::FileUtils::getInstance().isFileExist(mapLookupName(name));
}

bool GameManager::ownStage(int32_t stage) {
    const std::string root = writeRoot();
    auto& fu = eng::FileUtils::getInstance();
    if (fu.isFileExist(root + puzzle::mapFileName(stage, 1))) return true;
    fu.createDirectory(root + "data");
    for (int32_t r = 1; r < std::numeric_limits<int32_t>::max(); ++r) {
        const std::string name = puzzle::mapFileName(stage, r);
        if (fu.isFileExist(root + name)) continue;
        const std::string from = fu.fullPathForFilename(name);
        if (from.empty()) break;
        std::string text;
        if (fu.readRegularFile(from, text, puzzle::kMaxMapFileBytes) != eng::FileUtils::ReadResult::Ok) {
            saveError = "cannot read " + from;
            return false;
        }
        if (!fu.writeStringToFile(text, root + name)) {
            saveError = fu.lastError();
            return false;
        }
    }
    return true;
}

int32_t GameManager::getMaxRound(int32_t stage) const {
    int32_t r = 0;
    while (isFileExist(getFileName(stage, r + 1))) ++r;
    return r;
}

int32_t GameManager::getWriteRootMaxRound(int32_t stage) const {
    const std::string root = writeRoot();
    if (root.empty()) return 0;
    auto& fu = eng::FileUtils::getInstance();
    int32_t r = 0;
    while (fu.isFileExist(root + getFileName(stage, r + 1))) ++r;
    return r;
}

StageMap GameManager::getMapPackge(const std::string& name) {
    StageMap map;
    if (!isFileExist(name)) {
        eng::log(" FILE NULL ! ");
        return map;
    }
    auto& fu = eng::FileUtils::getInstance();
    std::string text;
    // Only a regular file within the cap is read: a huge file, a FIFO or a device is refused unread.
    puzzle::MapReadResult read;
    if (fu.readRegularFile(mapLookupName(name), text, puzzle::kMaxMapFileBytes) == eng::FileUtils::ReadResult::Ok)
        read = puzzle::readMap(text);
    if (!read.parsed) {
        eng::log("<ERROR > GameManager::getStageInfomation_File");
        map.stageNumber = puzzle::kNone;
        return map;
    }
    const puzzle::MapData& d = read.data;
    map.stageNumber = d.stageNumber;
    map.pinNumber = d.pinNumber;
    pinCount = d.pinNumber;
    map.startPin = d.startPin;
    hintStartPin = d.startPin;
    map.lineNumber = d.lineNumber;
    allLineNumber = d.lineNumber;

    // Every pin gets its pieces; coordinates the file lacks are 0.
    map.pins.resize(d.pinPoints.size());
    for (size_t i = 0; i < d.pinPoints.size(); ++i)
        map.pins[i].setInformation(eng::Vec2(d.pinPoints[i].x, d.pinPoints[i].y));
    pins = map.pins;

    if (read.mapSizeMismatch) eng::log("<ERROR > GameManager::getStageInfomation_mapSize");
    map.mapArray = std::make_shared<puzzle::PinPairTable>(d.map);
    mapArray = map.mapArray;

    map.answer = d.answer;

    map.lines = createLineDeque(map.pins, *map.mapArray);
    lines = map.lines;

    if (d.hasLineDirPos) {
        for (const auto& t : d.lineDirPos) {
            const int32_t i = getLineIndex(t[0], t[1]);
            if (i == puzzle::kNone) {
                eng::log("ERROR  STARTPIN: %d , ENDPIN: %d", t[0], t[1]);
                break;
            }
            // Both copies keep the position; they share the icon sprite.
            for (auto* q : {&map.lines, &lines}) {
                Line& l = (*q)[static_cast<size_t>(i)];
                l.lineDirPos = t[2];
                l.moveIconSprite(t[2]);
            }
        }
    }
    return map;
}

std::deque<Line> GameManager::createLineDeque(const std::deque<Pin>& boardPins, const puzzle::PinPairTable& table) {
    std::deque<Line> out;
    for (const auto& r : puzzle::linesFromTable(table)) {
        Line l;
        l.setInfomation(r.startPin, r.endPin, r.demandedPasses, false, r.twoWay);
        const eng::Vec2 a = positionOf(boardPins, r.startPin), b = positionOf(boardPins, r.endPin);
        l.setTextureRect(a, b);
        l.setSpritePosition(a);
        l.setSpriteRotation(a, b);
        out.push_back(std::move(l));
    }
    return out;
}

int32_t GameManager::getLineIndex(int32_t a, int32_t b) const {
    return puzzle::findLineIndex(lines, mapArray.get(), a, b);
}

std::shared_ptr<puzzle::PinPairTable> GameManager::createMap(const std::deque<Pin>& boardPins,
                                                             const std::deque<Line>& boardLines) {
    dirPosCount = 0;
    pinCount = puzzle::kNone;
    allLineNumber = 0;
    if (&boardPins != &pins) pins = boardPins;
    if (&boardLines != &lines) lines = boardLines;
    pinCount = static_cast<int32_t>(pins.size());
    puzzle::EditedTable edited = puzzle::tableFromLines(pinCount, Line::records(lines));
    allLineNumber = edited.allLineNumber;
    dirPosCount = edited.dirPosCount;
    dirPosList = std::move(edited.dirPosList);
    mapArray = std::make_shared<puzzle::PinPairTable>(std::move(edited.table));
    return mapArray;
}

bool GameManager::saveFile(int32_t stage, int32_t round) {
    saveError.clear();
    const std::string root = writeRoot();
    if (root.empty()) {
        saveError = "no resource root to write to";
        eng::log("MAPSAVE:: ERROR : %s", saveError.c_str());
        return false;
    }
    if (!ownStage(stage)) {
        eng::log("MAPSAVE:: ERROR : %s", saveError.c_str());
        return false;
    }
    const std::string name = answer ? getFileName(stage, round) : puzzle::errorMapFileName(stage, round);

    puzzle::MapData d;
    d.stageNumber = stage;
    d.pinNumber = static_cast<int32_t>(pins.size());
    d.lineNumber = allLineNumber;
    d.startPin = hintStartPin;
    for (const auto& p : pins) d.pinPoints.push_back({p.position.x, p.position.y});
    d.map = puzzle::PinPairTable(d.pinNumber);
    if (mapArray)
        for (int32_t a = 0; a < d.pinNumber; ++a)
            for (int32_t b = 0; b < d.pinNumber; ++b) d.map.at(a, b) = mapArray->get(a, b);
    if (answer) {
        const size_t n = std::min(answer->size(), static_cast<size_t>(std::max(allLineNumber, 0)));
        d.answer.assign(answer->begin(), answer->begin() + static_cast<std::ptrdiff_t>(n));
    }
    const size_t triples = std::min(static_cast<size_t>(std::max(dirPosCount, 0)), dirPosList.size() / 3);
    for (size_t k = 0; k < triples; ++k)
        d.lineDirPos.push_back({dirPosList[3 * k], dirPosList[3 * k + 1], dirPosList[3 * k + 2]});

    auto& fu = eng::FileUtils::getInstance();
    fu.createDirectory(root + "data");
    if (fu.writeStringToFile(puzzle::writeMap(d), root + name)) {
        eng::log("MAPSAVE :: SAVE");
        eng::log("MAPSAVE :: FOLDER %s", root.c_str());
        return true;
    }
    saveError = fu.lastError();
    eng::log("MAPSAVE:: ERROR : %s", saveError.c_str());
    return false;
}

bool GameManager::deleteFile(int32_t stage, int32_t round) {
    const std::string root = writeRoot();
    if (root.empty() || !ownStage(stage)) return false;
    const int32_t rounds = getWriteRootMaxRound(stage);
    auto& fu = eng::FileUtils::getInstance();
    if (!fu.removeFile(root + getFileName(stage, round))) return false;
    for (int32_t r = round; r < rounds; ++r)
        fu.renameFile(root + getFileName(stage, r + 1), root + getFileName(stage, r));
    return true;
}
