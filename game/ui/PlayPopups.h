// The play screen's popups: pause, go-on, result, exit, retry, review, shop and tutorial, with their
// menus, switches, gold labels and number rows.
#pragma once
#include <memory>
#include <span>
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "game/ui/NumberDisplay.h"
#include "game/ui/SceneControls.h"

// The popup roots and the four sound-switch pictures are held while detached, until the next play
// screen is built; every other node is the scene graph's and only found again here.
class PlayPopups {
public:
    enum class Popup { Pause, GoOn, Result, Exit, Retry, Review, Shop, Tutorial };

    PlayPopups();

    // Builds every popup, held off screen; the result popup is laid out for a stage or a challenge.
    // The exit, retry and review questions take their words from texts 1 to 5.
    void build(const std::weak_ptr<InGameControls>& controls, bool stageMode, std::span<const std::string> texts);

    // Drops the popups and pictures held while detached.
    void release();
    // The pause popup's sound switches show the state the sound is in.
    void showBgmSwitch(bool on);
    void showEffectSwitch(bool on);
    // The result popup's rows: a stage's number, or a challenge's score and gold (and "best").
    void showStageResult(int stage);
    void showChallengeResult(int score, int gold, bool isBest);
    // A cleared stage's result: the next button's and the clear mark's animations.
    void startClearAnimations();
    void stopClearAnimations();
    void setTutorialText(const std::string& text);
    // Holds or frees the buttons of the result or go-on popup while another popup lies over it.
    void holdMenu(Popup popup, bool held);
    // The result popup's reward-ad button, while it is not greyed out.
    bool rewardOffered() const;
    // Lights or greys the reward-ad button and its glow.
    void offerReward(bool offered);
    void setGoOnGold(int price);
    // The gold labels of the go-on, result and shop popups.
    void showGold(int gold);

    // Read-only handles for checks of the built screen.
    std::shared_ptr<eng::MenuItemSprite> bgmBtn() const { return bgmBtn_.lock(); }
    std::shared_ptr<eng::MenuItemSprite> effectBtn() const { return effectBtn_.lock(); }
    std::shared_ptr<eng::Menu> pauseMenu() const { return pauseMenu_.lock(); }
    std::shared_ptr<eng::Menu> goOnMenu() const { return goOnMenu_.lock(); }
    std::shared_ptr<eng::Node> goOnBoard() const { return goOnBoard_.lock(); }
    std::shared_ptr<eng::Menu> resultMenu() const { return resultMenu_.lock(); }
    std::shared_ptr<eng::Menu> shopMenu() const { return shopMenu_.lock(); }
    std::shared_ptr<eng::Sprite> resultCaption() const { return resultCaption_.lock(); }
    std::shared_ptr<eng::MenuItemSprite> rewardBtn() const { return rewardBtn_.lock(); }
    std::shared_ptr<eng::SkeletonAnimation> rewardGlow() const { return rewardGlow_.lock(); }
    std::shared_ptr<eng::MenuItemSprite> nextBtn() const { return nextBtn_.lock(); }
    std::shared_ptr<eng::SkeletonAnimation> nextBtnAnimation() const { return nextBtnAnimation_.lock(); }
    std::shared_ptr<eng::SkeletonAnimation> clearAnimation() const { return clearAnimation_.lock(); }
    std::shared_ptr<eng::Label> tutorialLabel() const { return tutorialLabel_.lock(); }
    std::shared_ptr<eng::Label> goOnGoldLabel() const { return goOnGoldLabel_.lock(); }
    std::shared_ptr<eng::Label> resultGoldLabel() const { return resultGoldLabel_.lock(); }
    std::shared_ptr<eng::Label> shopGoldLabel() const { return shopGoldLabel_.lock(); }
    const std::shared_ptr<eng::Node>& pausePopUp() const { return pausePopUp_; }
    const std::shared_ptr<eng::Node>& goOnPopUp() const { return goOnPopUp_; }
    const std::shared_ptr<eng::Node>& resultPopUp() const { return resultPopUp_; }
    const std::shared_ptr<eng::Node>& exitPopUp() const { return exitPopUp_; }
    const std::shared_ptr<eng::Node>& retryPopUp() const { return retryPopUp_; }
    const std::shared_ptr<eng::Node>& reviewPopUp() const { return reviewPopUp_; }
    const std::shared_ptr<eng::Node>& shopPopUp() const { return shopPopUp_; }
    const std::shared_ptr<eng::SkeletonAnimation>& tutorialPopUp() const { return tutorialPopUp_; }
    const std::shared_ptr<eng::Sprite>& bgmOnPicture() const { return bgmOnPicture_; }
    const std::shared_ptr<eng::Sprite>& bgmOffPicture() const { return bgmOffPicture_; }
    const std::shared_ptr<eng::Sprite>& effectOnPicture() const { return effectOnPicture_; }
    const std::shared_ptr<eng::Sprite>& effectOffPicture() const { return effectOffPicture_; }
    const NumberDisplay& resultStage() const { return resultStage_; }
    const NumberDisplay& resultScore() const { return resultScore_; }
    const NumberDisplay& resultGold() const { return resultGold_; }
    const NumberDisplay& goOnGold() const { return goOnGold_; }
    int resultMode() const { return resultMode_; }

private:
    void createPause(const std::weak_ptr<InGameControls>& weak);
    void createGoOn(const std::weak_ptr<InGameControls>& weak);
    void createResult(const std::weak_ptr<InGameControls>& weak, bool stageMode);
    void createExit(const std::weak_ptr<InGameControls>& weak, const std::string& question);
    void createRetry(const std::weak_ptr<InGameControls>& weak, const std::string& question);
    void createReview(const std::weak_ptr<InGameControls>& weak, const std::string& title, const std::string& message);
    void createShop(const std::weak_ptr<InGameControls>& weak);
    void createTutorial(const std::weak_ptr<InGameControls>& weak);

    std::weak_ptr<eng::MenuItemSprite> bgmBtn_;
    std::weak_ptr<eng::MenuItemSprite> effectBtn_;
    std::weak_ptr<eng::Menu> pauseMenu_;
    std::weak_ptr<eng::Menu> goOnMenu_;
    std::weak_ptr<eng::Node> goOnBoard_;
    std::weak_ptr<eng::Menu> resultMenu_;
    std::weak_ptr<eng::Menu> shopMenu_;
    std::weak_ptr<eng::Sprite> resultCaption_;
    std::weak_ptr<eng::MenuItemSprite> rewardBtn_;
    std::weak_ptr<eng::SkeletonAnimation> rewardGlow_;
    std::weak_ptr<eng::MenuItemSprite> nextBtn_;
    std::weak_ptr<eng::SkeletonAnimation> nextBtnAnimation_;
    std::weak_ptr<eng::SkeletonAnimation> clearAnimation_;
    std::weak_ptr<eng::Label> tutorialLabel_;
    std::weak_ptr<eng::Label> goOnGoldLabel_;
    std::weak_ptr<eng::Label> resultGoldLabel_;
    std::weak_ptr<eng::Label> shopGoldLabel_;
    std::shared_ptr<eng::Node> pausePopUp_;
    std::shared_ptr<eng::Node> goOnPopUp_;
    std::shared_ptr<eng::Node> resultPopUp_;
    std::shared_ptr<eng::Node> exitPopUp_;
    std::shared_ptr<eng::Node> retryPopUp_;
    std::shared_ptr<eng::Node> reviewPopUp_;
    std::shared_ptr<eng::Node> shopPopUp_;
    std::shared_ptr<eng::SkeletonAnimation> tutorialPopUp_;
    std::shared_ptr<eng::Sprite> bgmOnPicture_;
    std::shared_ptr<eng::Sprite> bgmOffPicture_;
    std::shared_ptr<eng::Sprite> effectOnPicture_;
    std::shared_ptr<eng::Sprite> effectOffPicture_;
    NumberDisplay resultStage_;
    NumberDisplay resultScore_;
    NumberDisplay resultGold_;
    NumberDisplay goOnGold_;
    int resultMode_ = 0;  // the game mode the result popup was laid out for
};
