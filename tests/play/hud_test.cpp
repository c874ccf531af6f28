// The play screen's number rows, heads-up display by mode, dimmer and popup opening rules.
#include "play/play_fixture.h"

namespace bwtest {
namespace {

// The size check comes first because the sizes are unsigned: with a tail longer than s the
// subtraction would wrap and compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string picturePath(const std::shared_ptr<eng::Sprite>& s) {
    return s && s->getTexture() ? s->getTexture()->getPath() : "";
}

// Comparing this list checks the number, order and spacing of the glyphs at once. Exact comparison
// works because the expected positions are whole or half units, which a float holds without
// rounding.
std::vector<float> xs(const NumberDisplay& d) {
    std::vector<float> out;
    for (auto& g : d.glyphs()) out.push_back(g->getPositionX());
    return out;
}

// The base set-up runs first: it creates the data directory in the temporary map folder and points
// file lookup there before the boards are written. With two stages a test can replace one play
// scene by another under the same UIManager.
class HudTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        writeBoard(7, 1, twoPinBoard());
        writeBoard(8, 1, twoPinBoard());
    }
    PlayHud& hud() { return UIManager::getInstance()->playHud(); }
    PlayPopups& popups() { return UIManager::getInstance()->playPopups(); }
};

// Digits stand 24 units apart around x 430, so a row of n digits starts at 430 - 12 * (n - 1):
// three start at 406, four at 394. The caption moves 10 units left for each digit after the first,
// from 340 to 320 and 310.
TEST_F(HudTest, StageRowIsCentredAndMovesItsCaption) {
    start(7);
    auto* ui = UIManager::getInstance();
    struct Case {
        int stage;
        std::vector<float> x;
        float captionX;
    };
    for (const Case& c :
         {Case{7, {430}, 340}, Case{123, {406, 430, 454}, 320}, Case{2001, {394, 418, 442, 466}, 310}}) {
        SCOPED_TRACE(c.stage);
        ui->setStage(c.stage);
        EXPECT_EQ(xs(hud().stageNumber()), c.x);
        auto glyphs = hud().stageNumber().glyphs();
        ASSERT_EQ(glyphs.size(), c.x.size());
        std::string digits = std::to_string(c.stage);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(glyphs[i]->getPositionY(), 1110);
            EXPECT_EQ(glyphs[i]->getName(), "inGameStageTexts" + std::to_string(i));
            EXPECT_TRUE(endsWith(picturePath(glyphs[i]), std::string("number/ingame_stage_num") + digits[i] + ".webp"));
            EXPECT_EQ(glyphs[i]->getParent(), game());
        }
        EXPECT_EQ(hud().stageCaption()->getPosition(), eng::Vec2(c.captionX, 1110));
    }
    // Five digits: the old row goes and nothing replaces it.
    ui->setStage(12345);
    EXPECT_TRUE(hud().stageNumber().glyphs().empty());
    // An empty glyph list alone would not show that the sprites left the scene, so its children
    // are searched too. rfind at position 0 acts as a prefix test and matches a digit of any
    // index.
    int named = 0;
    for (auto& child : game()->getChildren())
        if (child->getName().rfind("inGameStageTexts", 0) == 0) ++named;
    EXPECT_EQ(named, 0);
}

TEST_F(HudTest, RoundScoreAndPriceRows) {
    start(7);
    auto* ui = UIManager::getInstance();
    // Drawn as the text 2/5, slash included: three glyphs around x 405, with a step of 12 at half
    // scale.
    ui->setRound(2, 5);
    EXPECT_EQ(xs(hud().roundNumber()), (std::vector<float>{393, 405, 417}));
    auto round = hud().roundNumber().glyphs();
    ASSERT_EQ(round.size(), 3u);
    EXPECT_TRUE(endsWith(picturePath(round[1]), "number/stage_top_slash.webp"));
    for (auto& g : round) EXPECT_FLOAT_EQ(g->getScale(), 0.5f);
    EXPECT_EQ(hud().roundCaption()->getPosition(), eng::Vec2(350, 1078));

    // Half steps of 12.5 lose their fraction: the row starts one unit left of a true centre.
    ui->setScore(15);
    EXPECT_EQ(xs(hud().score()), (std::vector<float>{348, 373}));
    ui->setInGameHintGold(300);
    EXPECT_EQ(xs(hud().hintGold()), (std::vector<float>{358, 370.5f, 383}));
    for (auto& g : hud().hintGold().glyphs()) EXPECT_EQ(g->getLocalZOrder(), 2);

    // A second draw of the same value leaves one row, not two.
    size_t children = game()->getChildrenCount();
    ui->setScore(15);
    ui->setRound(2, 5);
    EXPECT_EQ(game()->getChildrenCount(), children);

    // A round text longer than four characters still shows whole and is taken away whole.
    ui->setRound(10, 12);
    EXPECT_EQ(hud().roundNumber().glyphs().size(), 5u);
    ui->setRound(1, 3);
    EXPECT_EQ(hud().roundNumber().glyphs().size(), 3u);
    EXPECT_EQ(game()->getChildrenCount(), children);
}

// The first argument picks the picture family, the second the character. Family 0 has a slash and
// family 1 has none; an unsupported character or family number gives an empty path.
TEST_F(HudTest, GlyphFamilies) {
    auto* ui = UIManager::getInstance();
    EXPECT_EQ(ui->selectImageFont(0, '7'), "number/ingame_stage_num7.webp");
    EXPECT_EQ(ui->selectImageFont(0, '/'), "number/stage_top_slash.webp");
    EXPECT_EQ(ui->selectImageFont(1, '0'), "number/reult_stage_top_num0.webp");
    EXPECT_EQ(ui->selectImageFont(2, '9'), "number/result_continue_num9.webp");
    EXPECT_EQ(ui->selectImageFont(1, '/'), "");
    EXPECT_EQ(ui->selectImageFont(0, '-'), "");
    EXPECT_EQ(ui->selectImageFont(3, '1'), "");
}

TEST_F(HudTest, EachModeBuildsOnlyItsOwnTopBar) {
    start(7);
    EXPECT_TRUE(hud().stageCaption());
    EXPECT_TRUE(hud().roundCaption());
    EXPECT_FALSE(hud().timerBar());
    EXPECT_TRUE(hud().score().glyphs().empty());

    // Must be set before start, which draws the best-score row while building the scene. Start
    // resets other player fields but leaves this one alone.
    PlayerInfo::getInstance()->bestScore = 42;
    start(8, kChallenge);
    EXPECT_FALSE(hud().stageCaption());
    EXPECT_FALSE(hud().roundCaption());
    auto bar = hud().timerBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getTextureRect().size, eng::Size(490, 48));
    EXPECT_EQ(xs(hud().bestScore()), (std::vector<float>{91, 109}));
    // The UIManager outlives the first scene, so this also checks that the digits of stage 7 are
    // not carried over into challenge mode.
    EXPECT_TRUE(hud().stageNumber().glyphs().empty());
}

// Unshifted, the button would span y 20 to 130; shifted, it spans 10 to 120, so a touch at y 15
// lands in the shifted area alone. The 200 gold taken and the active hint show that the press went
// through.
TEST_F(HudTest, HintButtonAnswersTenUnitsBelowItsPosition) {
    start(7);
    auto* p = PlayerInfo::getInstance();
    p->gold = 1000;
    // The button is 110 high around y 75; only the shifted button reaches down to y 15.
    tap({360, 15});
    EXPECT_EQ(p->gold, 800);
    EXPECT_TRUE(game()->hintActive);
}

TEST_F(HudTest, PopupsOpenOnlyOnThePlayScene) {
    start(7);
    auto* ui = UIManager::getInstance();
    auto dim = hud().dimmer();
    auto menu = hud().hudMenu();

    // The code is changed by hand while the play scene stays on screen, so what holds the popups
    // back is the scene code, not a missing scene.
    GameManager::getInstance()->sceneCode = 1001;
    ui->openInGamePausePopUp();
    ui->openInGameShopPopUp();
    ui->openTutorialPopUp(0);
    EXPECT_FALSE(popups().pausePopUp()->getParent());
    EXPECT_FALSE(popups().shopPopUp()->getParent());
    EXPECT_FALSE(popups().tutorialPopUp()->getParent());
    EXPECT_EQ(dim->getOpacity(), 0);

    GameManager::getInstance()->sceneCode = 1002;
    ui->openInGamePausePopUp();
    EXPECT_EQ(popups().pausePopUp()->getParent(), game());
    EXPECT_EQ(popups().pausePopUp()->getLocalZOrder(), 7);
    EXPECT_EQ(dim->getOpacity(), 200);
    EXPECT_FALSE(menu->isEnabled());

    // The shop goes over the popup without touching the dimmer.
    ui->openInGameShopPopUp();
    EXPECT_EQ(popups().shopPopUp()->getLocalZOrder(), 8);
    ui->closeInGameShopPopUp();
    EXPECT_EQ(dim->getOpacity(), 200);

    ui->closeInGamePausePopUp();
    EXPECT_FALSE(popups().pausePopUp()->getParent());
    EXPECT_EQ(dim->getOpacity(), 0);
    EXPECT_TRUE(menu->isEnabled());

    // Closing what is not open changes nothing.
    ui->onInGamePopUpBG(true);
    ui->closeInGameRetryPopUp();
    // The dimmer was switched on with no popup open. A close that did not check for its popup
    // would clear the dimmer and enable the menu.
    EXPECT_EQ(dim->getOpacity(), 200);
    EXPECT_FALSE(menu->isEnabled());
}

TEST_F(HudTest, CelebrationEffectExistsOnce) {
    start(7);
    auto* ui = UIManager::getInstance();
    // Counts in the scene itself, because the HUD hands out one effect and could not reveal a
    // second. The animation name tells it from other skeletons.
    auto count = [&] {
        int n = 0;
        for (auto& c : game()->getChildren())
            if (auto s = std::dynamic_pointer_cast<eng::SkeletonAnimation>(c))
                if (s->getCurrentAnimation() == "4.result_colorpaper") ++n;
        return n;
    };
    ui->endStageEffectOn();
    ui->endStageEffectOn();
    EXPECT_EQ(count(), 1);
    step(30);
    // The time must have moved on here, or the zero after switching off and on would not show a
    // restart.
    float played = hud().endStageEffect()->getAnimationTime();
    EXPECT_GT(played, 0.0f);
    ui->endStageEffectOff();
    EXPECT_EQ(count(), 0);
    ui->endStageEffectOn();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(hud().endStageEffect()->getAnimationTime(), 0.0f);
}

}  // namespace
}  // namespace bwtest
