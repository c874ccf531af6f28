// The main menu on screen: the stage list, its touches, the back key, the buttons and their states.
#include <string>
#include <vector>

#include "game/platform/Adapter.h"
#include "menu/menu_fixture.h"

namespace bwtest {
namespace {

class MainSceneTest : public MenuTest {
protected:
    std::shared_ptr<eng::ScrollView> list() { return ui()->mainScreen().stageList(); }
    float listY() { return list()->getInnerContainerPosition().y; }
    // Where stage n shows on screen at the list's current position.
    eng::Vec2 stageOnScreen(int n) {
        auto face = ui()->mainScreen().stageButtons()[static_cast<size_t>(n - 1)].getSprite();
        return eng::Vec2(face->getPositionX(), face->getPositionY() + listY() + 170.0f);
    }
    std::shared_ptr<eng::Sprite> stageFace(int n) {
        return ui()->mainScreen().stageButtons()[static_cast<size_t>(n - 1)].getSprite();
    }
    // Opens the options panel with its button and waits for the slide.
    void openOptions() {
        tap(centre(mainItem(kOptions)));
        seconds(0.6);
    }
};

TEST_F(MainSceneTest, SetUpRegistersReportsAndShowsGold) {
    player(1)->gold = 4321;
    auto menu = showMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(GameManager::getInstance()->sceneCode, 1001);
    EXPECT_EQ(menu->popupState, 0);
    EXPECT_EQ(menu->selectedStage, -999);
    EXPECT_FALSE(menu->sidePanelOpen);
    EXPECT_EQ(ui()->mainScreen().mainGoldLabel()->getString(), "4321");
    EXPECT_TRUE(sent("[\"sendAll\",31,\"MAIN\"]"));
    EXPECT_TRUE(logs.has(std::string("UUID :: ") + PlayerInfo::getInstance()->getUUID()));
    EXPECT_EQ(PlayerInfo::getInstance()->pids[0], "Buy");
    EXPECT_EQ(PlayerInfo::getInstance()->pids[5], "Buy");
    // No advertisement was showing, so hiding both sends nothing.
    EXPECT_FALSE(sent("[\"sendInt\",9]"));
    EXPECT_FALSE(sent("[\"sendInt\",11]"));
}

TEST_F(MainSceneTest, ListStartsAtTheRowOfTheHighestUnlockedStage) {
    struct Case {
        int challengeStage;
        float y;
        int ceil;
    } cases[] = {{1, 0, 1}, {5, 0, 1}, {6, -160, 2}, {23, -640, 5}, {500, -15840, 100}, {1000, -31250, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE("challengeStageNumber " + std::to_string(c.challengeStage));
        releaseAll();
        logs.lines.clear();
        player(c.challengeStage);
        showMenu();
        EXPECT_FLOAT_EQ(listY(), c.y);
        EXPECT_FLOAT_EQ(ui()->mainScreen().stageListPosition().y, c.y);
        EXPECT_TRUE(logs.has("ceil = " + std::to_string(c.ceil)));
    }
}

TEST_F(MainSceneTest, ASavedListPositionIsRestoredWithinRange) {
    player(1);
    ui()->mainScreen().setStageListPosition(eng::Vec2(0, -4000));
    showMenu();
    EXPECT_FLOAT_EQ(listY(), -4000);
    EXPECT_FALSE(logs.has("ceil = 1"));

    ui()->mainScreen().setStageListPosition(eng::Vec2(0, -40000));
    showMenu();
    EXPECT_FLOAT_EQ(listY(), -31250);
    EXPECT_FLOAT_EQ(ui()->mainScreen().stageListPosition().y, -31250);
}

TEST_F(MainSceneTest, EveryStageSitsInItsRowAndColumn) {
    player(1);
    showMenu();
    ASSERT_EQ(ui()->mainScreen().stageButtons().size(), 1000u);
    EXPECT_EQ(list()->getInnerContainerSize(), eng::Size(720, 32010));
    EXPECT_EQ(list()->getContentSize(), eng::Size(720, 760));
    for (int n : {1, 2, 5, 6, 499, 996, 1000}) {
        SCOPED_TRACE("stage " + std::to_string(n));
        auto face = stageFace(n);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->getParent(), list()->getInnerContainer().get());
        EXPECT_FLOAT_EQ(face->getPositionX(), 80.0f + 140.0f * static_cast<float>((n - 1) % 5));
        EXPECT_FLOAT_EQ(face->getPositionY(), 160.0f * static_cast<float>((n - 1) / 5) + 90.0f);
        EXPECT_EQ(ui()->mainScreen().stageButtons()[static_cast<size_t>(n - 1)].number, n);
    }
}

TEST_F(MainSceneTest, ALockedStageIgnoresATapAndTheCurrentOneOpens) {
    player(7);
    auto menu = showMenu();
    auto before = eng::Director::getInstance().getRunningScene();

    eng::EventDispatcher::getInstance().touchBegan(0, stageOnScreen(8));
    step(1);
    EXPECT_EQ(menu->selectedStage, 7);
    EXPECT_EQ(stageFace(8)->getColor(), eng::Color3B::WHITE);
    eng::EventDispatcher::getInstance().touchEnded(0, stageOnScreen(8));
    step(2);
    EXPECT_EQ(menu->selectedStage, -999);
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), before);
    EXPECT_EQ(GameManager::getInstance()->stageNumber, 0);
    EXPECT_EQ(buttonSounds(), 0);

    tap(stageOnScreen(7));
    EXPECT_EQ(GameManager::getInstance()->gameMode, 10);
    EXPECT_EQ(GameManager::getInstance()->stageNumber, 7);
    EXPECT_EQ(buttonSounds(), 1);
    step(2);
    EXPECT_NE(eng::Director::getInstance().getRunningScene(), before);
}

TEST_F(MainSceneTest, AStageWithoutAMapFileStaysOnTheMenu) {
    player(1)->challengeStageNumber = 1001;
    auto menu = showMenu();
    auto before = eng::Director::getInstance().getRunningScene();
    menu->gotoGameScene(1001);
    step(2);
    EXPECT_TRUE(logs.has(" FILE NULL ! "));
    EXPECT_EQ(GameManager::getInstance()->gameMode, 0);
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), before);
}

TEST_F(MainSceneTest, ADragLongerThanTheThresholdOnlyScrolls) {
    // Stage 21 starts at the bottom row of the view; the finger drags it up and lifts on it.
    struct Case {
        float distance;
        bool opens;
    } cases[] = {{160, false}, {140, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance));
        releaseAll();
        player(23);
        auto menu = showMenu();
        eng::Vec2 from = stageOnScreen(21);
        ASSERT_FLOAT_EQ(from.y, 260.0f);
        drag(from, from + eng::Vec2(0, c.distance));
        // The list followed the finger (and glides on a little after it lifts).
        EXPECT_GE(listY(), -640.0f + c.distance);
        EXPECT_EQ(menu->selectedStage, -999);
        EXPECT_EQ(stageFace(21)->getColor(), eng::Color3B::WHITE);
        EXPECT_EQ(GameManager::getInstance()->stageNumber, c.opens ? 21 : 0);
        if (c.opens) {
            EXPECT_FLOAT_EQ(ui()->mainScreen().stageListPosition().y, -640.0f + c.distance);
        }
    }
}

TEST_F(MainSceneTest, APressedButtonLetsGoWhenTheFingerLeavesIt) {
    player(10);
    auto menu = showMenu();
    // Row 1 is the bottom row in view.
    eng::Vec2 on = stageOnScreen(8);
    ASSERT_FLOAT_EQ(on.y, 260.0f);
    auto& ev = eng::EventDispatcher::getInstance();
    ev.touchBegan(0, on);
    step(1);
    EXPECT_EQ(menu->selectedStage, 7);
    EXPECT_EQ(stageFace(8)->getColor(), eng::Color3B(127, 127, 127));
    ev.touchMoved(0, on + eng::Vec2(5, 0));
    step(1);
    EXPECT_EQ(stageFace(8)->getColor(), eng::Color3B(127, 127, 127));
    ev.touchMoved(0, on + eng::Vec2(100, 0));
    step(1);
    EXPECT_EQ(menu->selectedStage, -999);
    EXPECT_EQ(stageFace(8)->getColor(), eng::Color3B::WHITE);
    ev.touchEnded(0, on);
    step(2);
    EXPECT_EQ(GameManager::getInstance()->stageNumber, 0);

    // A cancelled touch lets go too.
    ev.touchBegan(0, on);
    step(1);
    ev.touchCancelled(0);
    step(1);
    EXPECT_EQ(menu->selectedStage, -999);
    EXPECT_EQ(stageFace(8)->getColor(), eng::Color3B::WHITE);
}

TEST_F(MainSceneTest, TheListFindsOnlyTheButtonsInView) {
    player(10);
    showMenu();
    // Stages 6 to 30 are in view; stages 1 to 5 lie under the bottom bar, 31 and on under the top one.
    ASSERT_FLOAT_EQ(stageOnScreen(8).y, 260.0f);
    const MainMenuScreen& screen = ui()->mainScreen();
    struct Case {
        const char* what;
        eng::Vec2 point;
        int found;
    } cases[] = {
        {"a button in view", stageOnScreen(8), 7},
        {"the top row in view", stageOnScreen(28), 27},
        {"between two buttons", stageOnScreen(8) + eng::Vec2(70, 0), -1},
        {"a button below the view", stageOnScreen(3), -1},
        {"a button above the view", stageOnScreen(33), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(screen.stageAt(c.point), c.found);
    }
    // A button already pressed is still hit where it lies, in view or not.
    EXPECT_TRUE(screen.stageHit(2, stageOnScreen(3)));
    EXPECT_FALSE(screen.stageHit(2, stageOnScreen(4)));
    EXPECT_FALSE(screen.stageHit(1000, stageOnScreen(3)));
}

TEST_F(MainSceneTest, BackKeyOnTheBareMenuAsksToExitAndAgainCloses) {
    player(1);
    auto menu = showMenu();
    back();
    EXPECT_EQ(menu->popupState, 2);
    EXPECT_TRUE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Exit)));
    EXPECT_EQ(ui()->mainScreen().dimmer()->getOpacity(), 200);
    EXPECT_TRUE(list()->isPaused());
    EXPECT_TRUE(sent("[\"sendInt\",10]"));

    back();
    EXPECT_EQ(menu->popupState, 0);
    EXPECT_FALSE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Exit)));
    EXPECT_EQ(ui()->mainScreen().dimmer()->getOpacity(), 0);
    EXPECT_FALSE(list()->isPaused());
    EXPECT_TRUE(sent("[\"sendInt\",11]"));
}

TEST_F(MainSceneTest, BackKeyClosesASidePanelAndOnlyTheRewardPopupOverIt) {
    player(1);
    auto menu = showMenu();
    openOptions();
    ASSERT_EQ(menu->popupState, 1);
    ASSERT_TRUE(menu->sidePanelOpen);
    EXPECT_EQ(ui()->mainScreen().optionSlide()->getPosition(), eng::Vec2(720, 0));
    EXPECT_TRUE(ui()->mainScreen().mainMenu()->isPaused());

    Adapter::getInstance()->receive(5, "120");
    EXPECT_EQ(menu->popupState, 2);
    EXPECT_TRUE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Reward)));
    back();
    EXPECT_FALSE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Reward)));
    EXPECT_EQ(menu->popupState, 1);
    EXPECT_TRUE(menu->sidePanelOpen);

    back();
    EXPECT_EQ(menu->popupState, 0);
    // While the panel slides out, the back key does nothing.
    back();
    EXPECT_FALSE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Exit)));
    seconds(0.6);
    EXPECT_FALSE(menu->sidePanelOpen);
    EXPECT_EQ(ui()->mainScreen().optionSlide()->getPosition(), eng::Vec2(1220, 0));
    EXPECT_EQ(ui()->mainScreen().dimmer()->getOpacity(), 0);
    EXPECT_FALSE(ui()->mainScreen().mainMenu()->isPaused());
    EXPECT_FALSE(list()->isPaused());
}

TEST_F(MainSceneTest, BackKeyClosesTheShop) {
    player(1);
    auto menu = showMenu();
    tap(centre(mainItem(kGold)));
    ASSERT_TRUE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Shop)));
    EXPECT_EQ(menu->popupState, 1);
    EXPECT_EQ(ui()->mainScreen().shopGoldLabel()->getString(), std::to_string(PlayerInfo::getInstance()->gold));
    back();
    EXPECT_FALSE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Shop)));
    EXPECT_EQ(menu->popupState, 0);
    EXPECT_EQ(ui()->mainScreen().dimmer()->getOpacity(), 0);
}

TEST_F(MainSceneTest, ATouchOutsideAnOpenPanelClosesIt) {
    player(1);
    auto menu = showMenu();
    tap(centre(mainItem(kGameService)));
    seconds(0.6);
    ASSERT_TRUE(menu->sidePanelOpen);
    EXPECT_EQ(ui()->mainScreen().gameCenterSlide()->getPosition(), eng::Vec2(0, 0));
    tap(eng::Vec2(650, 600));
    EXPECT_EQ(menu->popupState, 0);
    seconds(0.6);
    EXPECT_FALSE(menu->sidePanelOpen);
    EXPECT_EQ(ui()->mainScreen().gameCenterSlide()->getPosition(), eng::Vec2(-500, 0));
    EXPECT_EQ(GameManager::getInstance()->stageNumber, 0);
}

TEST_F(MainSceneTest, OptionButtonsWorkOnlyWithThePanelOpen) {
    PlayerInfo* p = player(1);
    auto menu = showMenu();
    std::string uuid = p->getUUID();
    struct Case {
        size_t index;
        void (MainScene::*handler)(eng::Node*);
        std::string call;
    } cases[] = {{0, &MainScene::rewardBtn, "[\"sendAll\",5,\"" + uuid + "\"]"},
                 {3, &MainScene::socialBtn, "[\"sendInt\",2]"},
                 {4, &MainScene::gotoReviewBtn, "[\"sendInt\",18]"},
                 {5, &MainScene::helpBtn, "[\"sendInt\",3]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        (menu.get()->*c.handler)(nullptr);
        EXPECT_FALSE(sent(c.call));
    }
    EXPECT_EQ(buttonSounds(), 0);

    openOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        tap(centre(item(optionMenu(), c.index)));
        EXPECT_EQ(sentCount(c.call), 1);
    }
    EXPECT_EQ(buttonSounds(), 1 + 4);

    // Share works from the panel too.
    tap(centre(item(optionMenu(), 6)));
    EXPECT_EQ(sentCount("[\"sendInt\",4]"), 1);
}

TEST_F(MainSceneTest, MusicAndEffectTogglesSwapTheirPictures) {
    PlayerInfo* p = player(1);
    p->Bgm = true;
    auto menu = showMenu();
    openOptions();
    auto bgm = item(optionMenu(), 1);
    auto effect = item(optionMenu(), 2);
    EXPECT_EQ(textureOf(bgm->getNormalImage()), picture(langPicture("main/side/side_option_bgm_on_")));

    tap(centre(bgm));
    EXPECT_FALSE(p->Bgm);
    EXPECT_EQ(bgm->getNormalImage(), ui()->mainScreen().bgmPicture(false));
    tap(centre(bgm));
    EXPECT_TRUE(p->Bgm);
    EXPECT_EQ(bgm->getNormalImage(), ui()->mainScreen().bgmPicture(true));
    EXPECT_EQ(bgm->getSelectedImage()->getColor(), eng::Color3B(127, 127, 127));

    int sounds = buttonSounds();
    tap(centre(effect));
    EXPECT_FALSE(p->Effect);
    EXPECT_EQ(effect->getNormalImage(), ui()->mainScreen().effectPicture(false));
    EXPECT_EQ(buttonSounds(), sounds);  // switched off before the click
    tap(centre(effect));
    EXPECT_TRUE(p->Effect);
    EXPECT_EQ(effect->getNormalImage(), ui()->mainScreen().effectPicture(true));
    EXPECT_EQ(buttonSounds(), sounds + 1);
}

TEST_F(MainSceneTest, GameServiceButtonsAskForSignInFirst) {
    PlayerInfo* p = player(1);
    auto menu = showMenu();
    tap(centre(mainItem(kGameService)));
    seconds(0.6);
    auto panel = menuIn(ui()->mainScreen().gameCenterSlide());
    ASSERT_TRUE(panel);
    struct Case {
        bool signedIn;
        size_t index;
        std::string call;
    } cases[] = {{false, 0, "[\"sendTwoInt\",19,21]"}, {false, 1, "[\"sendTwoInt\",19,22]"},
                 {false, 2, "[\"sendInt\",19]"},       {true, 0, "[\"sendInt\",21]"},
                 {true, 1, "[\"sendInt\",22]"},        {true, 2, "[\"sendInt\",20]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        p->signIn = c.signedIn;
        calls.clear();
        tap(centre(item(panel, c.index)));
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
    }
}

TEST_F(MainSceneTest, BareMenuButtonsDoNothingWhileAPopupIsOpen) {
    player(1);
    auto menu = showMenu();
    tap(centre(mainItem(kShop)));
    ASSERT_EQ(menu->popupState, 1);
    ASSERT_TRUE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Shop)));
    calls.clear();
    int sounds = buttonSounds();

    menu->gameCenterBtn(nullptr);
    menu->optionBtn(nullptr);
    menu->shareBtn(nullptr);
    menu->exitBtn(false);
    menu->cashBtn(-999);
    EXPECT_EQ(menu->popupState, 1);
    EXPECT_FALSE(menu->sidePanelOpen);
    EXPECT_FALSE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Exit)));
    EXPECT_TRUE(calls.empty());
    // Options, exit and gold click even when they are blocked; game service and share stay silent.
    EXPECT_EQ(buttonSounds(), sounds + 3);

    // Packs buy whatever the state; close returns to the bare menu.
    menu->cashBtn(3);
    EXPECT_TRUE(sent("[\"sendTwoInt\",17,3]"));
    menu->cashBtn(999);
    EXPECT_EQ(menu->popupState, 0);
    EXPECT_FALSE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Shop)));
}

TEST_F(MainSceneTest, TheChallengeButtonClicksEvenWhenBlocked) {
    struct Case {
        const char* blocker;
        bool gift;
    } cases[] = {{"shop", false}, {"daily gift", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocker);
        releaseAll();
        PlayerInfo* p = player(1);
        if (c.gift) p->lastContactDay = today() - 1;
        auto menu = showMenu();
        if (!c.gift) tap(centre(mainItem(kShop)));
        ASSERT_EQ(menu->popupState, 1);
        int sounds = buttonSounds();
        auto before = eng::Director::getInstance().getRunningScene();
        tap(centre(mainItem(kChallenge)));
        step(2);
        EXPECT_EQ(buttonSounds(), sounds + 1);
        EXPECT_EQ(GameManager::getInstance()->gameMode, 0);
        EXPECT_EQ(eng::Director::getInstance().getRunningScene(), before);
    }

    // On the bare menu it starts a challenge on one of stages 10 to 30.
    releaseAll();
    player(1);
    showMenu();
    tap(centre(mainItem(kChallenge)));
    EXPECT_EQ(GameManager::getInstance()->gameMode, 11);
    EXPECT_GE(GameManager::getInstance()->stageNumber, 10);
    EXPECT_LE(GameManager::getInstance()->stageNumber, 30);
}

TEST_F(MainSceneTest, TheSocialButtonAlternatesAcrossOpeningsAndVisits) {
    player(1);
    showMenu();
    auto socialPicture = picture(langPicture("main/side/side_option_facebook_"));
    auto videoPicture = picture(langPicture("main/side/side_option_youtube_"));
    ASSERT_NE(socialPicture, videoPicture);
    std::vector<std::shared_ptr<eng::Texture>> seen;
    std::vector<std::string> social;
    for (int visit = 0; visit < 2; ++visit) {
        if (visit == 1) showMenu();
        for (int opening = 0; opening < 2; ++opening) {
            openOptions();
            seen.push_back(textureOf(item(optionMenu(), 3)->getNormalImage()));
            calls.clear();
            tap(centre(item(optionMenu(), 3)));
            social.push_back(calls.empty() ? "" : calls.back());
            back();
            seconds(0.6);
        }
    }
    EXPECT_EQ(ui()->mainScreen().socialCount(), 4);
    EXPECT_EQ(seen,
              (std::vector<std::shared_ptr<eng::Texture>>{socialPicture, videoPicture, socialPicture, videoPicture}));
    EXPECT_EQ(social,
              (std::vector<std::string>{"[\"sendInt\",2]", "[\"sendInt\",1]", "[\"sendInt\",2]", "[\"sendInt\",1]"}));
}

TEST_F(MainSceneTest, TheSignButtonFollowsSignInAnswers) {
    player(1);
    showMenu();
    auto sign = ui()->mainScreen().signButton();
    auto signIn = picture(langPicture("main/side/side_gamecenter_sign_in_"));
    auto signOut = picture(langPicture("main/side/side_gamecenter_sign_out_"));
    EXPECT_EQ(textureOf(sign->getNormalImage()), signIn);
    Adapter::getInstance()->receive(19);
    EXPECT_TRUE(PlayerInfo::getInstance()->signIn);
    EXPECT_EQ(textureOf(sign->getNormalImage()), signOut);
    Adapter::getInstance()->receive(20);
    EXPECT_EQ(textureOf(sign->getNormalImage()), signIn);
    EXPECT_EQ(sign->getSelectedImage()->getColor(), eng::Color3B(127, 127, 127));
}

TEST_F(MainSceneTest, APurchaseRefreshesTheGoldLabels) {
    player(1)->gold = 1000;
    showMenu();
    tap(centre(mainItem(kGold)));
    Adapter::getInstance()->receive(17, 2);
    EXPECT_EQ(ui()->mainScreen().mainGoldLabel()->getString(), "2100");
    EXPECT_EQ(ui()->mainScreen().shopGoldLabel()->getString(), "2100");
}

TEST_F(MainSceneTest, RewardAnswersOpenThePopupWithTheAmount) {
    struct Case {
        const char* answer;
        const char* shown;
        int gold;
    } cases[] = {{"120", "120", 1120}, {"-5", "0", 995}, {"-1", "0", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        releaseAll();
        player(1)->gold = 1000;
        auto menu = showMenu();
        Adapter::getInstance()->receive(5, c.answer);
        EXPECT_TRUE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Reward)));
        EXPECT_EQ(ui()->mainScreen().rewardGoldLabel()->getString(), c.shown);
        EXPECT_EQ(menu->popupState, 2);
        EXPECT_EQ(PlayerInfo::getInstance()->gold, c.gold);
        EXPECT_EQ(ui()->mainScreen().dimmer()->getLocalZOrder(), 7);

        // Over the bare menu its got-it button goes back to the bare menu.
        tap(centre(item(menuIn(ui()->mainScreen().popup(MainMenuScreen::Popup::Reward)), 0)));
        EXPECT_FALSE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Reward)));
        EXPECT_EQ(ui()->mainScreen().dimmer()->getLocalZOrder(), 0);
        EXPECT_EQ(menu->popupState, 0);
    }
}

TEST_F(MainSceneTest, TheRewardedAdButtonWorksOnlyWhenAnAdIsReady) {
    player(1);
    showMenu();
    auto button = mainItem(kRewardAd);
    EXPECT_EQ(button->getColor(), eng::Color3B::GRAY);
    EXPECT_FALSE(button->isEnabled());
    tap(centre(button));
    EXPECT_FALSE(sent("[\"sendInt\",13]"));
    EXPECT_FALSE(logs.has("REWARD ADMOB - MAIN"));
    EXPECT_EQ(buttonSounds(), 0);

    Adapter::getInstance()->receive(15);
    showMenu();
    button = mainItem(kRewardAd);
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);
    tap(centre(button));
    EXPECT_EQ(sentCount("[\"sendInt\",13]"), 1);
    EXPECT_TRUE(logs.has("REWARD ADMOB - MAIN"));
    EXPECT_FALSE(PlayerInfo::getInstance()->rewardAdReady);
    EXPECT_EQ(button->getColor(), eng::Color3B::GRAY);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(MainSceneTest, ThePrivacyButtonShowsOnlyWhenConsentApplies) {
    for (bool consent : {false, true}) {
        SCOPED_TRACE(consent ? "consent applies" : "no consent");
        releaseAll();
        calls.clear();
        auto bridge = recordingBridge(calls);
        bridge->registerMethod("com/quovana/utils/JNIManager", "ump_getConsentOn", "()Z",
                               [consent](const eng::PlatformArgs&) { return eng::PlatformValue{consent}; });
        eng::setPlatformChannel(bridge);
        player(1);
        showMenu();
        ASSERT_EQ(optionMenu()->getChildrenCount(), consent ? 8u : 7u);
        if (consent) {
            openOptions();
            tap(centre(item(optionMenu(), 7)));
            EXPECT_TRUE(sent("[\"ump_showPrivacyOptions\"]"));
        }
    }
}

TEST_F(MainSceneTest, TheConfirmedExitReleasesEverythingAndEnds) {
    player(1);
    auto menu = showMenu();
    tap(centre(mainItem(kExit)));
    ASSERT_TRUE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Exit)));
    ui()->mainScreen().setStageListPosition(eng::Vec2(0, -800));
    auto yes = item(menuIn(ui()->mainScreen().popup(MainMenuScreen::Popup::Exit)), 0);
    tap(centre(yes));
    EXPECT_TRUE(eng::Director::getInstance().isEnding());
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    // The managers were released: fresh ones start from scratch.
    EXPECT_FLOAT_EQ(ui()->mainScreen().stageListPosition().y, 999.0f);
    EXPECT_EQ(GameManager::getInstance()->sceneCode, 0);
    EXPECT_TRUE(logs.has("delete SoundManager..."));
}

TEST_F(MainSceneTest, TheExitPopupsNoButtonGoesBack) {
    player(1);
    auto menu = showMenu();
    tap(centre(mainItem(kExit)));
    tap(centre(item(menuIn(ui()->mainScreen().popup(MainMenuScreen::Popup::Exit)), 2)));
    EXPECT_FALSE(attached(ui()->mainScreen().popup(MainMenuScreen::Popup::Exit)));
    EXPECT_EQ(menu->popupState, 0);
    EXPECT_FALSE(list()->isPaused());
    EXPECT_FALSE(eng::Director::getInstance().isEnding());
    EXPECT_EQ(calls.back(), "[\"sendInt\",11]");
}

}  // namespace
}  // namespace bwtest
