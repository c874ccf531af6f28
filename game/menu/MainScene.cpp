// Placeholder main scene (replaced by the main-menu issue).
#include "game/menu/MainScene.h"

std::shared_ptr<eng::Scene> MainScene::createScene() {
    auto scene = eng::Scene::create();
    scene->addChild(std::make_shared<MainScene>());
    return scene;
}
