// Building a scene's root layer: made, initialised, and scaled by the safe-area layer scale.
#pragma once
#include <memory>

#include "engine/Node.h"
#include "game/board/SafeareaManager.h"

namespace app {

// A new layer of type T whose init() succeeded, or null.
template <class T>
std::shared_ptr<T> createLayer() {
    auto layer = std::make_shared<T>();
    if (!layer->init()) return nullptr;
    return layer;
}

// A fresh scene holding the layer (when it could be built), scaled by the layer scale.
template <class T>
std::shared_ptr<eng::Scene> sceneWithScaledLayer() {
    auto scene = eng::Scene::create();
    if (auto layer = T::create()) {
        eng::Vec2 s = SafeareaManager::getInstance()->getLayerScale();
        layer->setScale(s.x, s.y);
        scene->addChild(layer);
    }
    return scene;
}

}  // namespace app
