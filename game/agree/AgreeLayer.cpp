// Agreement screen set-up and its touches and back key.
#include "game/agree/AgreeLayer.h"

#include <algorithm>

#include "engine/Director.h"
#include "game/agree/AgreeManager.h"
#include "game/board/SceneFlow.h"
#include "game/board/SceneLayer.h"
#include "game/platform/Adapter.h"

namespace {
const eng::Color3B kDisabledTint(120, 120, 120);

eng::Size visibleSize() {
    if (auto* view = eng::Director::getInstance().getOpenGLView()) return view->getDesignResolutionSize();
    return eng::Size(720, 1280);
}

std::shared_ptr<eng::Sprite> tinted(const std::string& file, const eng::Color3B& tint) {
    auto s = eng::Sprite::create(file);
    if (s) s->setColor(tint);
    return s;
}
}  // namespace

std::shared_ptr<eng::Scene> AgreeLayer::scene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

std::shared_ptr<AgreeLayer> AgreeLayer::create() { return app::createLayer<AgreeLayer>(); }

bool AgreeLayer::init() {
    board = eng::Sprite::create("agree/Board.png");
    if (!board) return false;
    const eng::Size visible = visibleSize();
    // Our own: a backdrop over the whole screen rather than bare black around the board.
    if (auto back = eng::Sprite::create("agree/Back.png")) {
        back->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        back->setPosition(eng::Vec2(visible.width / 2, visible.height / 2));
        const eng::Size bs = back->getContentSize();
        if (bs.width > 0 && bs.height > 0)
            back->setScale(std::max(visible.width / bs.width, visible.height / bs.height));
        addChild(back, -1);
    }
    const eng::Size bs = board->getContentSize();
    const float W = bs.width, H = bs.height;
    board->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    board->setPosition(eng::Vec2(visible.width / 2, visible.height / 2));
    if (W > 0 && H > 0) board->setScale(std::min(visible.width / W, visible.height / H));
    addChild(board, 0);

    if (auto inner = eng::Sprite::create("agree/InBoard.png")) {
        inner->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        inner->setPosition(eng::Vec2(W / 2, H - 15));
        board->addChild(inner, 0);
    }
    auto serviceLine = eng::Sprite::create("agree/CheckButton_Service.png");
    auto privacyLine = eng::Sprite::create("agree/CheckButton_Privacy.png");
    const float serviceY = H / 2 + 75, privacyY = H / 2 - 15;
    float lineWidth = 0;
    if (serviceLine) {
        lineWidth = serviceLine->getContentSize().width;
        serviceLine->setPosition(eng::Vec2(W / 2, serviceY));
        board->addChild(serviceLine, 1);
    }
    if (privacyLine) {
        privacyLine->setPosition(eng::Vec2(W / 2, privacyY));
        board->addChild(privacyLine, 1);
    }
    const float L = (W - lineWidth) / 2;

    auto handler = [this](eng::Node* sender) { cb_button_touched(sender); };
    auto tickArea = [&](int tag, float y) {
        auto item = std::make_shared<eng::MenuItem>();
        item->setContentSize(eng::Size(kTickAreaWidth, kTickAreaHeight));
        item->setAnchorPoint(eng::Vec2(0, 0.5f));
        item->setPosition(eng::Vec2(L, y));
        item->setTag(tag);
        item->setCallback(handler);
        return item;
    };
    auto link = [&](int tag, float y) {
        auto item = eng::MenuItemSprite::create(eng::Sprite::create("agree/LinkButton.png"),
                                                tinted("agree/LinkButton.png", eng::Color3B::GRAY), handler);
        item->setAnchorPoint(eng::Vec2(1, 0.5f));
        item->setPosition(eng::Vec2((W + lineWidth) / 2 - 20, y));
        item->setTag(tag);
        return item;
    };
    okButton = eng::MenuItemSprite::create(eng::Sprite::create("agree/OkButton.png"),
                                           tinted("agree/OkButton.png", eng::Color3B::GRAY),
                                           tinted("agree/OkButton.png", kDisabledTint), handler);
    okButton->setAnchorPoint(eng::Vec2(0.5f, 0));
    okButton->setPosition(eng::Vec2(W / 2, 10));
    okButton->setTag(TAG_OK);
    okButton->setEnabled(false);

    menu = eng::Menu::create({tickArea(TAG_SERVICE_TICK, serviceY), tickArea(TAG_PRIVACY_TICK, privacyY),
                              link(TAG_SERVICE_LINK, serviceY), link(TAG_PRIVACY_LINK, privacyY), okButton});
    menu->setPosition(eng::Vec2(0, 0));
    board->addChild(menu, 2);

    serviceTick = eng::Sprite::create("agree/Check.png");
    privacyTick = eng::Sprite::create("agree/Check.png");
    for (auto& [tick, y] : {std::pair{serviceTick, serviceY}, std::pair{privacyTick, privacyY}}) {
        if (!tick) continue;
        tick->setPosition(eng::Vec2(L + 30, y));
        tick->setVisible(false);
        board->addChild(tick, 3);
    }

    keyListener = eng::KeyListener::create();
    keyListener->onKeyReleased = [this](eng::KeyCode k) { onKeyReleased(k); };
    eng::EventDispatcher::getInstance().addKeyListener(keyListener, shared_from_this());
    return true;
}

void AgreeLayer::cb_button_touched(eng::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case TAG_SERVICE_TICK:
            serviceChecked = !serviceChecked;
            if (serviceTick) serviceTick->setVisible(serviceChecked);
            okButton->setEnabled(serviceChecked && privacyChecked);
            break;
        case TAG_PRIVACY_TICK:
            privacyChecked = !privacyChecked;
            if (privacyTick) privacyTick->setVisible(privacyChecked);
            okButton->setEnabled(serviceChecked && privacyChecked);
            break;
        case TAG_SERVICE_LINK:
            AgreeManager::getInstance()->click_service_policy();
            break;
        case TAG_PRIVACY_LINK:
            AgreeManager::getInstance()->click_personal_policy();
            break;
        case TAG_OK: {
            if (!okButton->isEnabled()) return;
            if (keyListener) {
                keyListener->enabled = false;
                eng::EventDispatcher::getInstance().removeListener(keyListener);
            }
            okButton->setEnabled(false);
            AgreeManager::getInstance()->cdn_data_save();
            Adapter::getInstance()->ump_consentRequest();
            eng::Director::getInstance().replaceScene(flow::makeScene(flow::SceneId::Intro));
            break;
        }
        default:
            break;
    }
}

void AgreeLayer::onKeyReleased(eng::KeyCode key) {
    if (key != eng::KeyCode::BACK) return;
    if (keyListener) eng::EventDispatcher::getInstance().removeListener(keyListener);
    eng::Director::getInstance().end();
}
