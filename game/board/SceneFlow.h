// Where a scene goes next, and which scene is on screen. A scene asks for the next scene by name; the
// top floor (game/app), which knows every scene, registers how each one is made. So no scene includes
// another.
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

// Called by a scene while it is built: registers it with the game manager and, through the listener
// the top floor sets, with the interface manager, and sets the game manager's scene code where the
// kind has one. Nothing is cleared when a scene goes: a fade builds the new scene before the old one
// dies, and the weak handles expire with their scenes.
void enter(SceneId id, const std::shared_ptr<eng::Node>& node);
using EnterListener = std::function<void(SceneId id, const std::shared_ptr<eng::Node>& node)>;
void setEnterListener(EnterListener listener);

// Whether the scene of that kind is the one on screen: for the kinds with a scene code, the code
// matches and the entered scene still lives; for the others, the entered scene is running.
bool onScreen(SceneId id);

}  // namespace flow
