#include "game/board/SceneFlow.h"

#include <map>
#include <utility>

namespace flow {
namespace {
std::map<SceneId, SceneMaker>& makers() {
    static std::map<SceneId, SceneMaker> table;
    return table;
}
}  // namespace

void setSceneMaker(SceneId id, SceneMaker make) { makers()[id] = std::move(make); }

std::shared_ptr<eng::Scene> makeScene(SceneId id) {
    auto it = makers().find(id);
    return it != makers().end() && it->second ? it->second() : nullptr;
}

}  // namespace flow
