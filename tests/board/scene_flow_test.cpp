// The scene flow's registry: entering a scene registers it and sets the scene code; on-screen answers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Node.h"
#include "game/board/GameManager.h"
#include "game/board/SceneFlow.h"

namespace {

using flow::SceneId;

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override { GameManager::releaseInstance(); }
    void TearDown() override {
        flow::setEnterListener(nullptr);
        GameManager::releaseInstance();
    }
    GameManager* gm() { return GameManager::getInstance(); }
};

TEST_F(SceneFlowTest, EnteringRegistersTheSceneAndSetsItsCode) {
    struct Case {
        SceneId id;
        int32_t code;  // the scene code afterwards, from a start of 1001
        std::weak_ptr<eng::Node> GameManager::*handle;
    };
    const Case cases[] = {
        {SceneId::MainMenu, GameManager::kMainSceneCode, &GameManager::mainScene},
        {SceneId::Play, GameManager::kGameSceneCode, &GameManager::gameScene},
        {SceneId::MapTool, GameManager::kMainSceneCode, &GameManager::mapTool},
        {SceneId::More, GameManager::kMoreSceneCode, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        GameManager::releaseInstance();
        gm()->sceneCode = GameManager::kMainSceneCode;
        std::vector<SceneId> heard;
        flow::setEnterListener([&](SceneId id, const std::shared_ptr<eng::Node>&) { heard.push_back(id); });
        auto node = eng::Node::create();
        flow::enter(c.id, node);
        EXPECT_EQ(gm()->sceneCode, c.code);
        if (c.handle) {
            EXPECT_EQ((gm()->*c.handle).lock(), node);
        }
        EXPECT_EQ(heard, std::vector<SceneId>{c.id}) << "the interface manager hears of every scene once";
    }
}

TEST_F(SceneFlowTest, OnScreenFollowsTheCodeAndTheSceneLife) {
    auto menu = eng::Node::create();
    flow::enter(SceneId::MainMenu, menu);
    EXPECT_TRUE(flow::onScreen(SceneId::MainMenu));
    EXPECT_FALSE(flow::onScreen(SceneId::Play));

    // The play scene is built while the menu still lives: the code moves on, nothing is cleared.
    auto play = eng::Node::create();
    flow::enter(SceneId::Play, play);
    EXPECT_FALSE(flow::onScreen(SceneId::MainMenu));
    EXPECT_TRUE(flow::onScreen(SceneId::Play));
    EXPECT_EQ(gm()->mainScene.lock(), menu);

    // A scene that is gone is never on screen, even with its code still set.
    play.reset();
    EXPECT_EQ(gm()->sceneCode, GameManager::kGameSceneCode);
    EXPECT_FALSE(flow::onScreen(SceneId::Play));
    EXPECT_TRUE(gm()->gameScene.expired());
}

TEST_F(SceneFlowTest, TheEditorIsOnScreenWhileItRuns) {
    // The editor has no scene code: running is what counts, and entering it leaves the menu's code.
    auto root = eng::Scene::create();
    auto menu = eng::Node::create();
    flow::enter(SceneId::MainMenu, menu);
    auto editor = eng::Node::create();
    flow::enter(SceneId::MapTool, editor);
    EXPECT_FALSE(flow::onScreen(SceneId::MapTool)) << "built, not yet running";
    root->addChild(editor);
    root->onEnter();
    EXPECT_TRUE(editor->isRunning());
    EXPECT_TRUE(flow::onScreen(SceneId::MapTool));
    EXPECT_TRUE(flow::onScreen(SceneId::MainMenu)) << "the code still says 1001";
    root->onExit();
}

}  // namespace
