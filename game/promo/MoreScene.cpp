// Cross-promotion page set-up, its buttons and its back key.
#include "game/promo/MoreScene.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "game/board/GameManager.h"
#include "game/board/SafeareaManager.h"
#include "game/board/SceneFlow.h"
#include "game/board/SceneLayer.h"
#include "game/platform/Adapter.h"

namespace {
const eng::Color3B kPressedTint(184, 202, 224);
const eng::Color3B kStartPressedTint(154, 183, 219);
constexpr float kPulseScale = 1.03f;
constexpr float kPulseSeconds = 0.35f;
constexpr float kPulsePause = 0.01f;
constexpr uint8_t kInstalledOpacity = 75;

eng::Size visibleSize() {
    if (auto* view = eng::Director::getInstance().getOpenGLView()) return view->getDesignResolutionSize();
    return eng::Size(720, 1280);
}

// A decoration left out (refused or broken) has no path: the page goes on without it.
std::shared_ptr<eng::Sprite> picture(const std::string& path, const eng::Color3B* tint = nullptr) {
    if (path.empty()) return nullptr;
    auto s = eng::Sprite::create(path);
    if (s && tint) s->setColor(*tint);
    return s;
}

// An installed game's picture: faded, with the badge on top at full strength.
std::shared_ptr<eng::Node> installedLook(const std::string& iconPath, const std::string& badgePath,
                                         const eng::Color3B* tint) {
    auto icon = picture(iconPath, tint);
    if (!icon) return nullptr;
    auto holder = eng::Node::create();
    holder->setContentSize(icon->getContentSize());
    icon->setAnchorPoint(eng::Vec2(0, 0));
    icon->setOpacity(kInstalledOpacity);
    holder->addChild(icon, 0, "icon");
    if (auto badge = picture(badgePath)) {
        badge->setAnchorPoint(eng::Vec2(0.5f, 0));
        badge->setPosition(eng::Vec2(icon->getContentSize().width / 2, 0));
        holder->addChild(badge, 1, "badge");
    }
    return holder;
}
}  // namespace

const MoreScene::Grid& MoreScene::gridFor(int layout) {
    static const Grid wide{2, 6, 0.03f, 0.159f, 0.25f, 0.285f, 0.03f, 0.027f};
    static const Grid tall{4, 3, 0.047f, 0.328f, 0.164f, 0.179f, 0.047f, 0.02f};
    return layout == QUOV_SCREEN_COL ? tall : wide;
}

std::shared_ptr<eng::Scene> MoreScene::createScene() { return app::sceneWithScaledLayer<MoreScene>(); }

std::shared_ptr<MoreScene> MoreScene::create() { return app::createLayer<MoreScene>(); }

bool MoreScene::init() {
    flow::enter(flow::SceneId::More, shared_from_this());
    if (!MoreManager::getInstance()->getIconlist(icons, etc)) return false;

    const eng::Size visible = visibleSize();
    const float W = visible.width, H = visible.height;
    const Grid& g = gridFor(MoreManager::getInstance()->layout);

    // Without its background the page keeps its pieces at their own size.
    background = picture(etc.path[MoreManager::ETC_BG]);
    fit = 1;
    if (background) {
        const eng::Size bg = background->getContentSize();
        if (bg.width <= 0 || bg.height <= 0) return false;
        fit = std::min(W / bg.width, H / bg.height);
        const eng::Vec2 bgScale = SafeareaManager::getInstance()->getBGScale();
        background->setPosition(eng::Vec2(W / 2, H / 2));
        background->setScale(W / bg.width * bgScale.x, H / bg.height * bgScale.y);
        addChild(background, 0);
    }

    menu = eng::Menu::create();
    menu->setPosition(eng::Vec2(0, 0));

    for (int k = 0; k < MoreManager::kPageIcons; ++k) {
        const int r = k / g.cols, c = k % g.cols;
        if (r >= g.rows) break;
        const _IconInfo& info = icons[k];
        auto back = picture(etc.path[MoreManager::ETC_ICONBACK]);
        // Without a backdrop the icon takes the backdrop's place by its own size.
        eng::Size bs;
        if (back) {
            bs = back->getContentSize();
        } else if (auto icon = eng::TextureCache::getInstance().addImage(info.path)) {
            bs = icon->getContentSize();
        }
        const eng::Vec2 at(W * g.ax + W * g.bx * static_cast<float>(c) + bs.width * fit / 2,
                           H * g.ay + H * g.by * static_cast<float>(r) + bs.height * fit / 2);
        if (back) {
            back->setScale(fit);
            back->setPosition(at);
            addChild(back, 1);
            backdrops.push_back(back);
        }

        std::shared_ptr<eng::Node> normal, pressed;
        if (info.flag == 1) {
            normal = installedLook(info.path, etc.path[MoreManager::ETC_GOTIT], nullptr);
            pressed = installedLook(info.path, etc.path[MoreManager::ETC_GOTIT], &kPressedTint);
        } else {
            normal = picture(info.path);
            pressed = picture(info.path, &kPressedTint);
        }
        if (!normal) return false;
        std::string id = info.id;
        auto button = eng::MenuItemSprite::create(normal, pressed, [this, id](eng::Node*) { gotoPackage(id); });
        button->setScale(fit);
        button->setPosition(at);
        menu->addItem(button);
        iconButtons.push_back(button);
    }

    // A button whose picture was left out is left out too; the back key still leaves the page.
    auto makeButton = [this](int etcIndex, const eng::Color3B& tint, int id) -> std::shared_ptr<eng::MenuItemSprite> {
        auto normal = picture(etc.path[etcIndex]);
        if (!normal) return nullptr;
        auto button = eng::MenuItemSprite::create(normal, picture(etc.path[etcIndex], &tint),
                                                  [this, id](eng::Node*) { callback_btn(id); });
        button->setScale(fit);
        return button;
    };
    closeButton = makeButton(MoreManager::ETC_CLOSE, kPressedTint, 1);
    moreButton = makeButton(MoreManager::ETC_MORE, kPressedTint, 2);
    startButton = makeButton(MoreManager::ETC_START, kStartPressedTint, 1);

    if (closeButton) {
        eng::Size cs = closeButton->getContentSize();
        closeButton->setPosition(eng::Vec2(W - cs.width / 2, H - cs.height / 2));
        menu->addItem(closeButton);
    }
    if (moreButton) {
        eng::Size ms = moreButton->getContentSize();
        moreButton->setPosition(eng::Vec2(W * g.mx + ms.width / 2, H * g.my + ms.height / 2));
        menu->addItem(moreButton);
    }
    if (startButton) {
        eng::Size ss = startButton->getContentSize();
        startButton->setPosition(eng::Vec2(W - W * g.mx - ss.width / 2, H * g.my + ss.height / 2));
        // The button carries the fit scale, so its pressed picture pulses relative to it.
        if (const auto& pulse = startButton->getSelectedImage()) {
            pulse->runAction(eng::RepeatForever::create(eng::Sequence::create(
                {eng::ScaleTo::create(kPulseSeconds, kPulseScale), eng::DelayTime::create(kPulsePause),
                 eng::ScaleTo::create(kPulseSeconds, 1.0f)})));
        }
        menu->addItem(startButton);
    }
    addChild(menu, 2);

    keyListener = eng::KeyListener::create();
    keyListener->onKeyPressed = [this](eng::KeyCode k) { onKeyPressed(k); };
    eng::EventDispatcher::getInstance().addKeyListener(keyListener, shared_from_this());
    return true;
}

void MoreScene::leave() {
    if (leaving) return;
    leaving = true;
    eng::Director::getInstance().replaceSceneWithFade(kFadeSeconds, flow::makeScene(flow::SceneId::MainMenu));
}

void MoreScene::callback_btn(int id) {
    if (id == 1) {
        leave();
    } else if (id == 2) {
        Adapter::getInstance()->send(OPEN_MORE_GAMES);
    }
}

void MoreScene::gotoPackage(const std::string& id) {
    eng::log("packName: %s", id.c_str());
    Adapter::getInstance()->send(OPEN_STORE_PAGE, id);
}

void MoreScene::onKeyPressed(eng::KeyCode key) {
    if (key == eng::KeyCode::BACK) leave();
}
