// A headless game driven like a player: script commands through the input path, probes of the
// scenes on screen, the frame count, error lines of the log and the process's resident memory.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "desktop/Session.h"
#include "engine/Geometry.h"
#include "engine/Menu.h"
#include "engine/Node.h"

class GameScene;
class MainScene;
class MapTool;

namespace soak {

class Driver {
public:
    explicit Driver(const Options& options);
    ~Driver();
    bool start();

    // Runs script lines (the input scripts' commands); a malformed line is a fault of the caller.
    void script(const std::string& lines);
    void frames(int count);
    void seconds(double s);
    // Runs frames until `done` holds or the virtual time is up; true when it held.
    bool waitUntil(const std::function<bool()>& done, double maxSeconds);
    void tap(eng::Vec2 p);
    // A slow drag that ends at rest, so a list does not glide on.
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds);

    // The scenes as the game registers them; null when not the one on screen.
    MainScene* mainScene() const;
    GameScene* gameScene() const;
    MapTool* mapTool() const;

    long frameCount() const { return frameTotal; }
    // Lines beginning "<ERROR" or "< ERROR" logged since the last call.
    std::vector<std::string> takeErrors();
    bool gameEnded() const;
    // How often a whole line has been logged since it was first watched.
    void watchLine(const std::string& line) { watched.emplace(line, 0); }
    int timesLogged(const std::string& line) const {
        auto it = watched.find(line);
        return it == watched.end() ? 0 : it->second;
    }
    GameSession& session() { return *game; }

private:
    std::unique_ptr<GameSession> game;
    long frameTotal = 0;
    std::vector<std::string> errors;
    std::map<std::string, int> watched;
};

// The centre of a node's box in screen (design) coordinates.
eng::Vec2 screenCentre(const eng::Node& node);
// Whether the node and all its parents are shown and part of the running scene.
bool onScreen(const eng::Node& node);
// Enabled menu items under `root` that are on screen, in drawing order of their menus.
std::vector<eng::MenuItem*> shownItems(eng::Node& root);
// The process's resident memory in kilobytes (0 when unknown).
long residentKb();
// Whether standard output is a terminal (progress bar) or not (a line per step).
bool stdoutIsTerminal();

}  // namespace soak
