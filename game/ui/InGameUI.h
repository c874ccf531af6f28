// Handles of the play screen's nodes kept by the interface manager: heads-up display, popups, numbers.
#pragma once
#include <memory>
#include <vector>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "game/ui/NumberDisplay.h"

// The scene graph owns every node; these handles only find them again. The popup roots and the four
// sound-switch pictures are the exception: they are detached between uses, so they are held here
// until the next play screen is built.
struct InGameUI {
    InGameUI();

    // Heads-up display.
    std::weak_ptr<eng::Menu> hudMenu;
    std::weak_ptr<eng::MenuItemSprite> undoBtn;
    std::weak_ptr<eng::MenuItemSprite> resetBtn;
    std::weak_ptr<eng::Menu> dimmer;
    std::weak_ptr<eng::Sprite> hintIcon;
    // The strips the walking hint leaves on the lines it has walked, until it stops.
    std::vector<std::weak_ptr<eng::Sprite>> hintTrail;
    std::weak_ptr<eng::Sprite> timerBar;
    std::weak_ptr<eng::Sprite> stageCaption;
    std::weak_ptr<eng::Sprite> roundCaption;
    std::weak_ptr<eng::SkeletonAnimation> endStageEffect;

    // Popup roots, held while detached.
    std::shared_ptr<eng::Node> pausePopUp;
    std::shared_ptr<eng::Node> goOnPopUp;
    std::shared_ptr<eng::Node> resultPopUp;
    std::shared_ptr<eng::Node> exitPopUp;
    std::shared_ptr<eng::Node> retryPopUp;
    std::shared_ptr<eng::Node> reviewPopUp;
    std::shared_ptr<eng::Node> shopPopUp;
    std::shared_ptr<eng::SkeletonAnimation> tutorialPopUp;
    std::weak_ptr<eng::SkeletonAnimation> nextRoundBanner;
    std::weak_ptr<eng::Node> nextRoundMark;

    // Pause popup switches and the pictures they swap between.
    std::weak_ptr<eng::MenuItemSprite> bgmBtn;
    std::weak_ptr<eng::MenuItemSprite> effectBtn;
    std::shared_ptr<eng::Sprite> bgmOnPicture;
    std::shared_ptr<eng::Sprite> bgmOffPicture;
    std::shared_ptr<eng::Sprite> effectOnPicture;
    std::shared_ptr<eng::Sprite> effectOffPicture;

    // Button menus the play scene pauses while the shop lies over them.
    std::weak_ptr<eng::Menu> pauseMenu;
    std::weak_ptr<eng::Menu> goOnMenu;
    // The go-on card, which its parts and the price are placed on.
    std::weak_ptr<eng::Node> goOnBoard;
    std::weak_ptr<eng::Menu> resultMenu;
    std::weak_ptr<eng::Menu> shopMenu;

    // Result popup pieces.
    std::weak_ptr<eng::Sprite> resultCaption;
    std::weak_ptr<eng::MenuItemSprite> rewardBtn;
    std::weak_ptr<eng::SkeletonAnimation> rewardGlow;
    std::weak_ptr<eng::MenuItemSprite> nextBtn;
    std::weak_ptr<eng::SkeletonAnimation> nextBtnAnimation;
    std::weak_ptr<eng::SkeletonAnimation> clearAnimation;
    int resultMode = 0;  // the game mode the result popup was laid out for

    std::weak_ptr<eng::Label> tutorialLabel;

    // Gold labels of the go-on, result and shop popups.
    std::weak_ptr<eng::Label> goOnGoldLabel;
    std::weak_ptr<eng::Label> resultGoldLabel;
    std::weak_ptr<eng::Label> shopGoldLabel;

    // Number rows on the play layer.
    NumberDisplay stageNumber;
    NumberDisplay roundNumber;
    NumberDisplay score;
    NumberDisplay bestScore;
    NumberDisplay hintGold;
    // Number rows on popup boards.
    NumberDisplay resultStage;
    NumberDisplay resultScore;
    NumberDisplay resultGold;
    NumberDisplay goOnGold;
};
