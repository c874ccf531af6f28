// Scale factors every scene applies to its root layer and to full-screen backgrounds.
#pragma once
#include "engine/Geometry.h"

class SafeareaManager {
public:
    static SafeareaManager* getInstance();
    void setLayerScale(eng::Vec2 s) { layerScale = s; }
    void setBGScale(eng::Vec2 s) { bgScale = s; }
    eng::Vec2 getLayerScale() const { return layerScale; }
    eng::Vec2 getBGScale() const { return bgScale; }

private:
    SafeareaManager() = default;
    eng::Vec2 layerScale{1.0f, 1.0f};
    eng::Vec2 bgScale{1.0f, 1.0f};
};
