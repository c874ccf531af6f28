// The start target chosen on the command line.
#include "game/app/StartTarget.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/editor/MapTool.h"
#include "game/play/GameScene.h"
#include "game/puzzle/level_gen.h"
#include "game/ui/UIManager.h"

namespace {

std::string& target() {
    static std::string t;
    return t;
}
}  // namespace

void StartTarget::set(const std::string& t) { target() = t; }
const std::string& StartTarget::get() { return target(); }
std::string StartTarget::take() {
    std::string t = target();
    target().clear();
    return t;
}

namespace {
// The number after a "stage:" or "challenge:" prefix, or 0 when the target is not of that kind.
int stageOf(const std::string& t, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (t.rfind(prefix, 0) != 0 || t.size() == n) return 0;
    char* end = nullptr;
    long v = std::strtol(t.c_str() + n, &end, 10);
    return (*end == '\0' && v >= 1 && v <= puzzle::kMaxEditorStage) ? static_cast<int>(v) : 0;
}
}  // namespace

bool StartTarget::isValid(const std::string& t) {
    return t == "editor" || stageOf(t, "stage:") > 0 || stageOf(t, "challenge:") > 0;
}

std::shared_ptr<eng::Scene> StartTarget::makeScene(const std::string& t) {
    for (auto [prefix, mode] :
         {std::pair{"stage:", GameManager::kStageMode}, std::pair{"challenge:", GameManager::kChallengeMode}}) {
        if (int stage = stageOf(t, prefix)) {
            // What the main menu would have set up on the way: the texts and the music.
            UIManager::getInstance()->getTex();
            SoundManager::getInstance()->onBgm();
            auto* gm = GameManager::getInstance();
            gm->stageNumber = stage;
            gm->gameMode = mode;
            return GameScene::createScene();
        }
    }
    if (t == "editor") {
        UIManager::getInstance()->getTex();
        return MapTool::createScene();
    }
    eng::log("start target %s is not available in this build", t.c_str());
    return nullptr;
}
