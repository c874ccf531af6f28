// The play screen's heads-up display: its buttons, dimmer, hint icon and trail, clock bar, captions,
// round banner, celebration effect and the number rows on the play layer.
#pragma once
#include <memory>
#include <vector>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "game/ui/NumberDisplay.h"
#include "game/ui/SceneControls.h"

// The scene graph owns every node; these handles only find them again.
class PlayHud {
public:
    PlayHud();

    // Builds the display on `scene`, for a stage or for a challenge; the buttons call `controls`.
    void build(const std::shared_ptr<eng::Node>& scene, const std::weak_ptr<InGameControls>& controls, bool challenge);

    // The dimmer over the board; while it is up, the display's buttons are locked. A popup that
    // leaves the board bright locks them all the same.
    void dim();
    void undim();
    void lockForPopup(bool dimIt);
    // The round banner with the coming round's number on it, over the popups; taken away early on request.
    void showNextRound(eng::Node& scene, int nextRound);
    void hideNextRound();
    // The stage-clear effect, laid on `scene` when one is given.
    void celebrate(eng::Node* scene);
    void endCelebration(eng::Node* scene);
    // Another screen (the editor) lends its icon to the hint operations.
    void useHintIcon(const std::shared_ptr<eng::Sprite>& icon);
    // The hint icon follows the board: it pauses, resumes and stops with it.
    void pauseHintIcon();
    void resumeHintIcon();
    void stopHintIcon();
    void placeHintIcon(eng::Vec2 point);
    // The challenge clock's bar, cut to `width`.
    void setTimerBar(float width, float height);
    // The icon breathes while shown; hiding it also fades the trail.
    void showHintIcon();
    void hideHintIcon();
    void moveHintIcon(eng::Vec2 point);
    // A faint strip on a line the hint walks, laid on `scene`; the strips fade when the icon is put away.
    void addHintTrail(eng::Node& scene, eng::Vec2 from, eng::Vec2 to);
    void fadeHintTrail();
    // The stroke is stuck: undo and reset pulse until the cue is stopped.
    void startDeadEndCue();
    void stopDeadEndCue();
    // The number rows; with no scene a row only drops its stale glyphs.
    void setStage(const std::shared_ptr<eng::Node>& scene, int stage);
    void setRound(const std::shared_ptr<eng::Node>& scene, int round, int roundCount);
    void setScore(const std::shared_ptr<eng::Node>& scene, int score);
    void setBestScore(const std::shared_ptr<eng::Node>& scene, int score);
    void setHintGold(const std::shared_ptr<eng::Node>& scene, int price);
    // Forgets every row's glyphs without touching them (their scene is gone).
    void forgetRows();

    // Read-only handles for checks of the built screen.
    std::shared_ptr<eng::Menu> hudMenu() const { return hudMenu_.lock(); }
    std::shared_ptr<eng::MenuItemSprite> undoBtn() const { return undoBtn_.lock(); }
    std::shared_ptr<eng::MenuItemSprite> resetBtn() const { return resetBtn_.lock(); }
    std::shared_ptr<eng::Menu> dimmer() const { return dimmer_.lock(); }
    std::shared_ptr<eng::Sprite> hintIcon() const { return hintIcon_.lock(); }
    std::shared_ptr<eng::Sprite> timerBar() const { return timerBar_.lock(); }
    std::shared_ptr<eng::Sprite> stageCaption() const { return stageCaption_.lock(); }
    std::shared_ptr<eng::Sprite> roundCaption() const { return roundCaption_.lock(); }
    std::shared_ptr<eng::SkeletonAnimation> endStageEffect() const { return endStageEffect_.lock(); }
    std::shared_ptr<eng::SkeletonAnimation> nextRoundBanner() const { return nextRoundBanner_.lock(); }
    std::shared_ptr<eng::Node> nextRoundMark() const { return nextRoundMark_.lock(); }
    const NumberDisplay& stageNumber() const { return stageNumber_; }
    const NumberDisplay& roundNumber() const { return roundNumber_; }
    const NumberDisplay& score() const { return score_; }
    const NumberDisplay& bestScore() const { return bestScore_; }
    const NumberDisplay& hintGold() const { return hintGold_; }
    const std::vector<std::weak_ptr<eng::Sprite>>& hintTrail() const { return hintTrail_; }

private:
    std::weak_ptr<eng::Menu> hudMenu_;
    std::weak_ptr<eng::MenuItemSprite> undoBtn_;
    std::weak_ptr<eng::MenuItemSprite> resetBtn_;
    std::weak_ptr<eng::Menu> dimmer_;
    std::weak_ptr<eng::Sprite> hintIcon_;
    std::weak_ptr<eng::Sprite> timerBar_;
    std::weak_ptr<eng::Sprite> stageCaption_;
    std::weak_ptr<eng::Sprite> roundCaption_;
    std::weak_ptr<eng::SkeletonAnimation> endStageEffect_;
    std::weak_ptr<eng::SkeletonAnimation> nextRoundBanner_;
    std::weak_ptr<eng::Node> nextRoundMark_;
    NumberDisplay stageNumber_;
    NumberDisplay roundNumber_;
    NumberDisplay score_;
    NumberDisplay bestScore_;
    NumberDisplay hintGold_;
    // The strips the walking hint leaves on the lines it has walked, until it stops.
    std::vector<std::weak_ptr<eng::Sprite>> hintTrail_;
};
