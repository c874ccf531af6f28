// The soak tool's hold on one running game.
#include "tools/soak/Driver.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "game/board/GameManager.h"
#include "game/editor/MapTool.h"
#include "game/menu/MainScene.h"
#include "game/play/GameScene.h"
#include "game/ui/UIManager.h"

namespace soak {

namespace {
// Owns one headless game session and lets the caller play it by writing input script text. Taps
// and drags become script lines that the session's runner parses and plays, while the plain waits
// step the same runner frame by frame until it reports that no more frames will come. A log sink,
// set for the driver's lifetime, gathers error lines and counts watched ones, and a global
// scheduler callback counts frames. The free functions work out where a node is on screen and
// which menu items can be tapped.
bool isErrorLine(const std::string& line) { return line.rfind("<ERROR", 0) == 0 || line.rfind("< ERROR", 0) == 0; }
}  // namespace

Driver::Driver(const Options& options) {
    eng::setLogToStderr(false);
    // Set before the session is built, so lines logged while it is constructed are caught too.
    eng::setLogSink([this](const std::string& line) {
        if (isErrorLine(line)) errors.push_back(line);
        if (auto it = watched.find(line); it != watched.end()) ++it->second;
    });
    game = std::make_unique<GameSession>(options);
    eng::Scheduler::getInstance().scheduleGlobal([this](float) { ++frameTotal; }, "soak-frames");
}

Driver::~Driver() {
    eng::Scheduler::getInstance().unscheduleGlobal("soak-frames");
    // The session goes while the sink is still set, so errors logged during its teardown still
    // land in live containers. The sink captures `this` and has to be cleared before the driver is
    // gone.
    game.reset();
    eng::setLogSink(nullptr);
    eng::setLogToStderr(true);
}

bool Driver::start() { return game->start(); }

void Driver::script(const std::string& lines) {
    std::string error;
    if (!game->runner().parse(lines, error)) {
        std::fprintf(stderr, "bw-soak: bad input command (%s): %s\n", error.c_str(), lines.c_str());
        std::abort();
    }
    game->runner().run();
}

void Driver::frames(int count) {
    for (int i = 0; i < count && game->runner().frame(); ++i) {
    }
}

// Sixty frames make a virtual second, rounded to the nearest frame: 0.33 s is 19.8, so 20 frames.
void Driver::seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

bool Driver::waitUntil(const std::function<bool()>& done, double maxSeconds) {
    int limit = static_cast<int>(maxSeconds * 60.0 + 0.5);
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        if (!game->runner().frame()) return done();
    }
    // One last look, since the final frame may have made the condition true.
    return done();
}

void Driver::tap(eng::Vec2 p) { script("tap " + std::to_string(p.x) + " " + std::to_string(p.y)); }

void Driver::drag(eng::Vec2 from, eng::Vec2 to, double secs) {
    // 0.4 s gives 24 moves, one per frame; the minimum of 1 keeps a move in even the shortest
    // drag.
    int steps = std::max(1, static_cast<int>(secs * 60.0));
    std::string s = "down " + std::to_string(from.x) + " " + std::to_string(from.y) + "\n";
    for (int i = 1; i <= steps; ++i) {
        eng::Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        s += "wait 0.0166667\nmove " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    // Held still for a frame: the last move carries no speed into a glide.
    s += "wait 0.0166667\nmove " + std::to_string(to.x) + " " + std::to_string(to.y) + "\n";
    s += "wait 0.0166667\nup " + std::to_string(to.x) + " " + std::to_string(to.y) + "\n";
    script(s);
}

MainScene* Driver::mainScene() const {
    auto* ui = UIManager::getInstance();
    auto scene = ui->getMainScene<MainScene>();
    return ui->mainOnScreen() && scene && scene->isRunning() ? scene.get() : nullptr;
}

GameScene* Driver::gameScene() const {
    auto scene = GameManager::getInstance()->getGameScene<GameScene>();
    return scene && scene->isRunning() ? scene.get() : nullptr;
}

MapTool* Driver::mapTool() const {
    auto scene = GameManager::getInstance()->getMapTool<MapTool>();
    return scene && scene->isRunning() ? scene.get() : nullptr;
}

std::vector<std::string> Driver::takeErrors() {
    std::vector<std::string> out;
    out.swap(errors);
    return out;
}

bool Driver::gameEnded() const { return eng::Director::getInstance().isEnding(); }

eng::Vec2 screenCentre(const eng::Node& node) {
    eng::Rect box = node.getBoundingBox();
    eng::Vec2 mid(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    // The bounding box is in the parent's space, so the parent does the conversion.
    return node.getParent() ? node.getParent()->convertToWorldSpace(mid) : mid;
}

bool onScreen(const eng::Node& node) {
    if (!node.isRunning()) return false;
    for (const eng::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

namespace {
void collectItems(eng::Node& node, std::vector<eng::MenuItem*>& out) {
    if (!node.isVisible()) return;
    // A disabled menu hides its whole subtree from the result, even items that are enabled
    // themselves.
    if (auto* menu = dynamic_cast<eng::Menu*>(&node); menu && !menu->isEnabled()) return;
    if (auto* item = dynamic_cast<eng::MenuItem*>(&node)) {
        if (item->isEnabled()) out.push_back(item);
        return;
    }
    for (const auto& child : node.getChildren()) collectItems(*child, out);
}
}  // namespace

std::vector<eng::MenuItem*> shownItems(eng::Node& root) {
    std::vector<eng::MenuItem*> out;
    // Ancestors are checked once here; collectItems only looks downwards from the root.
    if (onScreen(root)) collectItems(root, out);
    return out;
}

long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // Skips the six characters of "VmRSS:"; atol passes over the blanks and stops before the
        // unit.
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

bool stdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

}  // namespace soak
