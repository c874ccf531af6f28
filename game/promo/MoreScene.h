// The cross-promotion page. Placeholder until the cross-promotion issue builds it: an empty scene.
#pragma once
#include <memory>

#include "engine/Node.h"

class MoreScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> createScene() { return eng::Scene::create(); }
};
