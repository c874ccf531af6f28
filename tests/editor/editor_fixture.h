// Editor test set-up: fresh singletons, a writable map root, the editor on screen, touch and key helpers.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/PlatformCall.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/board/SpriteManager.h"
#include "game/editor/MapTool.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"
#include "support/game_test.h"

namespace bwtest {

class EditorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::FileUtils::getInstance().setSearchRoots({root.path, BW_TEST_RESOURCE_DIR});
        std::srand(1);
        showEditor();
    }

    void showEditor() {
        show(MapTool::createScene());
        editor = UIManager::getInstance()->getMapTool<MapTool>();
        ASSERT_TRUE(editor);
    }
    MapTool& ed() { return *editor; }
    static UIManager* ui() { return UIManager::getInstance(); }
    static GameManager* gm() { return GameManager::getInstance(); }

    void drag(eng::Vec2 from, eng::Vec2 to, int moves = 10) { GameTest::drag(from, to, moves); }
    void key(eng::KeyCode k) {
        eng::EventDispatcher::getInstance().keyPressed(k);
        eng::EventDispatcher::getInstance().keyReleased(k);
        step(1);
    }
    void typeDigits(const std::string& digits) {
        for (char c : digits) key(static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::KEY_0) + (c - '0')));
    }

    // Screen centre of a menu item, for pressing it with a real touch.
    static eng::Vec2 centreOf(const std::shared_ptr<eng::Node>& n) {
        eng::Rect box = n->getBoundingBox();
        eng::Vec2 mid(box.getMidX(), box.getMidY());
        return n->getParent() ? n->getParent()->convertToWorldSpace(mid) : mid;
    }
    // The menu item showing a text (the first one when several do).
    std::shared_ptr<eng::MenuItemLabel> button(const std::string& text, int nth = 0) {
        auto menu = ui()->mapToolMenu.lock();
        if (!menu) return nullptr;
        for (auto& c : menu->getChildren()) {
            auto item = std::dynamic_pointer_cast<eng::MenuItemLabel>(c);
            if (item && item->getLabel() && item->getLabel()->getString() == text && nth-- == 0) return item;
        }
        return nullptr;
    }
    void press(const std::string& text, int nth = 0) {
        auto b = button(text, nth);
        ASSERT_TRUE(b) << text;
        tap(centreOf(b));
    }
    void pressMode(int mode) {
        auto b = ui()->mapToolModeBtns[static_cast<size_t>(mode)].lock();
        ASSERT_TRUE(b);
        tap(centreOf(b));
    }
    void pressField(int field) {
        auto b = ui()->getNumberInsertStr(field);
        ASSERT_TRUE(b);
        tap(centreOf(b));
    }
    std::string fieldText(int field) {
        auto b = ui()->getNumberInsertStr(field);
        return b ? b->getLabel()->getString() : "<none>";
    }
    static std::string labelText(const std::weak_ptr<eng::Label>& l) {
        auto s = l.lock();
        return s ? s->getString() : "<none>";
    }
    static eng::Color3B labelColour(const std::weak_ptr<eng::MenuItemLabel>& w) {
        auto item = w.lock();
        return item && item->getLabel() ? item->getLabel()->getColor() : eng::Color3B(1, 2, 3);
    }

    // Taps empty board points one after another in the current mode.
    void tapChain(const std::vector<eng::Vec2>& points) {
        for (auto p : points) tap(p);
    }
    // Whether some line joins a and b (either way when anyDirection).
    int lineIndex(int a, int b, bool anyDirection = false) {
        for (size_t i = 0; i < ed().lines.size(); ++i) {
            const Line& l = ed().lines[i];
            if ((l.startPin == a && l.endPin == b) || (anyDirection && l.startPin == b && l.endPin == a))
                return static_cast<int>(i);
        }
        return -1;
    }
    std::string mapPath(int stage, int round) { return root.path + gm()->getFileName(stage, round); }

    TempDir root;
    std::shared_ptr<MapTool> editor;
    LogCapture logs;
};

}  // namespace bwtest
