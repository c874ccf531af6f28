// The logo scene: shows the logo for at least a second and until the consent process has ended.
#pragma once
#include <memory>

#include "engine/Node.h"

class IntroScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> createScene();
    static std::shared_ptr<IntroScene> create();
    bool init();
    void gotoNextScene(float dt);
    int getTickCount() const { return tickCount; }

private:
    int tickCount = 0;
};
