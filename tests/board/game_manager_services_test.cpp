// The game manager's services: advertisement states, random draws from the wall clock, version, pausing.
#include <set>

#include "game/board/GameManager.h"
#include "game/platform/Adapter.h"
#include "player/player_fixture.h"

namespace bwtest {
namespace {

// Checks the manager's outward services against a fresh singleton. It is dropped before and after
// a test, so remembered advertisement flags or a cached version cannot carry over. Calls sent to
// the platform collect in `calls`, whose contents and order are the evidence, while the random
// draws are steered by setting the engine's virtual clock.
class Services : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        GameManager::releaseInstance();
    }
    void TearDown() override {
        GameManager::releaseInstance();
        PlayerTest::TearDown();
    }
};

// The first flag sends 8 when switched on and 9 when switched off, the second 10 and 11. Going
// from (true, false) to (false, true) changes both, so 9 and then 10 go out.
TEST_F(Services, ShowAdmobSendsOnlyChanges) {
    GameManager* g = GameManager::getInstance();
    g->showAdmob(false, false);
    EXPECT_TRUE(calls.empty());
    g->showAdmob(true, false);
    g->showAdmob(true, false);
    EXPECT_EQ(calls, std::vector<std::string>{R"(["sendInt",8])"});
    g->showAdmob(false, true);
    g->showAdmob(false, false);
    g->showAdmob(true, true);
    EXPECT_EQ(calls, (std::vector<std::string>{R"(["sendInt",8])", R"(["sendInt",9])", R"(["sendInt",10])",
                                               R"(["sendInt",11])", R"(["sendInt",8])", R"(["sendInt",10])"}));
}

TEST_F(Services, RandomDrawsFollowTheWallClockSecond) {
    GameManager* g = GameManager::getInstance();
    EXPECT_EQ(g->getRandomNumber(5, 5), 5);
    // The upper bound is exclusive: 1 to 2 holds just 1, and 10 to 31 ends at 30.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(g->getRandomNumber(1, 2), 1);

    eng::Clock::setVirtual(1800000000.1);
    int first = g->getRandomNumber(10, 31);
    eng::Clock::setVirtual(1800000000.9);
    EXPECT_EQ(g->getRandomNumber(10, 31), first) << "the same second gives the same draw";

    std::set<int> seen;
    for (int s = 0; s < 200; ++s) {
        eng::Clock::setVirtual(1800000000.0 + s);
        int v = g->getRandomNumber(10, 31);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 30);
        seen.insert(v);
        // The third argument is a value to leave out, so 1 or 3 may come back here.
        int w = g->getRandomNumber(1, 4, 2);
        ASSERT_NE(w, 2);
        ASSERT_GE(w, 1);
        ASSERT_LE(w, 3);
    }
    EXPECT_GT(seen.size(), 15u) << "different seconds draw across the range";
    EXPECT_EQ(g->getRandomNumber(7, 8, 7), 7) << "a range of only the avoided value must not hang";
}

TEST_F(Services, VersionIsAskedUntilKnown) {
    GameManager* g = GameManager::getInstance();
    EXPECT_EQ(g->getVersion(), "");
    auto table = recordingBridge(calls);
    table->registerMethod("com/quovana/utils/JNIManager", "getVersion", "()Ljava/lang/String;",
                          [](auto&) { return eng::PlatformValue{std::string("3.4.5")}; });
    eng::setPlatformChannel(table);
    // Once an answer has arrived it is kept, which is why the read after the channel is removed
    // still succeeds.
    EXPECT_EQ(g->getVersion(), "3.4.5");
    eng::setPlatformChannel(nullptr);
    EXPECT_EQ(g->getVersion(), "3.4.5");
}

TEST_F(Services, PauseRequestOutsideThePlaySceneDoesNothing) {
    GameManager* g = GameManager::getInstance();
    g->sceneCode = GameManager::kMainSceneCode;
    Adapter::getInstance()->receive(28);
    g->sceneCode = GameManager::kGameSceneCode;  // no play scene registered
    Adapter::getInstance()->receive(28);
    g->pauseGame();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace bwtest
