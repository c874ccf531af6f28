// The main menu over time: the daily gift by calendar day, leaving for a stage and coming back, and the
// whole program run headless from the intro through the menu.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Skeleton.h"
#include "game/editor/MapTool.h"
#include "game/platform/Adapter.h"
#include "game/play/GameScene.h"
#include "menu/menu_fixture.h"

namespace bwtest {
namespace {

class MainFlowTest : public MenuTest {};

TEST_F(MainFlowTest, TheDailyGiftComesOncePerCalendarDay) {
    PlayerInfo* p = player(1);
    p->gold = 500;
    p->lastContactDay = today() - 1;

    auto menu = showMenu();
    ASSERT_TRUE(attached(ui()->everyDayPopUp));
    EXPECT_EQ(menu->popupState, 1);
    EXPECT_EQ(p->gold, 530);
    EXPECT_EQ(ui()->mainGoldLabel.lock()->getString(), "530");
    EXPECT_EQ(ui()->dimmer.lock()->getOpacity(), 200);
    // The stage list does not react under the gift.
    tap(eng::Vec2(80, 260));
    EXPECT_EQ(GameManager::getInstance()->stageNumber, 0);

    tap(eng::Vec2(360, 440));  // got it
    EXPECT_FALSE(attached(ui()->everyDayPopUp));
    EXPECT_EQ(menu->popupState, 0);
    EXPECT_EQ(ui()->dimmer.lock()->getOpacity(), 0);

    // Later the same day: no gift.
    eng::Clock::advance(10 * 3600.0);
    menu = showMenu();
    EXPECT_FALSE(attached(ui()->everyDayPopUp));
    EXPECT_EQ(menu->popupState, 0);
    EXPECT_EQ(p->gold, 530);

    // Just after midnight: a new day, a new gift, and the day is saved with the gold.
    eng::Clock::advance(2 * 3600.0 + 60.0);
    menu = showMenu();
    EXPECT_TRUE(attached(ui()->everyDayPopUp));
    EXPECT_EQ(p->gold, 560);
    std::string saved = readText(writable.path + "playerInfomation.json");
    EXPECT_NE(saved.find("\"lastContactDay\":" + std::to_string(today())), std::string::npos) << saved;
}

TEST_F(MainFlowTest, TheGiftShowsItsAnimationAndTheBackKeyClosesIt) {
    player(1)->lastContactDay = today() + 1;
    auto menu = showMenu();
    ASSERT_TRUE(attached(ui()->everyDayPopUp));
    std::shared_ptr<eng::SkeletonAnimation> animation;
    for (auto& c : ui()->everyDayPopUp->getChildren())
        if (auto a = std::dynamic_pointer_cast<eng::SkeletonAnimation>(c)) animation = a;
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->getCurrentAnimation(), "1.everyday");
    // The backdrop is see-through, the board on it is not.
    EXPECT_EQ(ui()->everyDayPopUp->getOpacity(), 0);
    EXPECT_EQ(ui()->everyDayPopUp->getChildren().front()->getOpacity(), 255);

    back();
    EXPECT_EQ(menu->popupState, 0);
    EXPECT_FALSE(attached(ui()->everyDayPopUp));
    EXPECT_EQ(ui()->dimmer.lock()->getOpacity(), 0);
}

TEST_F(MainFlowTest, ComingBackFromAStageShowsTheListWhereItWas) {
    player(60);
    showMenu();
    auto list = ui()->stageList.lock();
    // Scroll by two rows (and the glide after), then tap a stage near the middle of the view.
    drag(eng::Vec2(360, 700), eng::Vec2(360, 1020), 40);
    seconds(2.0);
    float y = list->getInnerContainerPosition().y;
    ASSERT_GT(y, -1760.0f + 300.0f);
    int row = static_cast<int>(std::lround((380.0f - y - 90.0f) / 160.0f));
    int stage = 5 * row + 1;
    ASSERT_LE(stage, 60);
    auto face = ui()->stageButtons[static_cast<size_t>(stage - 1)].getSprite();
    tap(eng::Vec2(face->getPositionX(), face->getPositionY() + y + 170.0f));
    EXPECT_EQ(GameManager::getInstance()->stageNumber, stage);
    EXPECT_FLOAT_EQ(ui()->stageListPosition.y, y);
    step(2);

    showMenu();
    EXPECT_FLOAT_EQ(ui()->stageList.lock()->getInnerContainerPosition().y, y);
}

TEST_F(MainFlowTest, AStagePlayedAndLeftBringsTheMenuBackToItsRow) {
    player(60);
    auto menu = showMenu();
    menu->gotoGameScene(41);
    step(2);
    auto play = GameManager::getInstance()->getGameScene<GameScene>();
    ASSERT_TRUE(play);
    EXPECT_EQ(GameManager::getInstance()->sceneCode, 1002);
    play->menu();
    step(2);
    ASSERT_TRUE(ui()->getMainScene<MainScene>());
    EXPECT_EQ(GameManager::getInstance()->sceneCode, 1001);
    // Stage 41 sits in row 9, which comes back as the bottom row of the view.
    float y = ui()->stageList.lock()->getInnerContainerPosition().y;
    EXPECT_FLOAT_EQ(y, -1280.0f);
    auto face = ui()->stageButtons[40].getSprite();
    EXPECT_FLOAT_EQ(face->getPositionY() + y + 170.0f, 260.0f);
}

TEST_F(MainFlowTest, TheEditorIsReachedOnlyFromTheBareMenuAndSilencesTheMusic) {
    player(1)->Bgm = true;
    auto menu = showMenu();
    ASSERT_TRUE(SoundManager::getInstance()->isMusicPlaying());
    back();  // the exit popup blocks it
    menu->gotoMapTool();
    step(2);
    EXPECT_EQ(ui()->getMainScene<MainScene>(), menu);
    EXPECT_TRUE(SoundManager::getInstance()->isMusicPlaying());
    back();
    menu->gotoMapTool();
    step(2);
    EXPECT_FALSE(SoundManager::getInstance()->isMusicPlaying());
    EXPECT_TRUE(GameManager::getInstance()->getMapTool<MapTool>());
}

// The real program, headless, as a person would drive it.
struct GameRun {
    int status = -1;
    std::string log, platformLog, stderrText;
};

GameRun runGame(const TempDir& dir, double now, const std::string& script) {
    std::string scriptPath = dir.path + "script.txt";
    std::ofstream(scriptPath) << script;
    std::remove((dir.path + "log.txt").c_str());
    std::remove((dir.path + "platform.txt").c_str());
    writeTestMap(dir.path + "res/", 1);
    std::string cmd = std::string("TZ=UTC ") + BW_BINARY_DIR + "desktop/brindlewick --headless --platform quiet" +
                      " --resources " + dir.path + "res" + " --writable " + dir.path + "data --now " +
                      std::to_string(static_cast<long long>(now)) + " --log " + dir.path + "log.txt --platform-log " +
                      dir.path + "platform.txt --input-script " + scriptPath + " 2>" + dir.path + "stderr.txt";
    GameRun r;
    r.status = bwtest::exitStatus(cmd);
    r.log = readText(dir.path + "log.txt");
    r.platformLog = readText(dir.path + "platform.txt");
    r.stderrText = readText(dir.path + "stderr.txt");
    return r;
}

size_t indexOf(const std::vector<std::string>& v, const std::string& s) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == s) return i;
    return std::string::npos;
}

TEST(MainMenuProgram, FromTheIntroToStageOneAndTheExitPopupNextTime) {
    TempDir dir;
    // First start: the gift covers the menu; got it, then the first stage button.
    GameRun first = runGame(dir, kNoonDay317, "wait 2\ntap 360 440\nwait 0.2\ntap 80 260\nwait 1\nquit\n");
    ASSERT_EQ(first.status, 0) << first.stderrText;
    auto calls = linesOf(first.platformLog);
    size_t mainAt = indexOf(calls, "[\"sendAll\",31,\"MAIN\"]");
    size_t stageAt = indexOf(calls, "[\"sendIntStringInt\",32,\"StageEnter\",1]");
    ASSERT_NE(mainAt, std::string::npos) << first.platformLog;
    ASSERT_NE(stageAt, std::string::npos) << first.platformLog << first.log;
    EXPECT_LT(mainAt, stageAt);

    // Same day: no gift, so the back key goes straight to the exit question.
    GameRun second = runGame(dir, kNoonDay317 + 3600, "wait 2\nkey back\nwait 0.2\nquit\n");
    ASSERT_EQ(second.status, 0) << second.stderrText;
    calls = linesOf(second.platformLog);
    mainAt = indexOf(calls, "[\"sendAll\",31,\"MAIN\"]");
    size_t adAt = indexOf(calls, "[\"sendInt\",10]");
    ASSERT_NE(mainAt, std::string::npos) << second.platformLog;
    ASSERT_NE(adAt, std::string::npos) << second.platformLog;
    EXPECT_LT(mainAt, adAt);

    // The exit popup's yes ends the program by itself.
    GameRun third = runGame(dir, kNoonDay317 + 7200, "wait 2\nkey back\nwait 0.2\ntap 540 350\nwait 5\n");
    ASSERT_EQ(third.status, 0) << third.stderrText;
    EXPECT_NE(third.log.find("delete SoundManager..."), std::string::npos) << third.log;
}

TEST(MainMenuProgram, TheGiftComesBackAfterMidnight) {
    TempDir dir;
    // 23:59, 23:59:30 the same day, then 00:01 the next day; each visit's gift is worth 30.
    double lateEvening = kNoonDay317 + 12 * 3600 - 60;
    struct Visit {
        double at;
        const char* gold;
    } visits[] = {
        {lateEvening, "\"gold\":1030"}, {lateEvening + 30, "\"gold\":1030"}, {lateEvening + 120, "\"gold\":1060"}};
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.gold);
        GameRun r = runGame(dir, v.at, "wait 2\nquit\n");
        ASSERT_EQ(r.status, 0) << r.stderrText;
        ASSERT_NE(r.log.find("UUID :: "), std::string::npos) << r.log;
        std::string save = readText(dir.path + "data/playerInfomation.json");
        EXPECT_NE(save.find(v.gold), std::string::npos) << save;
    }
}

}  // namespace
}  // namespace bwtest
