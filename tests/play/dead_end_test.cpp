// The cue at a dead end: a head pin with no line left on an unfinished board.
#include "play/play_fixture.h"

namespace bwtest {
namespace {

// A triangle 0-1-2 with a tail 0-3: walking 1, 0, 3 leaves the head with nowhere to go.
Board tailedTriangle() {
    Board b;
    b.pins = {{200, 400}, {520, 400}, {360, 700}, {200, 800}};
    const int n = 4;
    b.table.assign(n * n, 0);
    for (auto [x, y] : {std::pair{0, 1}, {1, 2}, {2, 0}, {0, 3}}) b.table[x * n + y] = b.table[y * n + x] = 1;
    b.startPin = 3;
    b.answer = {0, 1, 2, 0};
    return b;
}

class DeadEndTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        writeBoard(42, 1, tailedTriangle());
    }
    std::shared_ptr<eng::MenuItemSprite> undo() { return UIManager::getInstance()->inGame.undoBtn.lock(); }
    std::shared_ptr<eng::MenuItemSprite> reset() { return UIManager::getInstance()->inGame.resetBtn.lock(); }
    // The cue as a player sees it: both buttons off their rest size, or the pin off its place.
    bool buttonsPulse() {
        seconds(0.2);
        return std::fabs(undo()->getScaleX() - 1.0f) > 0.01f && std::fabs(reset()->getScaleX() - 1.0f) > 0.01f;
    }
    // The undo button's halo, shown until the player acts.
    bool undoGlows() { return undo()->getChildByName("deadEndGlow") != nullptr; }
    bool pinShaken(int pin) {
        auto& p = game()->pins[static_cast<size_t>(pin)];
        return p.sprite->getPosition() != p.position;
    }
};

TEST_F(DeadEndTest, CueAtTheDeadEndStopsAtUndoAndReset) {
    auto* g = start(42);
    ASSERT_TRUE(undo() && reset());
    std::string save = readText(eng::FileUtils::getInstance().getWritablePath() + "playerInfomation.json");
    int gold = PlayerInfo::getInstance()->gold;

    struct Case {
        const char* how;
        std::function<void()> leave;
        int headAfter;
    };
    const Case cases[] = {
        {"undo", [&] { press(undo()); }, 0},
        {"reset", [&] { press(reset()); }, -999},
    };
    for (const Case& c : cases) {
        // A stroke with somewhere to go shows nothing.
        tapPath({0, 1});
        EXPECT_FALSE(g->deadEndCue) << c.how;
        EXPECT_FALSE(buttonsPulse()) << c.how;
        EXPECT_FALSE(undoGlows()) << c.how;
        g->undoBtn(nullptr);

        size_t callsBefore = calls.size();
        tapPath({1, 0, 3});
        ASSERT_EQ(g->currentPin, 3) << c.how;
        EXPECT_TRUE(g->deadEndCue) << c.how;
        step(2);
        EXPECT_TRUE(pinShaken(3)) << c.how;
        EXPECT_TRUE(buttonsPulse()) << c.how;
        // The shake is brief; the pulse keeps on until the player acts.
        seconds(0.6);
        EXPECT_FALSE(pinShaken(3)) << c.how;
        EXPECT_TRUE(buttonsPulse()) << c.how;
        EXPECT_TRUE(undoGlows()) << c.how;
        EXPECT_EQ(calls.size(), callsBefore) << c.how;

        c.leave();
        EXPECT_EQ(g->currentPin, c.headAfter) << c.how;
        EXPECT_FALSE(g->deadEndCue) << c.how;
        EXPECT_FALSE(buttonsPulse()) << c.how;
        EXPECT_FALSE(undoGlows()) << c.how;
        EXPECT_FALSE(pinShaken(3)) << c.how;
        g->resetBtn(nullptr);
    }
    EXPECT_EQ(PlayerInfo::getInstance()->gold, gold);
    EXPECT_EQ(readText(eng::FileUtils::getInstance().getWritablePath() + "playerInfomation.json"), save);
}

TEST_F(DeadEndTest, AClearedBoardIsNoDeadEnd) {
    auto* g = start(42);
    tapPath({3, 0, 1, 2, 0});
    EXPECT_FALSE(g->deadEndCue);
    EXPECT_FALSE(std::fabs(undo()->getScaleX() - 1.0f) > 0.01f);
}

}  // namespace
}  // namespace bwtest
