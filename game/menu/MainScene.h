// The main menu: gold, daily gift, the stage list's touches, its buttons, popups and the back key.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "game/ui/SceneControls.h"

class MainScene : public eng::Layer, public MainMenuControls {
public:
    static std::shared_ptr<eng::Scene> createScene();
    static std::shared_ptr<MainScene> create();
    bool init();
    void onEnter() override;

    // The reward answer's popup (over the options panel when it is open).
    void openRewardPopUp(int amount);

    void gotoGameScene(int stage);
    void gotoMiniGameScene(eng::Node* sender) override;
    // The level editor; no control of the menu leads here.
    void gotoMapTool();

    void onScrollTouch(eng::Node* sender, eng::ScrollView::TouchEventType kind, const eng::Touch& touch) override;
    void sidePopUpCloseWait(float dt);
    void onKeyPressed(eng::KeyCode key);

    // Touches outside the buttons and the list (they close an open side panel).
    bool onTouchBegan(eng::Touch& touch);
    void onTouchEnded(eng::Touch& touch);

    // exitBtn(false) asks, exitBtn(true) is the confirmed exit.
    void exitBtn(bool confirmed) override;
    void closeExitBtn(eng::Node* sender) override;
    // UIManager::kShopOpen opens the shop, UIManager::kShopClose closes it, 0 to 5 buys that pack.
    void cashBtn(int index) override;
    void gameCenterBtn(eng::Node* sender) override;
    void optionBtn(eng::Node* sender) override;
    void adMobRewardBtn(eng::Node* sender) override;
    void shareBtn(eng::Node* sender) override;
    void moreGamesBtn(eng::Node* sender) override;
    void rewardBtn(eng::Node* sender) override;
    void bgmBtn(eng::Node* sender) override;
    void effectBtn(eng::Node* sender) override;
    void socialBtn(eng::Node* sender) override;
    void gotoReviewBtn(eng::Node* sender) override;
    void helpBtn(eng::Node* sender) override;
    void eu_gdprBtn(eng::Node* sender) override;
    void achieveBtn(eng::Node* sender) override;
    void leaderboard(eng::Node* sender) override;
    void signBtn(eng::Node* sender) override;
    void everyDayBtn(eng::Node* sender) override;
    void closeRewardPopUpBtn(eng::Node* sender) override;

    // Nothing open; a side panel, the shop or the daily gift; the exit popup or the reward popup.
    enum PopupState : int32_t { kNoPopup = 0, kPanelOpen = 1, kTopPopup = 2 };
    int32_t popupState = kNoPopup;
    bool sidePanelOpen = false;
    int32_t selectedStage = 0;
    // The state the reward popup returns to when it closes.
    int32_t rewardReturnState = 0;

private:
    void closeSidePanels();
    bool listenersAdded = false;
};
