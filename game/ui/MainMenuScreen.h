// The main menu's screen: the stage list, the bars and their buttons, and the menu's popups and side panels.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "game/ui/SceneControls.h"
#include "game/ui/StageButton.h"

namespace eng {
class Label;
class Menu;
class MenuItemSprite;
class Node;
class ScrollView;
class Sprite;
}  // namespace eng

class MainMenuScreen {
public:
    enum class Popup { EveryDay, Shop, Exit, Reward };

    // Builds every node on `scene`; the buttons call `controls`. `exitMessage` is the exit popup's text.
    void build(const std::shared_ptr<eng::Node>& scene, const std::weak_ptr<MainMenuControls>& controls,
               const std::string& exitMessage);
    // Drops the popups and pictures held while detached.
    void release();

    void open(Popup popup);
    void close(Popup popup);
    bool isOpen(Popup popup) const;
    // The reward popup shows the amount (never below 0) and lifts the dimmer above the menu.
    void openReward(int amount);
    void setRewardGold(int amount);
    void openOptionPanel();
    void closeOptionPanel();
    void openGameCenterPanel();
    void closeGameCenterPanel();
    // Clears the dimmer and the options panel's backdrop once the side panels are away.
    void clearDimmer();
    void hideOptionBackdrop();
    void setMenuPaused(bool paused);
    void setListPaused(bool paused);

    // The options panel's social button: its picture follows how often the panel was opened.
    void changeSocialSprite();
    bool socialPageShown() const { return socialCount_ % 2 != 0; }
    int32_t socialCount() const { return socialCount_; }
    void showBgmSwitch(bool on);
    void showEffectSwitch(bool on);
    void showSignButton(bool signIn);
    void showGold(int gold);
    // The reward-ad button, while it is enabled and not greyed out; disabling greys it.
    bool rewardAdOffered() const;
    void disableRewardAd();

    // One row of stage buttons, and the list's place on screen.
    static constexpr float kStageRowHeight = 160.0f;
    static eng::Rect stageListBox();
    // The screen boxes of the stage buttons in view, for the keyboard's arrows.
    std::vector<eng::Rect> shownStageBoxes() const;
    // The stage under a touch (screen coordinates) among the rows in view, or -1.
    int stageAt(eng::Vec2 touch) const;
    // True when a touch lies on the face of stage index `i`, in view or not.
    bool stageHit(int i, eng::Vec2 touch) const;
    void highlightStage(int i, bool pressed);

    // Where the list comes back to when the menu is built again; y 999 means not set.
    eng::Vec2 stageListPosition() const { return listPosition_; }
    void setStageListPosition(eng::Vec2 position) { listPosition_ = position; }
    void setStageListY(float y) { listPosition_.y = y; }
    void storeListPosition();
    // The list position that puts the row of a stage at the bottom of the view (logs "ceil = %d").
    static float stageRowListY(int stage);

    // Read-only handles for checks of the built screen.
    std::shared_ptr<eng::ScrollView> stageList() const { return stageList_.lock(); }
    const std::vector<StageButton>& stageButtons() const { return stageButtons_; }
    std::shared_ptr<eng::Menu> mainMenu() const { return mainMenu_.lock(); }
    std::shared_ptr<eng::Sprite> dimmer() const { return dimmer_.lock(); }
    std::shared_ptr<eng::Label> mainGoldLabel() const { return mainGoldLabel_.lock(); }
    std::shared_ptr<eng::Label> shopGoldLabel() const { return shopGoldLabel_.lock(); }
    std::shared_ptr<eng::Label> rewardGoldLabel() const { return rewardGoldLabel_.lock(); }
    const std::shared_ptr<eng::Node>& popup(Popup popup) const;
    std::shared_ptr<eng::Sprite> optionSlide() const { return optionSlide_.lock(); }
    std::shared_ptr<eng::Sprite> gameCenterSlide() const { return gameCenterSlide_.lock(); }
    std::shared_ptr<eng::MenuItemSprite> signButton() const { return signButton_.lock(); }
    const std::shared_ptr<eng::Sprite>& bgmPicture(bool on) const { return on ? bgmOnImage_ : bgmOffImage_; }
    const std::shared_ptr<eng::Sprite>& effectPicture(bool on) const { return on ? effectOnImage_ : effectOffImage_; }

private:
    void createEveryDayPopUp();
    void createShopPopUp();
    void createExitPopUp(const std::string& message);
    void createOptionPopUp();
    void createGameCenterPopUp();
    void createRewardPopUp();

    std::weak_ptr<eng::Node> scene_;
    std::weak_ptr<MainMenuControls> controls_;
    std::weak_ptr<eng::ScrollView> stageList_;
    std::vector<StageButton> stageButtons_;
    std::weak_ptr<eng::Menu> mainMenu_;
    std::weak_ptr<eng::Sprite> dimmer_;
    std::weak_ptr<eng::Label> mainGoldLabel_;
    std::weak_ptr<eng::Label> shopGoldLabel_;
    std::weak_ptr<eng::Label> rewardGoldLabel_;
    std::weak_ptr<eng::MenuItemSprite> rewardAdButton_;
    // Held while detached; attached to the main menu only while open.
    std::shared_ptr<eng::Node> everyDayPopUp_;
    std::shared_ptr<eng::Node> shopPopUp_;
    std::shared_ptr<eng::Node> exitPopUp_;
    std::shared_ptr<eng::Node> rewardPopUp_;
    std::weak_ptr<eng::Sprite> optionRoot_;
    std::weak_ptr<eng::Sprite> optionSlide_;
    std::weak_ptr<eng::MenuItemSprite> bgmButton_;
    std::weak_ptr<eng::MenuItemSprite> effectButton_;
    std::weak_ptr<eng::MenuItemSprite> socialButton_;
    std::weak_ptr<eng::Sprite> gameCenterRoot_;
    std::weak_ptr<eng::Sprite> gameCenterSlide_;
    std::weak_ptr<eng::MenuItemSprite> signButton_;
    // Pictures swapped into the options panel's toggles.
    std::shared_ptr<eng::Sprite> bgmOnImage_;
    std::shared_ptr<eng::Sprite> bgmOffImage_;
    std::shared_ptr<eng::Sprite> effectOnImage_;
    std::shared_ptr<eng::Sprite> effectOffImage_;
    std::shared_ptr<eng::Sprite> videoSiteImage_;
    std::shared_ptr<eng::Sprite> socialPageImage_;
    // Times the options panel was opened; its parity picks the social button. Survives rebuilds.
    int32_t socialCount_ = 0;
    eng::Vec2 listPosition_{0.0f, 999.0f};
};
