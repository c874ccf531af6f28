// The scene-flow registry: how each scene is made, which scene was entered last of each kind.
#include "game/board/SceneFlow.h"

#include <array>
#include <map>
#include <optional>
#include <utility>

#include "game/board/GameManager.h"

namespace flow {
namespace {
std::map<SceneId, SceneMaker>& makers() {
    static std::map<SceneId, SceneMaker> table;
    return table;
}

constexpr size_t kKinds = static_cast<size_t>(SceneId::More) + 1;

struct Registry {
    std::array<std::weak_ptr<eng::Node>, kKinds> entered;
    EnterListener listener;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::optional<int32_t> sceneCodeOf(SceneId id) {
    switch (id) {
        case SceneId::MainMenu:
            return GameManager::kMainSceneCode;
        case SceneId::Play:
            return GameManager::kGameSceneCode;
        case SceneId::More:
            return GameManager::kMoreSceneCode;
        case SceneId::Intro:
        case SceneId::MapTool:
            return std::nullopt;
    }
    return std::nullopt;
}
}  // namespace

void setSceneMaker(SceneId id, SceneMaker make) { makers()[id] = std::move(make); }

std::shared_ptr<eng::Scene> makeScene(SceneId id) {
    auto it = makers().find(id);
    return it != makers().end() && it->second ? it->second() : nullptr;
}

void enter(SceneId id, const std::shared_ptr<eng::Node>& node) {
    Registry& r = registry();
    r.entered[static_cast<size_t>(id)] = node;
    GameManager* gm = GameManager::getInstance();
    if (id == SceneId::MainMenu) gm->mainScene = node;
    if (id == SceneId::Play) gm->gameScene = node;
    if (id == SceneId::MapTool) gm->mapTool = node;
    if (r.listener) r.listener(id, node);
    if (auto code = sceneCodeOf(id)) gm->sceneCode = *code;
}

void setEnterListener(EnterListener listener) { registry().listener = std::move(listener); }

bool onScreen(SceneId id) {
    auto node = registry().entered[static_cast<size_t>(id)].lock();
    if (!node) return false;
    if (auto code = sceneCodeOf(id)) return GameManager::getInstance()->sceneCode == *code;
    return node->isRunning();
}

}  // namespace flow
