// What the screen builders bind their buttons to. Each scene implements its interface and hands
// itself to UIManager, so the builders call the scene without including it.
#pragma once
#include <cstdint>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "game/puzzle/board.h"

// The play scene's buttons, and the mode and round its screens are built for.
class InGameControls {
public:
    virtual ~InGameControls() = default;
    virtual void bgmBtn(eng::Node* sender) = 0;
    virtual void closeMainPopUpBtn(eng::Node* sender) = 0;
    virtual void closeRetryPopUpBtn(eng::Node* sender) = 0;
    virtual void closeReviewPopUpBtn(eng::Node* sender) = 0;
    virtual void effectBtn(eng::Node* sender) = 0;
    virtual void gbBtn(eng::Node* sender) = 0;
    virtual void gotoReviewBtn(eng::Node* sender) = 0;
    virtual void hintBtn(eng::Node* sender) = 0;
    virtual void mainPopUpBtn(eng::Node* sender) = 0;
    virtual void menuBtn(eng::Node* sender) = 0;
    virtual void nextStageBtn(eng::Node* sender) = 0;
    virtual void pauseBtn(eng::Node* sender) = 0;
    virtual void resetBtn(eng::Node* sender) = 0;
    virtual void resumeBtn(eng::Node* sender) = 0;
    virtual void retryBtn(eng::Node* sender) = 0;
    virtual void retryPopUpBtn(eng::Node* sender) = 0;
    virtual void rewardBtn(eng::Node* sender) = 0;
    virtual void shareBtn(eng::Node* sender) = 0;
    virtual void tutorialBtn(eng::Node* sender) = 0;
    virtual void undoBtn(eng::Node* sender) = 0;
    virtual void cashBtn(eng::Node* sender, int type) = 0;
    virtual void goOnMiniBtn(eng::Node* sender, bool continueRun) = 0;

    int32_t gameMode = puzzle::kNone;
    int32_t roundNumber = 1;
};

// The main menu's buttons and its stage list's touches.
class MainMenuControls {
public:
    virtual ~MainMenuControls() = default;
    virtual void achieveBtn(eng::Node* sender) = 0;
    virtual void adMobRewardBtn(eng::Node* sender) = 0;
    virtual void bgmBtn(eng::Node* sender) = 0;
    virtual void closeExitBtn(eng::Node* sender) = 0;
    virtual void closeRewardPopUpBtn(eng::Node* sender) = 0;
    virtual void effectBtn(eng::Node* sender) = 0;
    virtual void eu_gdprBtn(eng::Node* sender) = 0;
    virtual void everyDayBtn(eng::Node* sender) = 0;
    virtual void gameCenterBtn(eng::Node* sender) = 0;
    virtual void gotoMiniGameScene(eng::Node* sender) = 0;
    virtual void gotoReviewBtn(eng::Node* sender) = 0;
    virtual void helpBtn(eng::Node* sender) = 0;
    virtual void leaderboard(eng::Node* sender) = 0;
    virtual void moreGamesBtn(eng::Node* sender) = 0;
    virtual void optionBtn(eng::Node* sender) = 0;
    virtual void rewardBtn(eng::Node* sender) = 0;
    virtual void shareBtn(eng::Node* sender) = 0;
    virtual void signBtn(eng::Node* sender) = 0;
    virtual void socialBtn(eng::Node* sender) = 0;
    virtual void exitBtn(bool confirmed) = 0;
    virtual void cashBtn(int index) = 0;
    virtual void onScrollTouch(eng::Node* sender, eng::ScrollView::TouchEventType kind, const eng::Touch& touch) = 0;
};

// The level editor's buttons.
class MapToolControls {
public:
    virtual ~MapToolControls() = default;
    virtual void nextStageBtn(eng::Node* sender) = 0;
    virtual void beforeStageBtn(eng::Node* sender) = 0;
    virtual void nextRoundBtn(eng::Node* sender) = 0;
    virtual void beforeRoundBtn(eng::Node* sender) = 0;
    virtual void saveBtn(eng::Node* sender) = 0;
    virtual void loadBtn(eng::Node* sender) = 0;
    virtual void deleteBtn(eng::Node* sender) = 0;
    virtual void randomBtn(eng::Node* sender) = 0;
    virtual void createBgBtn(eng::Node* sender) = 0;
    virtual void savePopUp_answerBtn(eng::Node* sender) = 0;
    virtual void gotoMainScene(eng::Node* sender) = 0;
    virtual void lineTeypBtn(int mode) = 0;
    virtual void numberInsertBtn(int field) = 0;
    virtual void undoBtn(int which) = 0;
};
