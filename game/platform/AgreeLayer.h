// The agreement screen. Placeholder until the agreement issue builds it: an empty scene.
#pragma once
#include <memory>

#include "engine/Node.h"

class AgreeLayer : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> scene() { return eng::Scene::create(); }
};
