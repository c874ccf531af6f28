// The intro decodes the main menu's pictures ahead, from the list the last menu left: the menu it
// hands over to is the same whether the preload finished, and the list follows what the menu asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/PictureList.h"
#include "engine/PlatformCall.h"
#include "engine/Texture.h"
#include "engine/backend/Backend.h"
#include "game/app/IntroScene.h"
#include "game/menu/MainScene.h"
#include "support/game_test.h"

using namespace eng;

namespace {
constexpr const char* kJni = "com/quovana/utils/JNIManager";

class IntroPreloadTest : public bwtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto channel = std::make_shared<TablePlatformChannel>();
        auto none = [](const PlatformArgs&) { return PlatformValue{}; };
        channel->registerMethod(kJni, "sendInt", "(I)V", none);
        channel->registerMethod(kJni, "sendAll", "(ILjava/lang/String;)V", none);
        channel->registerMethod(kJni, "ump_getConsentProcessEnd", "()Z",
                                [](const PlatformArgs&) { return PlatformValue{true}; });
        setPlatformChannel(channel);
        TextureCache::getInstance().removeAll();
        // The build's own list is hidden behind an empty one; tests put theirs there.
        setBuiltinList({});
        FileUtils::getInstance().setSearchRoots({builtin.path, BW_TEST_RESOURCE_DIR});
    }
    void setBuiltinList(const std::vector<std::string>& names) {
        bwtest::writeText(builtin.path + IntroScene::kBuiltinMenuPictureList, "");
        if (!names.empty()) {
            ASSERT_TRUE(writePictureList(builtin.path + IntroScene::kBuiltinMenuPictureList, names));
        }
    }
    void TearDown() override {
        TextureCache::getInstance().removeAll();
        GameTest::TearDown();
    }

    bwtest::TempDir builtin;

    struct Run {
        std::string screenshot;  // the menu once the fade is over, as PNG bytes
        int decodes = 0;         // pictures decoded from the intro's start on
        bool preloadDone = false;
    };

    // A fresh process as far as the game can tell: the intro, then the menu (no daily gift).
    Run introToMenu(bool waitForPreload) {
        Director::getInstance().reset();
        releaseAll();
        TextureCache::getInstance().removeAll();
        PlayerInfo* p = PlayerInfo::getInstance();
        std::time_t now = Clock::nowSeconds();
        std::tm local{};
        localtime_r(&now, &local);
        p->lastContactDay = local.tm_yday;
        p->challengeStageNumber = 23;

        Run run;
        const int before = TextureCache::getInstance().decodeCount();
        Director::getInstance().runWithScene(IntroScene::createScene());
        if (waitForPreload) {
            size_t listed = 0;
            std::vector<std::string> names = readPictureList(IntroScene::menuPictureListPath());
            if (names.empty()) names = readPictureList(IntroScene::kBuiltinMenuPictureList);
            for (const std::string& name : names) listed += FileUtils::getInstance().isFileExist(name) ? 1 : 0;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (TextureCache::getInstance().preloadedWaiting() < static_cast<int>(listed) &&
                   std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            run.preloadDone = listed > 0 && TextureCache::getInstance().preloadedWaiting() == static_cast<int>(listed);
        }
        step(61);
        seconds(0.5);
        EXPECT_NE(UIManager::getInstance()->getMainScene<MainScene>(), nullptr) << "the menu is on screen";
        run.decodes = TextureCache::getInstance().decodeCount() - before;
        const std::string shot = writable.path + "menu.png";
        EXPECT_TRUE(renderScreenshot(shot));
        run.screenshot = bwtest::readText(shot);
        std::filesystem::remove(shot);
        return run;
    }
};

TEST_F(IntroPreloadTest, TheMenuIsTheSameWithThePreloadDoneOrNeverRun) {
    const std::string listPath = IntroScene::menuPictureListPath();
    ASSERT_FALSE(std::filesystem::exists(listPath));

    // First run: nothing to preload; the menu's pictures are recorded.
    introToMenu(false);
    const std::vector<std::string> listed = readPictureList(listPath);
    for (const char* name : {"main/main_bg1.webp", "main/main_stage_bt_lock.webp", "main/main_title_en.webp",
                             "popup/bg_back.webp", "main/side/side_option_bgm_on_en.webp"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "CI_quovana.png"), listed.end()) << "the intro's own logo";

    // Every picture decoded ahead and taken by the menu.
    const Run preloaded = introToMenu(true);
    EXPECT_TRUE(preloaded.preloadDone);
    EXPECT_EQ(TextureCache::getInstance().preloadedWaiting(), 0) << "nothing left over";
    EXPECT_EQ(readPictureList(listPath), listed) << "the same menu asks for the same pictures";

    // No list: every picture decoded by the menu itself.
    std::filesystem::remove(listPath);
    const Run plain = introToMenu(false);
    EXPECT_EQ(preloaded.decodes, plain.decodes) << "each picture decoded once either way";
    ASSERT_FALSE(plain.screenshot.empty());
    EXPECT_TRUE(preloaded.screenshot == plain.screenshot) << "the menus look different";
}

TEST_F(IntroPreloadTest, AListThatNoLongerFitsTheMenuIsReplacedAndItsExtrasLetGo) {
    const std::string listPath = IntroScene::menuPictureListPath();
    introToMenu(false);
    std::vector<std::string> listed = readPictureList(listPath);
    ASSERT_FALSE(listed.empty());

    // A stale list: pictures the menu does not show, one that is gone, and half the real ones.
    std::vector<std::string> stale = {"inGame/pin.webp", "common/no_longer_here.webp"};
    stale.insert(stale.end(), listed.begin(), listed.begin() + static_cast<long>(listed.size() / 2));
    ASSERT_TRUE(writePictureList(listPath, stale));
    const Run run = introToMenu(true);
    EXPECT_EQ(readPictureList(listPath), listed);
    EXPECT_EQ(TextureCache::getInstance().preloadedWaiting(), 0) << "the extra picture was dropped";
    EXPECT_FALSE(run.screenshot.empty());
}

// Before the player's own list exists, the one recorded with the build is decoded ahead; the
// player's own is written only when the menu asks for something else.
TEST_F(IntroPreloadTest, AFirstLaunchTakesTheBuiltInListAndKeepsItsOwnOnlyWhenTheMenuDiffers) {
    const std::string listPath = IntroScene::menuPictureListPath();
    introToMenu(false);
    const std::vector<std::string> listed = readPictureList(listPath);
    ASSERT_FALSE(listed.empty());
    std::filesystem::remove(listPath);

    setBuiltinList(listed);
    const Run fromBuild = introToMenu(true);
    EXPECT_TRUE(fromBuild.preloadDone);
    EXPECT_FALSE(std::filesystem::exists(listPath)) << "the built-in list fits the menu";

    std::vector<std::string> other(listed.begin() + 1, listed.end());
    other.push_back("inGame/pin.webp");
    setBuiltinList(other);
    introToMenu(true);
    EXPECT_EQ(readPictureList(listPath), listed);
}

}  // namespace
