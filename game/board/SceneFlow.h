// Where a scene goes next. A scene asks for the next scene by name; the top floor (game/app), which
// knows every scene, registers how each one is made. So no scene includes another.
#pragma once
#include <functional>
#include <memory>

#include "engine/Node.h"

namespace flow {

enum class SceneId { Intro, MainMenu, Play, MapTool, More };

using SceneMaker = std::function<std::shared_ptr<eng::Scene>()>;

void setSceneMaker(SceneId id, SceneMaker make);
// A new scene of that kind; null while nothing is registered for it.
std::shared_ptr<eng::Scene> makeScene(SceneId id);

}  // namespace flow
