// How the window behaves for a player: no display is said at once, the terminal stays quiet with
// the log in a file, the window's place and fullscreen state come back next time, F11 and Alt+Enter
// switch fullscreen, focus loss is the background, and docks can tell the window apart.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/KeyNav.h"
#include "engine/Node.h"
#include "engine/WindowPlace.h"
#include "engine/backend/Backend.h"
#include "support/test_env.h"

namespace {

const std::string kGame = std::string(BW_BINARY_DIR) + "desktop/brindlewick";

// A window on SDL's display-less video driver, with no sound device needed.
std::string windowRun(const std::string& writable, const std::string& flags) {
    return "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + kGame + " --platform quiet --writable " + writable + " " +
           flags;
}

TEST(WindowBehaviour, NoDisplaySaysSoAtOnceAndNamesHeadless) {
    bwtest::TempDir dir;
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    // Bounded, so the old behaviour (an unseen window running on) fails instead of hanging.
    EXPECT_EQ(bwtest::exitStatus(env + "timeout 20 " + kGame + " --writable " + dir.path + "w 2>" + dir.path +
                                 "err.txt >/dev/null"),
              1);
    const auto lines = bwtest::linesOf(bwtest::readText(dir.path + "err.txt"));
    ASSERT_EQ(lines.size(), 1u) << bwtest::readText(dir.path + "err.txt");
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
    // Headless needs none.
    EXPECT_EQ(bwtest::exitStatus(env + kGame + " --headless --platform quiet --writable " + dir.path +
                                 "h --frames 2 >/dev/null 2>&1"),
              0);
}

TEST(WindowBehaviour, AWindowLogsToItsFileAndKeepsTheTerminalQuiet) {
    bwtest::TempDir dir;
    const std::string w = dir.path + "w/";
    const std::string started = "IntroScene Start";
    struct Run {
        const char* what;
        std::string flags;
        bool lineOnStderr;
    };
    const Run runs[] = {
        {"first window", "--frames 20", false},
        {"second window", "--frames 20", false},
        {"verbose", "--frames 20 --verbose", true},
        {"own log file", "--frames 20 --log " + dir.path + "own.txt", false},
        {"headless", "--headless --frames 20", true},
    };
    std::string firstLog;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        const std::string err = dir.path + "err.txt";
        ASSERT_EQ(bwtest::exitStatus(windowRun(w, run.flags) + " 2>" + err + " >/dev/null"), 0);
        const std::string text = bwtest::readText(err);
        EXPECT_EQ(text.find(started) != std::string::npos, run.lineOnStderr) << text;
        if (!run.lineOnStderr) {
            EXPECT_EQ(text, "");
        }
        if (firstLog.empty()) {
            firstLog = bwtest::readText(w + "brindlewick.log");
            EXPECT_NE(firstLog.find(started), std::string::npos);
        } else if (std::string(run.what) == "second window") {
            // The run before is kept beside the new log.
            EXPECT_EQ(bwtest::readText(w + "brindlewick.log.1"), firstLog);
            EXPECT_NE(bwtest::readText(w + "brindlewick.log").find(started), std::string::npos);
        }
    }
    EXPECT_NE(bwtest::readText(dir.path + "own.txt").find(started), std::string::npos);
}

// Warnings the player should see reach the terminal of a quiet window, one line each.
TEST(WindowBehaviour, WarningsForThePlayerStillReachTheTerminalOnce) {
    bwtest::TempDir dir;
    // A fontconfig that knows one face only: the game's other families are missing. The play screen
    // has labels soon after the intro.
    std::filesystem::create_directories(dir.path + "fonts");
    std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    dir.path + "fonts/DejaVuSans.ttf");
    bwtest::writeText(dir.path + "fonts.conf",
                      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      "<fontconfig><dir>" +
                          dir.path + "fonts</dir><cachedir>" + dir.path + "cache</cachedir></fontconfig>\n");
    struct Case {
        const char* what;
        std::string env;
        const char* prefix;
    };
    const Case cases[] = {
        {"no sound device", "SDL_AUDIODRIVER=alsa AUDIODEV=bw-no-such-device", "audio: no sound device"},
        {"a font missing", "SDL_AUDIODRIVER=dummy FONTCONFIG_FILE=" + dir.path + "fonts.conf", "font: no "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string err = dir.path + "err.txt";
        const std::string cmd = "SDL_VIDEODRIVER=dummy " + c.env + " " + kGame + " --platform quiet --writable " +
                                dir.path + "w --start stage:1 --frames 100 2>" + err;
        ASSERT_EQ(bwtest::exitStatus(cmd), 0);
        const auto lines = bwtest::linesOf(bwtest::readText(err));
        ASSERT_FALSE(lines.empty());
        std::set<std::string> seen;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.rfind(c.prefix, 0), 0u) << line;
            EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
        }
    }
}

TEST(WindowBehaviour, PlaceAndFullscreenComeBackNextTime) {
    bwtest::TempDir dir;
    const std::string w = dir.path + "w/";
    ASSERT_EQ(bwtest::exitStatus(windowRun(w, "--frames 5 >/dev/null 2>&1")), 0);
    const auto first = eng::parseWindowPlace(bwtest::readText(w + "window.txt"));
    ASSERT_TRUE(first);
    EXPECT_GE(first->width, eng::kMinWindowWidth);
    EXPECT_FALSE(first->fullscreen);
    // Nothing of the window goes into the player's record.
    EXPECT_EQ(bwtest::readText(w + "playerInfomation.json").find("fullscreen"), std::string::npos);

    struct Case {
        const char* what;
        eng::WindowPlace saved;
        int width, height;
    };
    const Case cases[] = {
        {"fullscreen, its window size kept", {10, 20, 300, 600, true}, 300, 600},
        {"too small: the minimum", {10, 20, 60, 60, false}, eng::kMinWindowWidth, eng::kMinWindowHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bwtest::writeText(w + "window.txt", eng::formatWindowPlace(c.saved));
        ASSERT_EQ(bwtest::exitStatus(windowRun(w, "--frames 5 >/dev/null 2>&1")), 0);
        const auto after = eng::parseWindowPlace(bwtest::readText(w + "window.txt"));
        ASSERT_TRUE(after);
        EXPECT_EQ(after->fullscreen, c.saved.fullscreen);
        EXPECT_EQ(after->width, c.width);
        EXPECT_EQ(after->height, c.height);
    }
}

TEST(WindowBehaviour, DocksSeeTheAppIdTheTitleAndAnIcon) {
    if (bwtest::exitStatus("command -v xvfb-run >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no xvfb-run or xprop";
    }
    bwtest::TempDir dir;
    struct Case {
        const char* what;
        std::string env;
        std::string wmClass;
    };
    // The user's own class stays theirs.
    const Case cases[] = {{"unset", "env -u SDL_VIDEO_X11_WMCLASS", "com.quovana.Brindlewick"},
                          {"the user's", "env SDL_VIDEO_X11_WMCLASS=mine", "mine"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = dir.path + "xprop.txt";
        const std::string inner =
            c.env + " " + kGame + " --platform quiet --writable " + dir.path +
            "w --frames 900 >/dev/null 2>&1 & game=$!; " +
            "for i in $(seq 100); do xprop -name Brindlewick WM_CLASS >/dev/null 2>&1 && break; "
            "sleep 0.1; done; xprop -name Brindlewick WM_CLASS WM_NAME _NET_WM_ICON | cut -c1-200 > " +
            out + "; kill $game; wait $game";
        bwtest::exitStatus("xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '" + inner + "' >/dev/null 2>&1");
        const std::string text = bwtest::readText(out);
        EXPECT_NE(text.find("WM_CLASS(STRING) = \"" + c.wmClass + "\", \"" + c.wmClass + "\""), std::string::npos)
            << text;
        EXPECT_NE(text.find("WM_NAME(STRING) = \"Brindlewick\""), std::string::npos) << text;
        EXPECT_NE(text.find("_NET_WM_ICON(CARDINAL) = "), std::string::npos) << text;
    }
}

// The window's own events, on SDL's display-less driver in this process.
class SdlWindowTest : public ::testing::Test {
protected:
    struct App : eng::Application {
        bool applicationDidFinishLaunching() override { return true; }
        // As the game does: the frame loop stops in the background.
        void applicationDidEnterBackground() override {
            ++background;
            eng::Director::getInstance().stopAnimation();
        }
        void applicationWillEnterForeground() override {
            ++foreground;
            eng::Director::getInstance().startAnimation();
        }
        int background = 0, foreground = 0;
    };
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        eng::BackendConfig config;
        config.place = eng::WindowPlace{0, 0, 1000, 700, false};
        backend = eng::makeSdlBackend(config);
        view = backend->createView("test");
        ASSERT_TRUE(view);
    }
    void TearDown() override {
        eng::Director::getInstance().reset();
        eng::Director::getInstance().startAnimation();
        eng::Director::getInstance().setOpenGLView(nullptr);
        view.reset();
        backend.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        backend->pumpEvents(app);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
        backend->pumpEvents(app);
    }
    bool fullscreen() const { return backend->windowPlace() && backend->windowPlace()->fullscreen; }
    // Runs a scene on this window's view; where each touch begins lands in `touches`.
    std::shared_ptr<eng::Scene> runTouchedScene() {
        auto& director = eng::Director::getInstance();
        director.setOpenGLView(view);
        auto scene = eng::Scene::create();
        director.runWithScene(scene);
        auto touch = eng::TouchListener::create();
        touch->onTouchBegan = [this](eng::Touch& t) {
            touches.push_back(t.getLocation());
            return true;
        };
        eng::EventDispatcher::getInstance().addTouchListener(touch, scene);
        return scene;
    }
    std::vector<eng::Vec2> touches;
    App app;
    std::unique_ptr<eng::Backend> backend;
    std::shared_ptr<eng::GLView> view;
};

TEST_F(SdlWindowTest, F11AndAltEnterSwitchFullscreenAndPlainEnterDoesNot) {
    EXPECT_FALSE(fullscreen());
    key(SDLK_F11);
    EXPECT_TRUE(fullscreen());
    key(SDLK_F11);
    EXPECT_FALSE(fullscreen());
    key(SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(fullscreen());
    key(SDLK_RETURN);
    EXPECT_TRUE(fullscreen());
    key(SDLK_KP_ENTER, KMOD_RALT);
    EXPECT_FALSE(fullscreen());
}

TEST_F(SdlWindowTest, LosingFocusIsTheBackgroundOnceUntilItComesBack) {
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 0);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
}

TEST_F(SdlWindowTest, InTheBackgroundAnExposedWindowShowsItsLastFrameAgain) {
    auto& director = eng::Director::getInstance();
    director.setOpenGLView(view);
    director.runWithScene(eng::Scene::create());
    backend->frame();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_FALSE(director.isAnimating());
    const auto drawn = director.getDrawnFrames();
    backend->frame();
    EXPECT_EQ(director.getDrawnFrames(), drawn);
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    backend->frame();
    EXPECT_EQ(director.getDrawnFrames(), drawn + 1);
    backend->frame();
    EXPECT_EQ(director.getDrawnFrames(), drawn + 1);
}

TEST_F(SdlWindowTest, KeysOfKeyboardPlayBecomeTapsAndEnterGoesOnWithoutACursor) {
    auto scene = runTouchedScene();
    const std::vector<eng::Vec2>& taps = touches;
    int enters = 0;
    auto keys = eng::KeyListener::create();
    keys->onKeyPressed = [&enters](eng::KeyCode k) { enters += k == eng::KeyCode::ENTER; };
    eng::EventDispatcher::getInstance().addKeyListener(keys, scene);
    eng::KeyNavigator::getInstance().setTargets(scene, [] { return std::vector<eng::Rect>{{330, 610, 60, 60}}; });

    key(SDLK_RETURN);  // no cursor yet: the game's Enter
    EXPECT_EQ(enters, 1);
    key(SDLK_DOWN);
    ASSERT_TRUE(eng::KeyNavigator::getInstance().cursor());
    key(SDLK_RETURN);  // taps under the cursor instead
    key(SDLK_SPACE);
    EXPECT_EQ(enters, 1);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0], eng::Vec2(360, 640));
    // A mouse press hides the cursor; Enter is the game's again.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    backend->pumpEvents(app);
    EXPECT_FALSE(eng::KeyNavigator::getInstance().cursor());
    key(SDLK_RETURN);
    EXPECT_EQ(enters, 2);
}

// A finger and the mouse on the same window pixel touch the same design point: both through the box.
TEST_F(SdlWindowTest, FingersAndTheMouseMapThroughTheBox) {
    runTouchedScene();
    const eng::Size frame = view->getFrameSize();
    // The middle of the window, and a point three quarters of the way across and down.
    for (const auto& [fx, fy] : {std::pair{0.5f, 0.5f}, std::pair{0.75f, 0.75f}}) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(fx * frame.width);
        e.button.y = static_cast<int>(fy * frame.height);
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        SDL_Event f{};
        f.type = SDL_FINGERDOWN;
        f.tfinger.x = static_cast<float>(e.button.x) / frame.width;
        f.tfinger.y = static_cast<float>(e.button.y) / frame.height;
        SDL_PushEvent(&f);
        f.type = SDL_FINGERUP;
        SDL_PushEvent(&f);
        backend->pumpEvents(app);
    }
    ASSERT_EQ(touches.size(), 4u);
    EXPECT_NEAR(touches[0].x, 360, 2);
    EXPECT_NEAR(touches[0].y, 640, 2);
    for (size_t i = 0; i < 4; i += 2) {
        EXPECT_NEAR(touches[i + 1].x, touches[i].x, 2);
        EXPECT_NEAR(touches[i + 1].y, touches[i].y, 2);
    }
    // In the wide window, three quarters across lies beyond the box's right edge.
    EXPECT_GT(touches[2].x, 720);
}

TEST_F(SdlWindowTest, TheViewKeepsTheBoardsAspectAndTheWindowItsMinimum) {
    EXPECT_TRUE(view->getKeepAspect());
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_TRUE(window);
    int w = 0, h = 0;
    SDL_GetWindowMinimumSize(window, &w, &h);
    EXPECT_EQ(w, eng::kMinWindowWidth);
    EXPECT_EQ(h, eng::kMinWindowHeight);
}

}  // namespace
