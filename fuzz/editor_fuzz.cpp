// Fuzz target: any bytes as the map file the level editor opens. It loads the board, plays the
// answer preview back, saves (path check included) and loads what it saved: nothing may crash, and
// a board it saved as checked loads back with the same pins and lines.
#include <filesystem>

#include "engine/Director.h"
#include "fuzz/fuzz_env.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/board/SpriteManager.h"
#include "game/editor/MapTool.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"

namespace {
void releaseAll() {
    PlayerInfo::releaseInstance();
    UIManager::releaseInstance();
    SoundManager::releaseInstance();
    GameManager::releaseInstance();
    SpriteManager::releaseInstance();
}
// Frames of the given length: long ones, so the preview's steps come quickly.
void frames(int n, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) {
        eng::Clock::advance(seconds);
        eng::Director::getInstance().update(seconds);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string maps = fuzzenv::scratch() + "maps/";
    fuzzenv::init({maps, BW_BUILTIN_RESOURCE_DIR});
    fuzzenv::freshWritable();
    std::error_code ec;
    std::filesystem::remove_all(maps, ec);
    std::filesystem::create_directories(maps + "data", ec);

    // One editor for the whole run, as a designer would keep it open; each input is a new file.
    static std::shared_ptr<MapTool> editor = [] {
        releaseAll();
        eng::Director::getInstance().runWithScene(MapTool::createScene());
        frames(1);
        return UIManager::getInstance()->getMapTool<MapTool>();
    }();
    if (!editor) __builtin_trap();
    editor->busy = 0;
    GameManager* gm = GameManager::getInstance();
    const std::string name = gm->getFileName(editor->stageNumber, editor->roundNumber);
    eng::FileUtils::getInstance().writeStringToFile(std::string(reinterpret_cast<const char*>(data), size),
                                                    maps + name);

    editor->loadBtn(nullptr);
    editor->savePopUp_answerBtn(nullptr);
    // The preview steps every 0.7 s; a long answer is cut short here, as a player leaving would.
    frames(16, 0.25f);
    editor->busy = 0;
    editor->saveBtn(nullptr);
    if (editor->saved) {
        const size_t pins = editor->pins.size(), lines = editor->lines.size();
        editor->loadBtn(nullptr);
        if (editor->pins.size() != pins || editor->lines.size() != lines) __builtin_trap();
    }
    frames(1);
    return 0;
}
