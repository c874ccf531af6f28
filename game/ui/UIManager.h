// The interface manager: texts, registered scenes and the nodes it builds for each screen.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "game/puzzle/board.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MapToolModes.h"
#include "game/ui/SceneControls.h"
#include "game/ui/StageButton.h"

namespace eng {
class Label;
class Menu;
class MenuItemLabel;
class MenuItemSprite;
class Node;
class ScrollView;
class Sprite;
}  // namespace eng

class UIManager {
public:
    static constexpr int kTextCount = 10;
    // Index of the not-enough-gold message in the text table.
    static constexpr int kTextNotEnoughGold = 6;
    // The shop buttons' values for cashBtn: open and close (0 to 5 buy a pack).
    static constexpr int kShopOpen = puzzle::kNone;
    static constexpr int kShopClose = 999;

    static UIManager* getInstance();
    static void releaseInstance();

    // Registered scenes (not owned; a scene that is gone reads as not registered), set through
    // flow::enter. Each scene is kept as the node the builders add to and as the controls its buttons call.
    template <class Scene>
    void setMainScene(const std::shared_ptr<Scene>& scene) {
        mainNode = scene;
        mainControls = scene;
    }
    template <class Scene>
    void setInGameScene(const std::shared_ptr<Scene>& scene) {
        gameNode = scene;
        gameControls = scene;
    }
    template <class Scene>
    void setMapToolScene(const std::shared_ptr<Scene>& scene) {
        mapToolNode = scene;
        mapToolControls = scene;
    }
    bool hasMainScene() const { return !mainNode.expired(); }
    bool hasInGameScene() const { return !gameNode.expired(); }

    // Texts (the language file's first ten non-empty lines).
    void getTex();
    const std::string& getText(int index) const;

    // Main menu: the stage list, the bars and their buttons, and the popups of the menu.
    // The open/close operations do nothing unless the main menu is registered and on screen.
    void mainUIinit();
    void mainReleaseUI();
    void openMainEveryDayPopUp();
    void closeMainEveryDayPopUp();
    void openMainShopPopUp();
    void closeMainShopPopUp();
    void openMainExitPopUp();
    void closeMainExitPopUp();
    void openMainOptionPopUp();
    void closeMainOptionPopUp();
    void openMainGameCenterPopUp();
    void closeMainGameCenterPopUp();
    void changeSocialSprite();
    // Named after the state being left: onMainBgm shows the music-off pictures.
    void onMainBgm();
    void offMainBgm();
    void onMainEffect();
    void offMainEffect();
    void inMainSign();
    void outMainSign();
    void changeMainGoldLabel();
    void openMainRewardPopUp(int amount);
    void setRewardGold(int amount);
    void closeMainRewardPopUp();
    // The registered scenes as their own type (null when gone or of another type).
    template <class Scene>
    std::shared_ptr<Scene> getMainScene() const {
        return std::dynamic_pointer_cast<Scene>(mainNode.lock());
    }
    // True while the main menu is registered and is the scene on screen.
    bool mainOnScreen() const;

    // What the main scene asks of its screen. The stage list's buttons by index (stage - 1): the
    // one shown in the list's view under a touch (kNone for none), whether a touch is on one, and
    // its pressed look.
    bool hasStageList() const { return !stageList.expired(); }
    int stageAt(eng::Vec2 touch) const;
    bool isOnStage(int index, eng::Vec2 touch) const;
    void highlightStage(int index, bool pressed);
    // The list comes back where it stands now.
    void storeStageListPosition();
    // The menu buttons and the stage list stop or go on taking touches.
    void holdMainMenu(bool held);
    void holdStageList(bool held);
    void hideMainDimmer();
    void hideMainOptionPanel();
    bool isMainRewardPopUpOpen() const;
    // The rewarded-advertisement button: lit while an advertisement is ready; used up once pressed.
    bool isMainRewardAdBtnOn() const;
    void useMainRewardAdBtn();
    // Odd while the options panel offers the social page, even for the video channel.
    int32_t getSocialCount() const { return socialCount; }

    std::weak_ptr<eng::ScrollView> stageList;
    std::vector<StageButton> stageButtons;
    std::weak_ptr<eng::Menu> mainMenu;
    std::weak_ptr<eng::Sprite> dimmer;
    std::weak_ptr<eng::Label> mainGoldLabel;
    std::weak_ptr<eng::Label> shopGoldLabel;
    std::weak_ptr<eng::Label> rewardGoldLabel;
    std::weak_ptr<eng::MenuItemSprite> rewardAdButton;
    // Held while detached; attached to the main menu only while open.
    std::shared_ptr<eng::Node> everyDayPopUp;
    std::shared_ptr<eng::Node> shopPopUp;
    std::shared_ptr<eng::Node> exitPopUp;
    std::shared_ptr<eng::Node> rewardPopUp;
    std::weak_ptr<eng::Sprite> optionRoot;
    std::weak_ptr<eng::Sprite> optionSlide;
    std::weak_ptr<eng::MenuItemSprite> bgmButton;
    std::weak_ptr<eng::MenuItemSprite> effectButton;
    std::weak_ptr<eng::MenuItemSprite> socialButton;
    std::weak_ptr<eng::Sprite> gameCenterRoot;
    std::weak_ptr<eng::Sprite> gameCenterSlide;
    std::weak_ptr<eng::MenuItemSprite> signButton;
    // Pictures swapped into the options panel's toggles.
    std::shared_ptr<eng::Sprite> bgmOnImage;
    std::shared_ptr<eng::Sprite> bgmOffImage;
    std::shared_ptr<eng::Sprite> effectOnImage;
    std::shared_ptr<eng::Sprite> effectOffImage;
    std::shared_ptr<eng::Sprite> videoSiteImage;
    std::shared_ptr<eng::Sprite> socialPageImage;
    // Times the options panel was opened; its parity picks the social button. Survives rebuilds.
    int32_t socialCount = 0;

    // Play screen: heads-up display, number rows and in-game popups. The open and close operations
    // do nothing unless the play scene is registered and on screen.
    void inGameUIinit();
    void inGameReleaseUI();
    void endStageEffectOn();
    void endStageEffectOff();
    void inGameRewardBtnOff();
    void inGameRewardBtnOn();
    void onHintIcon();
    void offHintIcon();
    void actionHintIcon(eng::Vec2 point);
    // The play screen's hint icon put on a point, its actions stopped, or held with the board.
    void placeHintIcon(eng::Vec2 point);
    void stopHintIcon();
    void holdHintIcon(bool held);
    // Whether the result popup's reward button is lit (an advertisement is ready).
    bool isInGameRewardBtnOn() const;
    // The challenge clock's bar, `width` of its full 490 units.
    void setTimerBar(float width);
    // The result or go-on popup's buttons stop or go on taking touches.
    void holdResultMenu(bool held);
    void holdGoOnMenu(bool held);
    // A faint trail on a line the hint walks; it fades when the hint icon is put away.
    void addHintTrail(eng::Vec2 from, eng::Vec2 to);
    void fadeHintTrail();
    // The stroke is stuck: undo and reset pulse until the cue is stopped.
    void startDeadEndCue();
    void stopDeadEndCue();
    std::string selectImageFont(int family, char c) const;
    void setStage(int stage);
    void setRound(int round, int roundCount);
    void setScore(int score);
    void setBestScore(int score);
    void setInGameHintGold(int price);
    void setResult(int stage);
    void setResult(int score, int gold, bool isBest);
    void setResultGoOnGold(int price);
    void resetAllTexts();
    void changeInGameGoldLabel();
    void onInGamePopUpBG(bool dim);
    void offInGamePopUpBG();
    void openInGamePausePopUp();
    void closeInGamePausePopUp();
    void openInGameGoOnPopUp();
    void closeInGameGoOnPopUp();
    void openInGameResultPopUp();
    void closeInGameResultPopUp();
    void openInGameExitPopUp();
    void closeInGameExitPopUp();
    void openInGameRetryPopUp();
    void closeInGameRetryPopUp();
    void openInGameReviewPopUp();
    void closeInGameReviewPopUp();
    void openInGameShopPopUp();
    void closeInGameShopPopUp();
    void openTutorialPopUp(int step);
    void closeTutorialPopUp();
    void openNextRound();
    void closeNextRound();
    // Named after the state being left: onInGameBgm shows the music-off pictures.
    void onInGameBgm();
    void offInGameBgm();
    void onInGameEffect();
    void offInGameEffect();
    template <class Scene>
    std::shared_ptr<Scene> getInGameScene() const {
        return std::dynamic_pointer_cast<Scene>(gameNode.lock());
    }

    // Where the main menu's stage list comes back to; y 999 means not set.
    eng::Vec2 stageListPosition{0.0f, 999.0f};
    // The list position that puts the row of a stage at the bottom of the view (logs "ceil = %d").
    static float stageRowListY(int stage);
    // The stage list comes back with this stage's row at the bottom of the view.
    void rememberStageRow(int stage);
    InGameUI inGame;

    // Editor screen: buttons, number fields, counters, the answer preview's icon and two result popups.
    void mapToolUIInit();
    void mapToolReleaseUI();
    void openMapToolSavePopUp();
    void closeMapToolSavePopUp();
    void openMapToolRandPopUp();
    void closeMapToolRandPopUp();
    // Gray mode buttons, the chosen one green (red for the delete mode).
    void lineCreateBtnChange(int mode);
    // Black number fields, the one being edited green (none for 6 and other values).
    void onMapToolNumberInsert(int field);
    // The text item of number field 0..5; null for other values.
    std::shared_ptr<eng::MenuItemLabel> getNumberInsertStr(int field) const;
    // Shows a text in a number field, keeping its touch area on the text.
    void setNumberInsertStr(int field, const std::string& text);
    // Green once the board is stored with an answer, red otherwise.
    void setMapToolAnswerBtn(bool saved);
    void setMapToolPinLineStr(const std::string& pinText, const std::string& lineText);
    void setMapToolSavePopUpText(const std::string& title, const std::string& message);
    void setMapToolRandPopUpText(const std::string& title, const std::string& message);
    // Shows or hides "checking" in the gauge bar while a path check runs.
    void setMapToolChecking(bool on);
    // The editor's board area: where pins may be placed, and how strongly it is drawn.
    eng::Rect mapToolBoardBox() const;
    void setMapToolBoardOpacity(int opacity);
    // The editor's answer preview icon put on a point.
    void placeMapToolHintIcon(eng::Vec2 point);
    template <class Scene>
    std::shared_ptr<Scene> getMapTool() const {
        return std::dynamic_pointer_cast<Scene>(mapToolNode.lock());
    }

    static constexpr int kMapToolModeCount = MapToolModes::kModeCount;
    static constexpr int kMapToolFieldCount = MapToolModes::kFieldCount;
    std::weak_ptr<eng::Sprite> mapToolBoardArea;
    std::weak_ptr<eng::Menu> mapToolMenu;
    std::weak_ptr<eng::Label> mapToolPinLabel;
    std::weak_ptr<eng::Label> mapToolLineLabel;
    std::array<std::weak_ptr<eng::MenuItemLabel>, kMapToolModeCount> mapToolModeBtns;
    std::array<std::weak_ptr<eng::MenuItemLabel>, kMapToolFieldCount> mapToolNumberItems;
    std::weak_ptr<eng::MenuItemLabel> mapToolAnswerBtn;
    std::weak_ptr<eng::Sprite> mapToolHintIcon;
    std::weak_ptr<eng::Label> mapToolCheckLabel;
    // Held while detached; attached to the editor only while open.
    std::shared_ptr<eng::Node> mapToolSavePopUp;
    std::shared_ptr<eng::Node> mapToolRandPopUp;
    std::weak_ptr<eng::Label> mapToolSaveTitle;
    std::weak_ptr<eng::Label> mapToolSaveMessage;
    std::weak_ptr<eng::Label> mapToolRandTitle;
    std::weak_ptr<eng::Label> mapToolRandMessage;

    std::array<std::string, kTextCount> texts;

private:
    UIManager() = default;

    // Main menu builders.
    void createMainEveryDayPopUp();
    void createMainShopPopUp();
    void createMainExitPopUp();
    void createMainOptionPopUp();
    void createMainGameCenterPopUp();
    void createMainRewardPopUp();

    // Play screen builders.
    void createInGamePausePopUp();
    void createInGameGoonPopUp();
    void createInGameResultPopUp();
    void createInGameExitPopUp();
    void createInGameRetryPopUp();
    void createInGmaeReviewPopUp();
    void createInGameShopPopUp();
    void createTutorialPopUp();
    // Dims the board and locks the heads-up buttons, or the reverse.
    void inGameDim();
    void inGameUndim();
    // Opens a popup root on the play scene at z; closes it again.
    bool openInGameRoot(const std::shared_ptr<eng::Node>& root, int z, bool dim);
    bool closeInGameRoot(const std::shared_ptr<eng::Node>& root, bool undim);

    // The play scene's mode, kNone while none is registered.
    int32_t inGameMode() const;

    std::weak_ptr<eng::Node> mainNode;
    std::weak_ptr<MainMenuControls> mainControls;
    std::weak_ptr<eng::Node> gameNode;
    std::weak_ptr<InGameControls> gameControls;
    std::weak_ptr<eng::Node> mapToolNode;
    std::weak_ptr<MapToolControls> mapToolControls;
};
