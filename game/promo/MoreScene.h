// The cross-promotion page: twelve icons of other games on their backdrops, and its three buttons.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "game/board/MoreManager.h"

class MoreScene : public eng::Layer {
public:
    // A scene holding the page layer, scaled by the screen-fitting layer scale.
    static std::shared_ptr<eng::Scene> createScene();
    // Makes and sets up the page; nullptr when the list is not ready or a picture is missing.
    static std::shared_ptr<MoreScene> create();
    bool init();
    // Button 1 (close, start): to the main scene; button 2 (more games): the platform's page.
    void callback_btn(int id);
    // An icon: the store page of that game.
    void gotoPackage(const std::string& id);
    // Back key pressed: to the main scene.
    void onKeyPressed(eng::KeyCode key);

    static constexpr float kFadeSeconds = 0.3f;

    struct Grid {
        int rows, cols;
        float ax, bx, ay, by, mx, my;
    };
    static const Grid& gridFor(int layout);

    // What was built, for the page's own handlers and for inspection.
    _IconInfo icons[MoreManager::kPageIcons];
    _MoreEtcImgInfo etc;
    float fit = 1.0f;
    std::shared_ptr<eng::Sprite> background;
    std::vector<std::shared_ptr<eng::Sprite>> backdrops;
    std::vector<std::shared_ptr<eng::MenuItemSprite>> iconButtons;
    std::shared_ptr<eng::MenuItemSprite> closeButton;
    std::shared_ptr<eng::MenuItemSprite> moreButton;
    std::shared_ptr<eng::MenuItemSprite> startButton;
    std::shared_ptr<eng::Menu> menu;
    std::shared_ptr<eng::KeyListener> keyListener;

private:
    void leave();
    bool leaving = false;
};
