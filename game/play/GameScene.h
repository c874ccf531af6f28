// The play scene: one board after another in stage or challenge mode, the stroke, hints, menus and keys.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "game/board/BoardView.h"
#include "game/board/GameManager.h"
#include "game/board/Line.h"
#include "game/board/Pin.h"
#include "game/puzzle/board.h"
#include "game/puzzle/round.h"
#include "game/ui/SceneControls.h"

class GameScene : public eng::Layer, public InGameControls {
public:
    static constexpr int kNone = puzzle::kNone;
    using enum GameManager::GameMode;

    // Whether the board takes touches: in play, stopped (paused, cleared or over), or stopped with a
    // popup on top of that (shop, retry, exit, tutorial).
    enum PlayState : int32_t { kPlaying = 0, kStopped = 1, kPopupOpen = 2 };

    // Scene codes and popup situations the scene answers the back key by.
    enum PopupState : int {
        kPopupNone = 0,
        kPopupPaused = 1,
        kPopupGoOn = 2,
        kPopupResult = 3,
        kPopupRetry = 4,
        kPopupExit = 5,
        kPopupCleared = 6,
        kPopupReview = 8,
        kPopupTutorial = 9,
    };
    enum AfterAd : int { kAfterNextStage = 0, kAfterRetry = 1, kAfterMenu = 2 };

    static std::shared_ptr<eng::Scene> createScene();
    static std::shared_ptr<GameScene> create();
    GameScene();
    ~GameScene() override;

    void onEnter() override;
    void onExit() override;
    // Opens the pause popup when the board is in play (also asked by the platform side).
    void pause() override;
    // Closes the pause popup and goes on playing.
    void resume() override;

    bool onTouchBegan(eng::Touch& touch);
    void onTouchMoved(eng::Touch& touch);
    void onTouchEnded(eng::Touch& touch);
    void onTouchCancelled(eng::Touch& touch);
    void onKeyPressed(eng::KeyCode key);
    void onKeyReleased(eng::KeyCode key);

    // Board set-up and drawing.
    void setStageInfo(int stage, int round);
    void drawMap();
    void changeLayer();
    void removeMap();
    void resetPointer();

    // The stroke.
    int getLineIndex(int from, int to);
    void checkAddLine(int pin);
    bool touchMovedCheckPin(eng::Vec2 point);
    bool touchMovedCheckLine(eng::Vec2 point);
    void changePinColor();
    bool isStageClear();

    // Rounds and stages.
    void mapClear();
    void endRound(float dt);
    void roundWaitTime(float dt);
    void nextRound();
    void nextStage();
    void nextStageBtn(eng::Node* sender) override;

    // Hint, undo and reset.
    void hintBtn(eng::Node* sender) override;
    void hintAction(float dt);
    void undoBtn(eng::Node* sender) override;
    void resetBtn(eng::Node* sender) override;
    void resetLinesMoveingCount();
    void removeLineStack();

    // Challenge mode.
    void miniGameModeTimer(float dt);
    void miniEnd();
    void goOnMiniBtn(eng::Node* sender, bool continueRun) override;

    // Menus, popups and their buttons.
    void pauseBtn(eng::Node* sender) override;
    void resumeBtn(eng::Node* sender) override;
    void retryPopUpBtn(eng::Node* sender) override;
    void closeRetryPopUpBtn(eng::Node* sender) override;
    void mainPopUpBtn(eng::Node* sender) override;
    void closeMainPopUpBtn(eng::Node* sender) override;
    void retryBtn(eng::Node* sender) override;
    void menuBtn(eng::Node* sender) override;
    void bgmBtn(eng::Node* sender) override;
    void effectBtn(eng::Node* sender) override;
    void shareBtn(eng::Node* sender) override;
    void rewardBtn(eng::Node* sender) override;
    void cashBtn(eng::Node* sender, int type) override;
    void gotoReviewBtn(eng::Node* sender) override;
    void closeReviewPopUpBtn(eng::Node* sender) override;
    void tutorialBtn(eng::Node* sender) override;
    void gbBtn(eng::Node* sender) override;
    void pauseGame();
    void resumeGame();
    void retry();
    void menu();
    void adMobWaitTime(float dt);

    // The head of the stroke: the last pin reached, else the chosen start pin, else -999.
    int head() const { return currentPin != kNone ? currentPin : strokeStartPin; }
    // The listener node that carries the scene's touch and key listeners (they must keep working
    // while the scene's own schedules are paused).
    const std::shared_ptr<eng::Node>& getInputNode() const { return inputNode; }

    int32_t playState = kPlaying;
    int32_t stageNumber = kNone;
    int32_t maxRound = kNone;
    std::shared_ptr<puzzle::PinPairTable> mapArray;
    float roundEndDelay = 0.0f;
    // Draws the round; the scene's pins and lines are the view's.
    BoardView board;
    std::deque<Pin>& pins = board.pins;
    int32_t pinCount = kNone;
    int32_t strokeStartPin = kNone;
    int32_t currentPin = kNone;
    int32_t hintStartPin = kNone;
    std::deque<Line>& lines = board.lines;
    int32_t lineCount = kNone;
    Line guideLine;
    bool hintActive = false;
    std::vector<int32_t> answer;
    int32_t hintCount = 0;
    int32_t hintShowCount = 0;
    int32_t hintRevealed = 0;
    int32_t hintLocked = 0;
    bool touching = false;
    // The dead-end cue is showing, on this pin.
    bool deadEndCue = false;
    int deadEndPin = kNone;
    std::shared_ptr<eng::Sprite> movingRect;
    int32_t miniTime = 0;
    int32_t miniScore = 0;
    int32_t miniGold = 0;
    int32_t goOnCount = 0;
    std::deque<std::pair<float, float>> lineStack;
    // The stroke and the hint walk on the current board. The stroke's fields above (start and
    // current pin, the line stack, the lines' pass counts, the hint counters but hintCount) only
    // show it: sync() writes them.
    puzzle::Round round;
    int32_t afterAdAction = kNone;
    bool inPlay = false;
    int32_t popupState = kPopupNone;

private:
    bool init();
    std::shared_ptr<GameScene> self();
    bool isPin(int pin) const { return pin >= 0 && pin < static_cast<int>(pins.size()); }
    // One pass from the head to `pin` by the round's rules, shown and heard; false when the rules
    // refuse it (nothing changes).
    bool passTo(int pin);
    void hideGuideLine();
    void stopTouching();
    void hideAllPinSelections();
    void placeHintIcon();
    // Moves the pass-count icons the map file puts hard against other lines' pins.
    void clearIconsOfPins(const std::vector<puzzle::LineRecord>& records);
    void showHintPrice();
    // Pauses or resumes the arrows, the scene's own schedules and the hint icon.
    void freezeBoard();
    void thawBoard();
    // Writes the round into what the scene shows (the stroke's fields, the hint counters) and has
    // the board view draw it: pass counts, line order, the head pin's selection.
    void sync();
    // A head pin with no line left to pass on an unfinished board: undo and reset pulse and the
    // head shakes, until the stroke changes. Drawing only.
    void updateDeadEndCue();
    void stopDeadEndCue();
    void startArrows();
    // Leaving for the main menu (the stage list remembers where this stage sits).
    void gotoMainMenu();
    void setStageListPosition();
    void afterReviewOrAd();
    // The review prompt or an interstitial before `action`; false when neither came.
    bool reviewOrAdGate(int action, bool allowReview);
    void giveUpRun(bool withClickAndMessages);
    void closeShopOverBoard();
    void closeShopOverPopup();

    std::shared_ptr<eng::Node> inputNode;
    std::shared_ptr<eng::TouchListener> touchListener;
    std::shared_ptr<eng::KeyListener> keyListener;
};
