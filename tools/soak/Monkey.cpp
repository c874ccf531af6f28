// Seeded random input on every screen, in a child process watched by the parent.
#include "tools/soak/Monkey.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "game/app/StartTarget.h"
#include "game/menu/MainScene.h"
#include "game/platform/Adapter.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "tools/soak/Driver.h"
#include "tools/soak/Record.h"
#include "tools/soak/Soak.h"

namespace soak {

namespace {

// Shown in step descriptions: printable ASCII as is, the rest as \xNN, long texts shortened.
std::string shown(const std::string& text) {
    std::string out;
    // The limit is tested on the escaped output, not on the input: an unprintable byte takes four
    // characters, so a run of them stops after 15 bytes. The backslash is escaped too, so that a
    // literal one can't be mistaken for the start of an escape.
    for (size_t i = 0; i < text.size() && out.size() < 60; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    if (text.size() > 60) out += "...(" + std::to_string(text.size()) + " bytes)";
    return "\"" + out + "\"";
}

// The record's save version plus `by`, held at the largest version (a restore may have put it there).
int64_t newerVersion(int by) {
    int64_t v = PlayerInfo::getInstance()->saveVersion;
    // Compared by subtraction, because v + by could overflow, which is undefined for signed
    // integers. With by = 1 and v at the maximum, v > max - 1 holds and the maximum is returned.
    return v > std::numeric_limits<int64_t>::max() - by ? std::numeric_limits<int64_t>::max() : v + by;
}

}  // namespace

MonkeyInput::MonkeyInput(uint64_t seed) : rng(seed) {}

uint64_t MonkeyInput::next() { return rng(); }
// The standard fixes the engine's sequence for a seed but leaves the algorithms of its
// distributions open, so a plain remainder is used. An n of 0 or less gives 0 and takes nothing
// from the stream.
int MonkeyInput::below(int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<uint64_t>(n)); }
// The + 1 makes hi reachable: between(30, 150) is 30 + below(121). When hi is less than lo the
// result is lo.
int MonkeyInput::between(int lo, int hi) { return lo + below(hi - lo + 1); }
// below(100) gives 0 to 99, so 0 percent never passes and 100 always does.
bool MonkeyInput::chance(int percent) { return below(100) < percent; }
eng::Vec2 MonkeyInput::point() {
    // A little beyond the screen too: touches at the edges and outside the design area.
    return eng::Vec2(static_cast<float>(between(-20, 740)), static_cast<float>(between(-20, 1300)));
}

int MonkeyInput::hostileInt() {
    static const int kValues[] = {0, 1, 2, 5, 6, 21, 22, -1, -999, INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1};
    // About one call in four takes the low 32 bits of a draw, so any int can come up, not just the
    // listed ones.
    if (chance(25)) return static_cast<int>(static_cast<uint32_t>(next()));
    return kValues[below(static_cast<int>(std::size(kValues)))];
}

std::string MonkeyInput::hostileText(const std::string& currentRecord) {
    // Cases 11 and 12 share one branch, so the altered record comes up about twice as often as any
    // other form.
    switch (below(14)) {
        case 0:
            return "";
        case 1:
            return std::to_string(hostileInt());
        case 2:
            // One past each end of the 32-bit signed range.
            return between(0, 1) ? "2147483648" : "-2147483649";
        case 3:
            return "99999999999999999999999999";
        case 4:
            return std::string(static_cast<size_t>(between(1000, 200000)), static_cast<char>('0' + below(10)));
        case 5: {
            // Bytes that are not UTF-8: lone continuation bytes, overlong forms, cut sequences.
            static const char* const kBad[] = {
                "\xff\xfe", "\x80\x80", "\xc0\xaf", "\xe2\x82", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80", "abc\xc3"};
            std::string s;
            for (int i = between(1, 8); i > 0; --i) s += kBad[below(static_cast<int>(std::size(kBad)))];
            return s;
        }
        case 6:
            return "$0.99|$1.99|$3.99|$9.99|$16.99|$34.99";
        case 7:
            return std::string(static_cast<size_t>(between(0, 40)), '|');
        case 8: {
            // Up to 100000 arrays opened and never closed: a parser that recurses needs a stack
            // frame for each level.
            std::string deep(static_cast<size_t>(between(100, 100000)), '[');
            return chance(50) ? deep : "{\"saveVersion\":99999999," + std::string("\"a\":") + deep;
        }
        case 9:
            // The first version is the largest unsigned 64-bit number and does not fit int64_t;
            // the second is the largest that does, the value at which newerVersion stops rising.
            return between(0, 1) ? "{\"saveVersion\":18446744073709551615,\"gold\":-5}"
                                 : "{\"saveVersion\":9223372036854775807,\"challengeStageNumber\":2147483647}";
        case 10:
            return "{\"saveVersion\":1e400,\"gold\":1e400,\"achiCheck\":[1,2,3],\"tutorial\":\"no\"}";
        case 11:
        case 12: {
            // The current record, newer, with one field made odd.
            std::string doc = currentRecord;
            static const char* const kKeys[] = {"\"gold\":",   "\"challengeStageNumber\":", "\"bestScore\":",
                                                "\"review\":", "\"stageClearNumber\":",     "\"lastContactDay\":"};
            const char* key = kKeys[below(static_cast<int>(std::size(kKeys)))];
            size_t at = doc.find(key);
            if (at != std::string::npos) {
                // The old value is taken to run up to the next comma or brace, which fits plain
                // numbers: "gold":120, can become "gold":-999, with the comma kept. A key that is
                // not found leaves the document as it is.
                size_t from = at + std::strlen(key), to = doc.find_first_of(",}", from);
                if (to != std::string::npos) doc.replace(from, to - from, std::to_string(hostileInt()));
            }
            size_t v = doc.find("\"saveVersion\":");
            if (v != std::string::npos) {
                // 14 is the length of "saveVersion": with its quotes and colon.
                size_t from = v + 14, to = doc.find_first_of(",}", from);
                if (to != std::string::npos) doc.replace(from, to - from, std::to_string(newerVersion(between(1, 3))));
            }
            return doc;
        }
        default: {
            std::string s;
            for (int i = between(0, 64); i > 0; --i) s += static_cast<char>(below(256));
            return s;
        }
    }
}

namespace {

// The order matters: messageStep draws again from the first nine alone, so a code added to or
// taken from that group needs the 9 there changed as well.
constexpr int kReceiveCodes[] = {5, 14, 15, 16, 17, 19, 20, 27, 28, 0, -1, 1, 12, 26, 29, 99, INT_MIN, INT_MAX};

// Plays one seeded run in the calling process. run() launches the game and then, for each step,
// starts it again if it has ended, announces the step, draws and does it, announces what it did,
// checks the save file and counts the screen. Every choice comes from the one MonkeyInput stream,
// so adding, removing or reordering a draw changes what the later steps of a seed do, and failures
// noted under the old order no longer replay.
class MonkeyRun {
public:
    MonkeyRun(const MonkeyConfig& c, const std::string& dir) : config(c), workDir(dir), input(c.seed) {}

    // Runs steps until the time or the step count is up; calls `before` and `after` around each step.
    // Returns 0 when every check held.
    int run(const std::function<void(long, const std::string&)>& before, const std::function<void(long)>& after);
    // Filled in before run() returns 1 and left empty when it returns 0.
    std::string failure;
    // Steps that ended on each screen, and how often the game was started.
    std::string tally() const {
        return "steps ended on the main menu " + std::to_string(onMenu) + ", stage play " + std::to_string(onStage) +
               ", challenge " + std::to_string(onChallenge) + ", editor " + std::to_string(onEditor) + ", elsewhere " +
               std::to_string(elsewhere) + "; game started " + std::to_string(launches) + " times";
    }

private:
    // Exactly one counter rises per call, and run() calls this only after the check has passed, so
    // the five add up to the steps that held.
    void count() {
        if (driver->mainScene())
            ++onMenu;
        else if (GameScene* g = driver->gameScene())
            ++(g->gameMode == GameScene::kChallengeMode ? onChallenge : onStage);
        else if (driver->mapTool())
            ++onEditor;
        else
            ++elsewhere;
    }
    long onMenu = 0, onStage = 0, onChallenge = 0, onEditor = 0, elsewhere = 0;
    Options options() const {
        Options o;
        o.headless = true;
        // check() reads the save file from this same folder, so the two paths must agree. A launch
        // does not empty it, so a game started again within a run finds the files the last one
        // left.
        o.writable = workDir + "game/";
        o.platform = "sandbox";
        o.now = config.now;
        o.logFile = config.logFile;
        if (!config.resources.empty()) o.resources.push_back(config.resources);
        return o;
    }
    bool launch();
    // Draws one step, does it, and says what it did.
    std::string step();
    std::string touchStep(int kind);
    std::string messageStep();
    std::string sceneStep();
    std::string recordStep();
    bool check(long index);

    MonkeyConfig config;
    std::string workDir;
    MonkeyInput input;
    std::unique_ptr<Driver> driver;
    int launches = 0;
};

bool MonkeyRun::launch() {
    // The old Driver must be gone before the new one is built. Assigning straight away would build
    // the new one first, and the old destructor would then remove the log sink and the frame
    // counter that the new one had just set.
    driver.reset();
    driver = std::make_unique<Driver>(options());
    if (!driver->start()) return false;
    ++launches;
    driver->seconds(2.5);  // the intro
    return true;
}

std::string MonkeyRun::touchStep(int kind) {
    auto num = [](eng::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    // Drawn before the kind is looked at, so kinds 1 and 4 use up these two numbers too without
    // needing the point.
    eng::Vec2 p = input.point();
    if (kind == 0) {
        driver->tap(p);
        return "tap " + num(p);
    }
    if (kind == 1) {
        // A shown button: most of what a player touches.
        auto scene = eng::Director::getInstance().getRunningScene();
        auto items = scene ? shownItems(*scene) : std::vector<eng::MenuItem*>{};
        // Drawn before the list is tested, so a screen without buttons takes as many numbers from
        // the stream as one with them. The remainder fits the draw to the list: 530 with 7 buttons
        // gives index 5.
        int pick = input.below(1000);
        if (items.empty()) return "no button to tap";
        eng::Vec2 c = screenCentre(*items[static_cast<size_t>(pick) % items.size()]);
        driver->tap(c);
        return "tap button at " + num(c);
    }
    if (kind == 2) {
        int legs = input.between(1, 5);
        std::string s = "down " + num(p) + "\n", what = "drag " + num(p);
        for (int i = 0; i < legs; ++i) {
            eng::Vec2 q = input.point();
            int frames = input.between(1, 20);
            // Each leg covers the way from p to q in even shares, one per frame, and the next leg
            // starts at q with the finger still down. Unlike Driver::drag there is no rest before
            // the release, so the last leg's speed can carry into a glide.
            for (int k = 1; k <= frames; ++k) {
                eng::Vec2 m = p + (q - p) * (static_cast<float>(k) / static_cast<float>(frames));
                s += "wait 0.0166667\nmove " + num(m) + "\n";
            }
            what += " -> " + num(q);
            p = q;
        }
        s += "up " + num(p) + "\n";
        driver->script(s);
        return what;
    }
    if (kind == 3) {
        double hold = input.between(30, 150) / 100.0;
        driver->script("down " + num(p) + "\nwait " + std::to_string(hold) + "\nup " + num(p) + "\n");
        return "long press " + num(p);
    }
    // Pins of the board on screen: part of the stored answer, or all of it.
    GameScene* game = driver->gameScene();
    // Both numbers are drawn before the board is looked at, so the count of draws does not depend
    // on whether there is one.
    int steps = input.between(0, 40);
    bool full = input.chance(50);
    if (!game || game->pins.empty()) return "no board to play";
    // The start pin goes in front of the answer's pins. With start 3, answer 4, 7 and steps = 2,
    // pins 3 and 4 are tapped; with full set, all three are.
    std::vector<int> path{game->hintStartPin};
    for (int a : game->answer) path.push_back(a);
    size_t count = full ? path.size() : std::min(path.size(), static_cast<size_t>(steps));
    std::string what = "answer taps:";
    for (size_t i = 0; i < count; ++i) {
        int pin = path[i];
        // A pin outside the board would index past the end of pins, so the tapping ends there.
        if (pin < 0 || pin >= static_cast<int>(game->pins.size())) break;
        eng::Vec2 c = game->convertToWorldSpace(game->pins[static_cast<size_t>(pin)].position);
        driver->tap(c);
        what += " " + std::to_string(pin);
        // A tap can change the scene and the old one may then be destroyed, so the pointer is
        // compared here before the next round reads through it.
        if (driver->gameScene() != game) break;
    }
    return what;
}

std::string MonkeyRun::messageStep() {
    int code = kReceiveCodes[input.below(static_cast<int>(std::size(kReceiveCodes)))];
    // Nine of the eighteen codes are in the front group, so this second draw lifts its share from
    // 50 to about 65 percent.
    if (input.chance(30)) code = kReceiveCodes[input.below(9)];  // the codes the game answers, more often
    int form = input.below(4);
    auto* adapter = Adapter::getInstance();
    if (form == 0) {
        adapter->receive(code);
        return "receive " + std::to_string(code);
    }
    if (form == 1) {
        int v = input.hostileInt();
        adapter->receive(code, v);
        return "receive " + std::to_string(code) + " " + std::to_string(v);
    }
    // Taken afresh each time, so the altered record differs from the player's present state in
    // little but the changed fields.
    std::string record = PlayerInfo::getInstance()->toDocument();
    std::string text = input.hostileText(record);
    if (form == 2) {
        // Passed as a C string, so a text with a zero byte in it reaches the game only up to that
        // byte, while the description goes on past it.
        adapter->receive(code, text.c_str());
        return "receive " + std::to_string(code) + " " + shown(text);
    }
    // The achievement callback: a real identifier or a hostile text.
    auto& slots = PlayerInfo::getInstance()->achievements;
    if (input.chance(50)) text = slots[static_cast<size_t>(input.below(static_cast<int>(slots.size())))].id;
    adapter->callBackAchievement(text.c_str());
    return "achievement " + shown(text);
}

std::string MonkeyRun::sceneStep() {
    // Both numbers are drawn for each kind, needed or not. Kinds 3 and 4 both lead to a stage,
    // which makes it twice as likely as each other target.
    int kind = input.below(5), stage = input.between(1, 1000);
    if (kind == 0) {
        eng::Director::getInstance().replaceScene(MainScene::createScene());
        return "scene: main menu";
    }
    std::string target = kind == 1   ? "challenge:" + std::to_string(input.between(10, 30))
                         : kind == 2 ? std::string("editor")
                                     : "stage:" + std::to_string(stage);
    // When no scene comes back, the present one stays.
    if (auto scene = StartTarget::makeScene(target)) eng::Director::getInstance().replaceScene(scene);
    return "scene: " + target;
}

std::string MonkeyRun::recordStep() {
    auto* player = PlayerInfo::getInstance();
    if (input.chance(50)) {
        player->load();
        return "reload the record from the save file";
    }
    // A restore of the same record, newer.
    std::string doc = player->toDocument();
    size_t v = doc.find("\"saveVersion\":");
    if (v != std::string::npos) {
        size_t from = v + 14, to = doc.find_first_of(",}", from);
        doc.replace(from, to - from, std::to_string(newerVersion(1)));
    }
    Adapter::getInstance()->receive(27, doc.c_str());
    return "restore the record, one version newer";
}

std::string MonkeyRun::step() {
    // One roll of 0 to 99 is held against rising bounds, and a kind's share is the gap to the
    // bound before it: button taps get 38 - 18 = 20 percent, scene changes 88 - 85 = 3. Moving one
    // bound therefore changes two shares. What is left from 90 on is a wait of 0.05 to 3 s.
    int roll = input.below(100);
    std::string what;
    if (roll < 18)
        what = touchStep(0);
    else if (roll < 38)
        what = touchStep(1);
    else if (roll < 46)
        what = touchStep(2);
    else if (roll < 50)
        what = touchStep(3);
    else if (roll < 60)
        what = touchStep(4);
    else if (roll < 68) {
        driver->script("key back");
        what = "key back";
    } else if (roll < 71) {
        static const char* const kKeys[] = {"backspace", "enter", "0", "1", "5", "9"};
        std::string k = kKeys[input.below(6)];
        driver->script("key " + k);
        what = "key " + k;
    } else if (roll < 85)
        what = messageStep();
    else if (roll < 88)
        what = sceneStep();
    else if (roll < 90)
        what = recordStep();
    else {
        double s = input.between(5, 300) / 100.0;
        driver->seconds(s);
        what = "wait " + std::to_string(s);
    }
    // Gives the game some frames to act on the step before the save file is checked.
    driver->frames(input.between(1, 12));
    return what;
}

bool MonkeyRun::check(long index) {
    // Read from disk with the soak's own parser. A missing file passes, since the game may not
    // have saved yet; only a file that is there and does not parse is a failure.
    SavedRecord saved = readSavedRecord(workDir + "game/" + PlayerInfo::kSaveFileName);
    if (saved.present && !saved.parses) {
        failure = "step " + std::to_string(index) + ": the save file does not parse: " + saved.problem;
        return false;
    }
    return true;
}

int MonkeyRun::run(const std::function<void(long, const std::string&)>& before,
                   const std::function<void(long)>& after) {
    if (!launch()) {
        failure = "the game could not start";
        return 1;
    }
    // The clock starts after the first launch, so the intro takes nothing from the time asked for.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(config.minutes * 60.0);
    // A step count of 0 or more wins over the time, and 0 runs no step at all; a negative count
    // leaves the end to the clock. A replay needs the count, as the steps done in a given time
    // vary with the machine's speed.
    for (long i = 0; config.steps >= 0 ? i < config.steps : std::chrono::steady_clock::now() < until; ++i) {
        // The confirmed exit ends the game: the player starts it again.
        if (driver->gameEnded() && !launch()) {
            failure = "step " + std::to_string(i) + ": the game could not start again";
            return 1;
        }
        // The empty text marks the start and goes out before anything is drawn, so that a step
        // which crashes or hangs is still known by its number. The second call comes before the
        // check, so a step that fails it has been described.
        before(i, "");
        std::string what = step();
        before(i, what);
        if (!check(i)) return 1;
        count();
        after(i);
    }
    // The child process leaves through _Exit, which runs no destructors, so without this line the
    // game's shutdown would not be exercised there.
    driver.reset();
    return 0;
}

std::string escapeLine(const std::string& s) {
    std::string out;
    // The pipe carries one record per line, so a line break inside a text would cut it in two.
    for (char c : s) out += (c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

}  // namespace

// With replay set, the run happens in this process. Otherwise a forked child plays and reports
// over a pipe, while the parent follows the lines and then collects the exit status, so a crash or
// hang takes down only the child and the parent can still print the seed, the step and a replay
// command. Returns 0 when nothing was found. A folder made here is removed after such a run and
// kept after a failed one; a folder given by the caller is kept either way.
int runMonkey(const MonkeyConfig& config) {
    std::string dir = config.workDir.empty() ? makeTempFolder("bw-soak-monkey-") : config.workDir;
    if (dir.empty()) {
        std::fprintf(stderr, "bw-soak: cannot make a work folder\n");
        return 1;
    }
    if (dir.back() != '/') dir += '/';
    std::error_code ec;
    // A save left by an earlier run would make the same seed play out differently. Only the game
    // subfolder is emptied.
    std::filesystem::remove_all(dir + "game", ec);
    std::filesystem::create_directories(dir + "game", ec);
    auto wallStart = std::chrono::steady_clock::now();

    if (config.replay) {
        // In this process, every step printed before and after it runs.
        MonkeyRun run(config, dir);
        long last = -1;
        int status = run.run(
            [&last, wallStart](long i, const std::string& what) {
                // Steps are printed once they have run, so if one crashes, the last line shown
                // belongs to the step before it.
                if (what.empty()) return;
                last = i;
                double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
                std::printf("step %ld (%.2f s): %s\n", i, t, what.c_str());
                std::fflush(stdout);
            },
            [](long) {});
        if (status != 0)
            std::printf("FAILURE (seed %llu): %s\n", static_cast<unsigned long long>(config.seed), run.failure.c_str());
        else
            std::printf("replay of seed %llu: %ld steps, nothing found\n", static_cast<unsigned long long>(config.seed),
                        last + 1);
        std::printf("%s\n", run.tally().c_str());
        if (status == 0 && config.workDir.empty()) std::filesystem::remove_all(dir, ec);
        return status;
    }

    int fds[2];
    if (pipe(fds) != 0) return 1;
    // fork copies the stdio buffers, so text still waiting in stdout would exist in both
    // processes.
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        close(fds[0]);
        FILE* out = fdopen(fds[1], "w");
        MonkeyRun run(config, dir);
        int status = run.run(
            [out](long i, const std::string& what) {
                // "S n" before the step is drawn, "W n what" once it has run.
                if (what.empty())
                    std::fprintf(out, "S %ld\n", i);
                else
                    std::fprintf(out, "W %ld %s\n", i, escapeLine(what).c_str());
                // Flushed line by line, because a crash loses what is still in the buffer and the
                // parent takes a silent pipe for a hang.
                std::fflush(out);
            },
            [out](long i) {
                std::fprintf(out, "D %ld\n", i);
                std::fflush(out);
            });
        if (status != 0) std::fprintf(out, "F %s\n", escapeLine(run.failure).c_str());
        std::fprintf(out, "T %s\n", run.tally().c_str());
        std::fclose(out);
        // Leaves without the exit handlers and static destructors inherited from the parent; the
        // fclose above has already flushed the last lines.
        std::_Exit(status);
    }
    // While the parent held a write end itself, the pipe would never reach end of file and the
    // child's death would go unseen.
    close(fds[1]);
    FILE* in = fdopen(fds[0], "r");
    long started = -1, done = -1;
    std::deque<std::string> recent;
    std::string checkFailure, tally;
    bool hung = false;
    char buf[512];
    const int kWatchdogMs = 120000;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        int ready = poll(&p, 1, kWatchdogMs);
        // Nothing new came through the pipe for 120 s. Without the kill, the waitpid below would
        // wait on the hung child for ever.
        if (ready == 0) {
            hung = true;
            kill(child, SIGKILL);
            break;
        }
        if (!std::fgets(buf, sizeof buf, in)) break;
        std::string line(buf);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (line.rfind("S ", 0) == 0) {
            started = std::atol(line.c_str() + 2);
        } else if (line.rfind("W ", 0) == 0) {
            recent.push_back(line.substr(2));
            // Keeps the last eight. A step that crashes never sends its W line, so the list then
            // ends with an earlier step.
            if (recent.size() > 8) recent.pop_front();
        } else if (line.rfind("D ", 0) == 0) {
            done = std::atol(line.c_str() + 2);
        } else if (line.rfind("F ", 0) == 0) {
            checkFailure = line.substr(2);
        } else if (line.rfind("T ", 0) == 0) {
            tally = line.substr(2);
        }
    }
    std::fclose(in);
    int raw = 0;
    waitpid(child, &raw, 0);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    bool clean = !hung && WIFEXITED(raw) && WEXITSTATUS(raw) == 0 && checkFailure.empty();
    auto seed = static_cast<unsigned long long>(config.seed);
    if (clean) {
        std::printf("monkey seed %llu: %ld steps in %.1f s, nothing found\n%s\n", seed, done + 1, wall, tally.c_str());
        if (config.workDir.empty()) std::filesystem::remove_all(dir, ec);
        return 0;
    }
    // The order of the tests matters: a hung child was killed from here and would otherwise read
    // as a death by signal, and a failed check also exits with status 1, which would hide its
    // reason.
    std::string why = hung                    ? "no step finished for two minutes (hung)"
                      : !checkFailure.empty() ? checkFailure
                      : WIFSIGNALED(raw)      ? std::string("the game died of signal ") + strsignal(WTERMSIG(raw))
                                              : "the game exited with status " + std::to_string(WEXITSTATUS(raw));
    std::printf("MONKEY FAILURE: seed %llu, step %ld: %s\n", seed, started, why.c_str());
    std::printf("last steps:\n");
    for (auto& r : recent) std::printf("  %s\n", r.c_str());
    // Steps count from 0, so reaching step 41 again takes 42 of them.
    std::printf("replay: bw-soak monkey --seed %llu --replay --steps %ld\n(work folder kept: %s)\n", seed, started + 1,
                dir.c_str());
    return 1;
}

}  // namespace soak
