// The application object: start sequence, background and foreground, screen-size changes.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Director.h"

class AppDelegate : public eng::Application {
public:
    using ViewFactory = std::function<std::shared_ptr<eng::GLView>(const std::string& name)>;
    // The backend makes the view when the engine has none yet.
    explicit AppDelegate(ViewFactory factory) : makeView(std::move(factory)) {}
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationScreenSizeChanged(int w, int h) override;

    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;

private:
    ViewFactory makeView;
};
