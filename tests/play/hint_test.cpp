// Hints (price, the icon's walk, revealed and locked steps), undo and reset.
#include "play/play_fixture.h"

namespace {
PlayHud& playHud() { return UIManager::getInstance()->playHud(); }
PlayPopups& playPopups() { return UIManager::getInstance()->playPopups(); }
}  // namespace

namespace bwtest {
namespace {

// Twelve pins in a row joined one to the next: the answer walks 0, 1, ..., 11.
Board chainBoard() {
    Board b;
    const int n = 12;
    b.table.assign(n * n, 0);
    for (int i = 0; i < n; ++i)
        b.pins.push_back({static_cast<float>(60 + 55 * i), static_cast<float>(i % 2 ? 500 : 700)});
    for (int i = 0; i + 1 < n; ++i) {
        b.table[i * n + i + 1] = b.table[(i + 1) * n + i] = 1;
        b.answer.push_back(i + 1);
    }
    b.startPin = 0;
    return b;
}

class HintTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        writeBoard(40, 1, chainBoard());
        writeBoard(41, 1, triangleBoard());
    }
    std::shared_ptr<eng::Sprite> icon() { return UIManager::getInstance()->playHud().hintIcon(); }
    std::vector<std::string> priceDigits() {
        std::vector<std::string> out;
        for (auto& g : UIManager::getInstance()->playHud().hintGold().glyphs()) {
            std::string path = g->getTexture()->getPath();
            out.push_back(path.substr(path.size() - 6, 1));
        }
        return out;
    }
};

TEST_F(HintTest, TwoHintsRevealFiveStepsEachAndLockThem) {
    auto* g = start(40);
    auto* p = PlayerInfo::getInstance();
    p->gold = 600;
    EXPECT_EQ(icon()->getPosition(), pinAt(0));
    EXPECT_EQ(priceDigits(), (std::vector<std::string>{"2", "0", "0"}));

    // A stroke in progress is wiped by the hint.
    tapPath({0, 1});
    g->hintBtn(nullptr);
    EXPECT_EQ(p->gold, 400);
    EXPECT_EQ(priceDigits(), (std::vector<std::string>{"3", "0", "0"}));
    EXPECT_TRUE(g->hintActive);
    EXPECT_TRUE(g->lineStack.empty());
    EXPECT_EQ(g->strokeStartPin, -999);
    EXPECT_EQ(icon()->getOpacity(), 255);
    // The icon walks one answer pin every 0.75 s.
    seconds(0.05);
    for (int k = 1; k <= 5; ++k) {
        seconds(0.75);
        EXPECT_EQ(g->hintRevealed, k);
    }
    seconds(0.5);
    EXPECT_EQ(icon()->getPosition(), pinAt(5));
    EXPECT_TRUE(g->hintActive);
    seconds(0.25);
    EXPECT_FALSE(g->hintActive);
    EXPECT_EQ(g->hintRevealed, 5);
    EXPECT_EQ(icon()->getOpacity(), 0);

    // The second hint draws the five revealed steps at once; undo cannot take them back.
    g->hintBtn(nullptr);
    EXPECT_EQ(p->gold, 100);
    EXPECT_EQ(g->lineStack.size(), 5u);
    EXPECT_EQ(g->currentPin, 5);
    EXPECT_EQ(g->strokeStartPin, 0);
    EXPECT_EQ(g->hintLocked, 5);
    g->undoBtn(nullptr);
    EXPECT_EQ(g->lineStack.size(), 5u);
    // Reset is refused while the icon walks.
    tapPin(6);
    ASSERT_EQ(g->lineStack.size(), 6u);
    g->resetBtn(nullptr);
    EXPECT_EQ(g->lineStack.size(), 6u);
    // Undo still works on steps past the locked ones.
    g->undoBtn(nullptr);
    EXPECT_EQ(g->lineStack.size(), 5u);
    EXPECT_EQ(g->currentPin, 5);
    seconds(4.7);
    EXPECT_FALSE(g->hintActive);
    EXPECT_EQ(g->hintRevealed, 10);
    tapPath({6, 7});
    g->resetBtn(nullptr);
    EXPECT_EQ(g->lineStack.size(), 5u);
    EXPECT_EQ(g->currentPin, 5);
    std::vector<int> expected(11, 0);
    for (int i = 0; i < 5; ++i) expected[static_cast<size_t>(i)] = 1;
    // Lines come from the table row by row, each pair once from its higher pin: line k joins k and k+1.
    EXPECT_EQ(passCounts(), expected);
}

TEST_F(HintTest, TheWalkLeavesATrailThatFadesAndChangesNoStroke) {
    auto* g = start(40);
    PlayerInfo::getInstance()->gold = 600;
    auto strips = [&] {
        std::vector<std::shared_ptr<eng::Sprite>> out;
        for (auto& h : UIManager::getInstance()->playHud().hintTrail())
            if (auto s = h.lock(); s && s->getParent()) out.push_back(s);
        return out;
    };
    g->hintBtn(nullptr);
    seconds(0.05);
    for (int k = 1; k <= 3; ++k) {
        seconds(0.75);
        auto trail = strips();
        ASSERT_EQ(trail.size(), static_cast<size_t>(k));
        // Each strip lies from the pin walked from towards the next, as long as that line.
        EXPECT_EQ(trail.back()->getPosition(), pinAt(k - 1));
        EXPECT_NEAR(trail.back()->getTextureRect().size.width, pinAt(k - 1).distance(pinAt(k)), 0.5f);
    }
    seconds(0.5);
    EXPECT_GT(strips().front()->getOpacity(), 0);
    // Drawing only: the walk passes nothing.
    EXPECT_TRUE(g->lineStack.empty());
    EXPECT_EQ(passCounts(), std::vector<int>(11, 0));

    seconds(2.0);  // the walk has ended after five steps
    EXPECT_FALSE(g->hintActive);
    seconds(1.3);  // and its trail has faded away
    size_t onBoard = 0;
    for (auto& child : g->getChildren()) onBoard += child->getLocalZOrder() == 3;
    EXPECT_LE(onBoard, 1u);  // the guide line's strip alone
}

TEST_F(HintTest, PricesClimbToTwelveHundredAndStay) {
    auto* g = start(40);
    auto* p = PlayerInfo::getInstance();
    g->hintCount = 8;
    p->gold = 5000;
    g->hintBtn(nullptr);
    EXPECT_EQ(p->gold, 3800);
    EXPECT_EQ(g->hintCount, 8);
    EXPECT_EQ(priceDigits(), (std::vector<std::string>{"1", "2", "0", "0"}));
}

TEST_F(HintTest, AHintThatCompletesTheBoardClearsIt) {
    auto* g = start(41);
    PlayerInfo::getInstance()->gold = 1000;
    g->hintBtn(nullptr);
    seconds(4);
    ASSERT_EQ(g->hintRevealed, 3);
    ASSERT_FALSE(g->hintActive);
    g->hintBtn(nullptr);
    EXPECT_EQ(g->popupState, GameScene::kPopupCleared);
    EXPECT_EQ(g->playState, 1);
    seconds(2.1);
    EXPECT_EQ(g->popupState, GameScene::kPopupResult);
}

TEST_F(HintTest, NotEnoughGoldOpensTheShopOverAPausedBoard) {
    auto* g = start(40, kChallenge);
    auto* p = PlayerInfo::getInstance();
    p->gold = 150;
    seconds(2.05);
    ASSERT_EQ(g->miniTime, 2);
    logs.lines.clear();
    calls.clear();
    g->hintBtn(nullptr);
    EXPECT_EQ(p->gold, 150);
    EXPECT_TRUE(logs.has("OPENINGAMESHOPPOP_HINT"));
    EXPECT_TRUE(playPopups().shopPopUp()->isRunning());
    EXPECT_EQ(playHud().dimmer()->getOpacity(), 200);
    EXPECT_EQ(g->playState, 2);
    EXPECT_EQ(calls.front().rfind("[\"sendAll\",29,", 0), 0u);
    seconds(3);
    EXPECT_EQ(g->miniTime, 2);
    // Nothing of the board reacts under the shop.
    tapPin(0);
    EXPECT_EQ(g->strokeStartPin, -999);
    g->cashBtn(nullptr, 999);
    EXPECT_FALSE(playPopups().shopPopUp()->isRunning());
    EXPECT_EQ(playHud().dimmer()->getOpacity(), 0);
    EXPECT_EQ(g->playState, 0);
    seconds(1.0);
    EXPECT_EQ(g->miniTime, 3);
}

TEST_F(HintTest, UndoAndResetWithoutHints) {
    auto* g = start(41);
    // Undo with only a start pin drops it; with nothing at all it changes nothing.
    tapPin(0);
    g->undoBtn(nullptr);
    EXPECT_EQ(g->strokeStartPin, -999);
    EXPECT_EQ(g->pins[0].selectAnimation->getOpacity(), 0);
    g->undoBtn(nullptr);
    EXPECT_EQ(g->strokeStartPin, -999);

    tapPath({0, 1, 2});
    g->undoBtn(nullptr);
    EXPECT_EQ(g->currentPin, 1);
    EXPECT_EQ(g->pins[1].selectAnimation->getOpacity(), 255);
    EXPECT_EQ(g->pins[2].selectAnimation->getOpacity(), 0);
    EXPECT_EQ(g->lineStack.size(), 1u);
    g->undoBtn(nullptr);
    // The last pass undone leaves no stroke at all.
    EXPECT_EQ(g->currentPin, -999);
    EXPECT_EQ(g->strokeStartPin, -999);
    EXPECT_EQ(passCounts(), (std::vector<int>{0, 0, 0}));

    tapPath({0, 1, 2});
    g->resetBtn(nullptr);
    EXPECT_TRUE(g->lineStack.empty());
    EXPECT_EQ(passCounts(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(g->strokeStartPin, -999);
}

}  // namespace
}  // namespace bwtest
