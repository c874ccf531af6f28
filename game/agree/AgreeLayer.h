// The agreement screen: two tick lines with their policy links and the OK button.
#pragma once
#include <memory>

#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class AgreeLayer : public eng::Layer {
public:
    // A scene holding one agreement layer.
    static std::shared_ptr<eng::Scene> scene();
    // Makes and sets up the layer; nullptr when the board picture is missing.
    static std::shared_ptr<AgreeLayer> create();
    bool init();
    // The menu items' handler, by tag: 0/1 ticks, 2/3 links, 4 OK.
    void cb_button_touched(eng::Node* sender);
    // Back key released: leave the program without storing anything.
    void onKeyReleased(eng::KeyCode key);

    enum Tag { TAG_SERVICE_TICK = 0, TAG_PRIVACY_TICK = 1, TAG_SERVICE_LINK = 2, TAG_PRIVACY_LINK = 3, TAG_OK = 4 };
    static constexpr float kTickAreaWidth = 200;
    static constexpr float kTickAreaHeight = 70;

    bool serviceChecked = false;
    bool privacyChecked = false;
    std::shared_ptr<eng::Sprite> board;
    std::shared_ptr<eng::Sprite> serviceTick;
    std::shared_ptr<eng::Sprite> privacyTick;
    std::shared_ptr<eng::Menu> menu;
    std::shared_ptr<eng::MenuItemSprite> okButton;
    std::shared_ptr<eng::KeyListener> keyListener;
};
