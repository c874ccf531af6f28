// The main menu. Placeholder until the main-menu issue builds it: an empty scene.
#pragma once
#include <memory>

#include "engine/Node.h"

class MainScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> createScene();
};
