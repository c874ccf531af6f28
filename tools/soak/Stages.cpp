// Every stage from the main menu to the last, played by touch from the stored answers.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "game/menu/MainScene.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "game/ui/UIManager.h"
#include "tools/soak/Driver.h"
#include "tools/soak/Record.h"
#include "tools/soak/Soak.h"

namespace soak {
namespace {

// Plays a range of stages in one game and checks the outcome after each. A run starts the game,
// signs in, reaches the menu and picks the first stage; it then repeats playing the rounds,
// checking the record and moving on, either by the next button or through the menu. Each step
// returns false after storing a reason, which ends the loop and becomes the report. The checks
// compare the game's live state, its save file and its logged platform calls with the run's own
// tallies of gold, cleared stages and gift days, so those tallies must advance in step with play.
constexpr int kStepGoals[4] = {5, 50, 500, 1000};
// Resident memory is sampled after these stages. The samples at 10 and 1000 are the two compared
// for growth, so those entries have to stay.
constexpr int kMemoryStages[4] = {10, 100, 500, 1000};
// 20480 KB. The messages in run() spell out 20 MB themselves and must change along with it.
constexpr long kMemoryGrowthLimitKb = 20 * 1024;

// New lines of a file that another part of the process keeps appending to.
class LineTail {
public:
    explicit LineTail(std::string p) : path(std::move(p)) {}
    // Reopens the file on each call and carries on from the stored offset, so every complete line
    // is handed out once. A file that does not exist yet gives an empty list.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        std::ifstream in(path, std::ios::binary);
        if (!in) return out;
        in.seekg(static_cast<std::streamoff>(offset));
        std::string line;
        while (std::getline(in, line)) {
            // getline reaches the end of the file only when the last line has no newline. The
            // offset stays before that fragment, so the next call reads the line whole.
            if (in.eof()) break;  // a line still being written
            // The extra 1 is the newline getline dropped: "abc" moves the offset by 4. Binary mode
            // keeps this count equal to the bytes in the file.
            offset += line.size() + 1;
            out.push_back(line);
        }
        return out;
    }

private:
    std::string path;
    size_t offset = 0;
};

// One run over one work folder. Its steps depend on the order run() calls them in: each expects
// the screen the previous one left and updates the tallies the next one checks.
class StageRun {
public:
    StageRun(const StagesConfig& c, const std::string& dir)
        : config(c), workDir(dir), calls(dir + "platform-calls.txt"), driver(options(c, dir)) {}

    int run();

private:
    // Static because it is called in the initializer list to build the driver. The game writes
    // under "game/", while the platform log sits beside it, at the same path `calls` reads.
    static Options options(const StagesConfig& c, const std::string& dir) {
        Options o;
        o.headless = true;
        o.writable = dir + "game/";
        o.platform = "sandbox";
        o.now = c.now;
        o.platformLog = dir + "platform-calls.txt";
        o.logFile = c.logFile;
        if (!c.resources.empty()) o.resources.push_back(c.resources);
        return o;
    }
    // Keeps only the first reason, since later ones tend to follow from it. It returns false so
    // that a step can end with `return fail(...)`.
    bool fail(const std::string& why) {
        if (failure.empty()) failure = why;
        return false;
    }
    bool reachMenu();
    bool chooseStage(int stage);
    bool playStage(int stage);
    bool playRound(GameScene& game, int stage, bool byDrag);
    bool checkRecord(int stage, const std::vector<std::string>& newCalls);
    bool goOn(int stage, bool viaMenu);
    // Answers what a player meets between boards: the review question and tutorials.
    void answerInterruptions();
    bool tapItem(const std::shared_ptr<eng::Node>& root, size_t index, const char* what);
    void progress(int stage);
    // After the last stage the next button has nowhere to go: it says so and the popup stays.
    bool lastNextButton();
    // Compares whole lines. Each batch from calls.take() must pass through here exactly once for
    // the total to be right.
    void countInterstitials(const std::vector<std::string>& newCalls) {
        for (auto& c : newCalls)
            if (c == "[\"sendInt\",12]") ++interstitials;
    }

    StagesConfig config;
    std::string workDir;
    LineTail calls;
    Driver driver;
    std::string failure;
    // What the player should own by the run's own reckoning: the gold at the start plus 30 for
    // each daily gift.
    int64_t expectedGold = 0;
    // Day of the year as in tm_yday, counted from 0; run() replaces the -1 with the player's
    // stored day before the first menu visit.
    int lastGiftDay = -1;
    // Stages cleared before the current one; checkRecord() expects exactly one more.
    int clearedBefore = 0;
    std::map<int, long> memoryKb;
    int gifts = 0, reviews = 0, interstitials = 0, tutorials = 0, menuVisits = 0, rounds = 0;
};

// Called from inside waitUntil conditions, so it runs again before every frame and must do nothing
// when neither popup is up. A failed tap only stores its reason here; the wait around it goes on.
void StageRun::answerInterruptions() {
    GameScene* game = driver.gameScene();
    if (!game) return;
    auto* ui = UIManager::getInstance();
    if (game->popupState == GameScene::kPopupReview && ui->playPopups().reviewPopUp() &&
        onScreen(*ui->playPopups().reviewPopUp())) {
        // A player who is asked for a review declines and plays on.
        if (tapItem(ui->playPopups().reviewPopUp(), 0, "the review question's no")) ++reviews;
    } else if (game->popupState == GameScene::kPopupTutorial && ui->playPopups().tutorialPopUp() &&
               onScreen(*ui->playPopups().tutorialPopUp())) {
        // These 30 frames run inside the caller's condition and do not count towards that wait's
        // limit.
        driver.seconds(0.5);
        if (tapItem(ui->playPopups().tutorialPopUp(), 0, "the tutorial's close button")) ++tutorials;
    }
}

// The index counts only items that are enabled and shown, in drawing order, so hiding or disabling
// an earlier item shifts the later ones. True means the tap was sent, not that the game reacted;
// callers check the effect themselves. A null root counts as having no items.
bool StageRun::tapItem(const std::shared_ptr<eng::Node>& root, size_t index, const char* what) {
    auto items = root ? shownItems(*root) : std::vector<eng::MenuItem*>{};
    if (items.size() <= index) return fail(std::string("no ") + what + " on screen");
    driver.tap(screenCentre(*items[index]));
    return true;
}

// Serves the first arrival and every later return. It checks that the daily gift appears exactly
// when due, collects it, and then compares the gold.
bool StageRun::reachMenu() {
    if (!driver.waitUntil([this] { return driver.mainScene() != nullptr; }, 30))
        return fail("the main menu did not come");
    ++menuVisits;
    MainScene* menu = driver.mainScene();
    auto* ui = UIManager::getInstance();
    auto* player = PlayerInfo::getInstance();
    // The daily gift is due when the local day differs from the day of the last visit.
    time_t now = eng::Clock::nowSeconds();
    struct tm local {};
    localtime_r(&now, &local);
    // With the default clock and a UTC local zone the run starts on day 364 and passes midnight
    // into day 0, which makes the gift due on the next menu visit. Only a difference matters, not
    // which day is larger.
    bool due = local.tm_yday != lastGiftDay;
    lastGiftDay = local.tm_yday;
    const auto& gift = ui->mainScreen().popup(MainMenuScreen::Popup::EveryDay);
    bool shown = gift && onScreen(*gift);
    if (due != shown)
        return fail(std::string("daily gift ") + (due ? "due but not shown" : "shown but not due") + " on day " +
                    std::to_string(local.tm_yday));
    if (due) {
        // Raised before the gift is taken, so the comparison below fails if the game pays nothing
        // or pays twice.
        expectedGold += 30;
        driver.seconds(1.0);
        if (!tapItem(gift, 0, "daily gift's got-it button")) return false;
        driver.seconds(0.5);
        if (menu->popupState != 0 || onScreen(*ui->mainScreen().popup(MainMenuScreen::Popup::EveryDay)))
            return fail("the daily gift did not close");
        ++gifts;
    }
    if (player->gold != expectedGold)
        return fail("gold on the menu is " + std::to_string(player->gold) + ", expected " +
                    std::to_string(expectedGold));
    return true;
}

// Expects the menu to be on screen with no popup over it, as reachMenu() leaves it.
bool StageRun::chooseStage(int stage) {
    auto* ui = UIManager::getInstance();
    if (static_cast<int>(ui->mainScreen().stageButtons().size()) < stage)
        return fail("the stage list has no button " + std::to_string(stage));
    // Scrolls the list by touch until the button sits well inside the view, then taps it.
    for (int attempt = 0;; ++attempt) {
        // Looked up again on each attempt, because the previous drag has moved the list.
        auto sprite = ui->mainScreen().stageButtons()[static_cast<size_t>(stage - 1)].getSprite();
        if (!sprite) return fail("stage button " + std::to_string(stage) + " is gone");
        eng::Vec2 c = screenCentre(*sprite);
        // Wholly inside the view (170 to 930): the first and the last row reach it only at the list's ends.
        if (c.y >= 240 && c.y <= 860) {
            driver.tap(c);
            break;
        }
        // Sixty drags are allowed; the position is looked at once more after the last of them.
        if (attempt == 60) return fail("could not scroll to stage " + std::to_string(stage));
        // The distance from the button to the middle of the view at 550, limited to 450 per drag.
        // A button at y 100 is 450 away, so the finger goes from 325 to 775; one at 1500 is
        // limited to -450 and the finger goes from 775 to 325.
        float delta = std::clamp(550.0f - c.y, -450.0f, 450.0f);
        if (std::fabs(delta) < 200) delta = delta < 0 ? -200.0f : 200.0f;
        driver.drag(eng::Vec2(360, 550 - delta / 2), eng::Vec2(360, 550 + delta / 2), 0.4);
        driver.seconds(0.2);
    }
    // The stage number is compared as well, so a tap that opens a neighbouring stage fails.
    if (!driver.waitUntil(
            [this, stage] {
                GameScene* g = driver.gameScene();
                return g && g->stageNumber == stage;
            },
            5))
        return fail("tapping stage " + std::to_string(stage) + " in the list did not open it");
    return true;
}

// Plays the stored answer on the current board, starting at the hint's pin and visiting the
// answer's pins in order. The start pin is always in the path, so the first and last positions
// used below exist.
bool StageRun::playRound(GameScene& game, int stage, bool byDrag) {
    std::vector<int> path;
    path.push_back(game.hintStartPin);
    for (int p : game.answer) path.push_back(p);
    std::string where = "stage " + std::to_string(stage) + " round " + std::to_string(game.roundNumber);
    // All indices are checked before any input is sent, since they are used to index the pins
    // below.
    for (int p : path)
        if (p < 0 || p >= static_cast<int>(game.pins.size()))
            return fail(where + ": the stored answer names pin " + std::to_string(p));
    std::vector<eng::Vec2> at;
    // Pin positions are relative to the scene, while touches are in screen coordinates.
    for (int p : path) at.push_back(game.convertToWorldSpace(game.pins[static_cast<size_t>(p)].position));
    if (byDrag) {
        std::string s = "down " + std::to_string(at[0].x) + " " + std::to_string(at[0].y) + "\n";
        for (size_t i = 1; i < at.size(); ++i) {
            float length = (at[i] - at[i - 1]).length();
            // One move for about every 24 units, so the finger glides instead of jumping from pin
            // to pin: 120 units take 5 moves. Short stretches still take 2.
            int steps = std::max(2, static_cast<int>(length / 24.0f));
            for (int k = 1; k <= steps; ++k) {
                eng::Vec2 q = at[i - 1] + (at[i] - at[i - 1]) * (static_cast<float>(k) / static_cast<float>(steps));
                s += "wait 0.0166667\nmove " + std::to_string(q.x) + " " + std::to_string(q.y) + "\n";
            }
        }
        s += "up " + std::to_string(at.back().x) + " " + std::to_string(at.back().y) + "\n";
        driver.script(s);
    } else {
        for (auto& p : at) driver.tap(p);
    }
    // Runs one more frame after the last touch before the popup state is read.
    driver.frames(1);
    if (game.popupState != GameScene::kPopupCleared)
        return fail(where + ": the board did not clear after the stored answer by " + (byDrag ? "drag" : "taps"));
    ++rounds;
    return true;
}

// Plays every round of the stage on screen and returns once the result popup is up, which is where
// goOn() and lastNextButton() start.
bool StageRun::playStage(int stage) {
    GameScene* game = driver.gameScene();
    if (!game || game->stageNumber != stage) return fail("stage " + std::to_string(stage) + " is not on screen");
    int maxRound = game->maxRound;
    if (maxRound < 1) return fail("stage " + std::to_string(stage) + " has no rounds");
    for (int round = 1; round <= maxRound; ++round) {
        bool ready = driver.waitUntil(
            [this, game] {
                answerInterruptions();
                // The scene pointer is compared before anything is read through it. If the scene
                // were replaced, the wait would fail and the test below would stop at `!ready`
                // without touching the old pointer.
                return driver.gameScene() == game && game->playState == 0 && game->popupState == 0;
            },
            15);
        if (!ready || game->roundNumber != round)
            return fail("stage " + std::to_string(stage) + " round " + std::to_string(round) +
                        " never became playable");
        // Finger and taps take turns, so both input paths play every kind of board.
        if (!playRound(*game, stage, (stage + round) % 2 == 0)) return false;
    }
    if (!driver.waitUntil([game] { return game->popupState == GameScene::kPopupResult; }, 10))
        return fail("stage " + std::to_string(stage) + ": no result popup after the last round");
    return true;
}

// Needs the platform calls made while this stage was played, and runs before the result popup is
// left. It looks at the player in memory first, then at the file on disk, then at the calls, so a
// value that was changed but not saved is caught as well.
bool StageRun::checkRecord(int stage, const std::vector<std::string>& newCalls) {
    auto* player = PlayerInfo::getInstance();
    std::string s = "after stage " + std::to_string(stage) + ": ";
    int cleared = clearedBefore + 1;
    if (player->challengeStageNumber != stage + 1)
        return fail(s + "unlocked stage is " + std::to_string(player->challengeStageNumber));
    if (player->stageClearNumber != cleared)
        return fail(s + "stages cleared is " + std::to_string(player->stageClearNumber) + ", expected " +
                    std::to_string(cleared));
    if (player->gold != expectedGold)
        return fail(s + "gold is " + std::to_string(player->gold) + ", expected " + std::to_string(expectedGold));
    SavedRecord saved = readSavedRecord(eng::FileUtils::getInstance().getWritablePath() + PlayerInfo::kSaveFileName);
    if (!saved.parses) return fail(s + "the save file does not parse: " + saved.problem);
    if (saved.challengeStageNumber != stage + 1 || saved.stageClearNumber != cleared || saved.gold != expectedGold)
        return fail(s + "the save file holds stage " + std::to_string(saved.challengeStageNumber) + ", cleared " +
                    std::to_string(saved.stageClearNumber) + ", gold " + std::to_string(saved.gold));
    // Matches the full text of a logged call, so a different argument or spacing counts as not
    // sent.
    auto sent = [&newCalls](const std::string& call) {
        for (auto& c : newCalls)
            if (c == call) return true;
        return false;
    };
    if (!sent("[\"sendIntStringInt\",32,\"StageResult\"," + std::to_string(stage) + "]"))
        return fail(s + "no StageResult event");
    // Signed in: every unfinished step achievement hears the count; one whose goal is met is unlocked
    // by the platform's callback, and only then.
    for (int i = 0; i < 4; ++i) {
        auto& slot = player->achievements[static_cast<size_t>(i)];
        // Taken from the save file read above, before any callback below is played, so it tells
        // whether the achievement was done before this stage's callback.
        bool wasDone = saved.achiCheck[static_cast<size_t>(i)];
        if (!wasDone && !sent("[\"sendIntStringInt\",24,\"" + slot.id + "\"," + std::to_string(stage) + "]"))
            return fail(s + "no step report for achievement " + std::to_string(i));
        // At 5 cleared stages the first achievement is not done and its goal is met, so the
        // callback is played and both the slot and a fresh read of the file must show it. A run
        // started at stage 501 meets the goals 5, 50 and 500 at once and, with none done yet,
        // unlocks all three here.
        if (!wasDone && cleared >= kStepGoals[i]) {
            driver.script("achievement \"" + slot.id + "\"");
            SavedRecord again =
                readSavedRecord(eng::FileUtils::getInstance().getWritablePath() + PlayerInfo::kSaveFileName);
            if (!slot.done || !again.achiCheck[static_cast<size_t>(i)])
                return fail(s + "achievement " + std::to_string(i) + " not recorded at " + std::to_string(cleared));
        } else if (wasDone != (cleared >= kStepGoals[i])) {
            return fail(s + "achievement " + std::to_string(i) + " is " + (wasDone ? "done" : "not done") + " at " +
                        std::to_string(cleared) + " stages");
        }
    }
    // Moves on only after every check has passed, ready for the next stage's count.
    clearedBefore = cleared;
    return true;
}

// Leaves the result popup for the next stage by one of two routes; both end with stage + 1 on
// screen, as playStage() requires. There must be a next stage, so run() does not call this after
// the last one.
bool StageRun::goOn(int stage, bool viaMenu) {
    auto* ui = UIManager::getInstance();
    driver.seconds(1.0);  // the result popup's buttons come in
    if (viaMenu) {
        if (!tapItem(ui->playPopups().resultPopUp(), 0, "result popup's menu button")) return false;
        if (!driver.waitUntil(
                [this] {
                    answerInterruptions();
                    return driver.mainScene() != nullptr;
                },
                10))
            return fail("the result popup's menu button did not lead to the menu");
        // The return to the menu goes through the same gift and gold checks as the first visit.
        return reachMenu() && chooseStage(stage + 1);
    }
    auto next = ui->playPopups().nextBtn();
    if (!next || !onScreen(*next)) return fail("no next button on the result popup");
    driver.tap(screenCentre(*next));
    if (!driver.waitUntil(
            [this, stage] {
                answerInterruptions();
                GameScene* g = driver.gameScene();
                // The result and review popups must be gone too. A tutorial may still be up, since
                // playStage() answers it while waiting for the first round.
                return g && g->stageNumber == stage + 1 && g->popupState != GameScene::kPopupResult &&
                       g->popupState != GameScene::kPopupReview;
            },
            10))
        return fail("the next button did not lead to stage " + std::to_string(stage + 1));
    return true;
}

bool StageRun::lastNextButton() {
    const std::string line = "<GameScene::nextStage>File Null";
    // Watched before the tap, because lines are counted only from the moment they are watched.
    driver.watchLine(line);
    driver.seconds(1.0);
    auto next = UIManager::getInstance()->playPopups().nextBtn();
    if (!next || !onScreen(*next)) return fail("no next button on the last result popup");
    driver.tap(screenCentre(*next));
    // Gives the game 120 frames in which a wrong scene change or a closing popup would show.
    driver.seconds(2.0);
    GameScene* game = driver.gameScene();
    if (!game || game->stageNumber != 1000 || game->popupState != GameScene::kPopupResult)
        return fail("the next button after the last stage left the result popup");
    // Exactly once: none means the button did nothing, and more means one tap was handled
    // repeatedly.
    if (driver.timesLogged(line) != 1) return fail("the next button after the last stage did not log " + line);
    return true;
}

void StageRun::progress(int stage) {
    int done = stage - config.from + 1, total = config.to - config.from + 1;
    long rssMb = residentKb() / 1024;
    if (stdoutIsTerminal()) {
        // With 1000 stages in the run, stage 250 fills 40 * 250 / 1000 = 10 of the 40 places.
        int width = 40, filled = width * done / total;
        std::printf("\r[%s%s] %d/%d stage %d, %ld MB ", std::string(static_cast<size_t>(filled), '#').c_str(),
                    std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total, stage, rssMb);
        if (done == total) std::printf("\n");
    } else {
        std::printf("stage %d cleared: frames %ld, gold %d, resident %ld MB\n", stage, driver.frameCount(),
                    PlayerInfo::getInstance()->gold, rssMb);
    }
    // The bar is redrawn with a carriage return and no newline, so it could stay in the buffer
    // without this.
    std::fflush(stdout);
}

int StageRun::run() {
    auto wallStart = std::chrono::steady_clock::now();
    if (!driver.start()) {
        std::fprintf(stderr, "bw-soak: the game could not start\n");
        return 1;
    }
    auto* player = PlayerInfo::getInstance();
    if (config.from > 1) {
        // The stages before the first one played count as cleared.
        player->challengeStageNumber = config.from;
        player->stageClearNumber = config.from - 1;
        // Saved so that the file on disk agrees with the changed values from the start.
        player->save();
    }
    // The baselines for all later checks. They are read after the adjustment above and before the
    // first menu visit, which may already hand out a gift.
    clearedBefore = player->stageClearNumber;
    expectedGold = player->gold;
    lastGiftDay = player->lastContactDay;
    // The player signs in, so that every stage reports its progress to the game service.
    driver.script("receive 19");

    bool ok = reachMenu() && chooseStage(config.from);
    for (int stage = config.from; ok && stage <= config.to; ++stage) {
        // Empties the log of calls made on the way here, so that the batch given to checkRecord()
        // belongs to this stage alone. They are still counted for the total.
        countInterstitials(calls.take());
        ok = playStage(stage);
        if (!ok) break;
        auto newCalls = calls.take();
        countInterstitials(newCalls);
        ok = checkRecord(stage, newCalls);
        // Errors logged on the way from the previous stage are reported here too, under this
        // stage's number. fail() keeps the first of them.
        for (auto& e : driver.takeErrors()) ok = fail("error logged at stage " + std::to_string(stage) + ": " + e);
        if (!ok) break;
        for (int m : kMemoryStages)
            if (m == stage) memoryKb[m] = residentKb();
        progress(stage);
        if (stage == config.to) {
            if (stage == 1000) ok = lastNextButton();
            break;
        }
        // Counted from the first stage played: with 10, a run from stage 5 visits the menu after
        // stage 14. Zero or less keeps to the next button throughout.
        bool viaMenu = config.menuEvery > 0 && (stage - config.from + 1) % config.menuEvery == 0;
        ok = goOn(stage, viaMenu);
    }
    // Picks up the calls logged since the last batch, including those of a stage that failed.
    countInterstitials(calls.take());
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    if (stdoutIsTerminal()) std::printf("\n");
    std::printf("stages %d to %d: %s\n", config.from, config.to, ok ? "all cleared" : "FAILED");
    std::printf("wall time %.1f s, frames run %ld (%.1f virtual minutes), rounds %d\n", wall, driver.frameCount(),
                static_cast<double>(driver.frameCount()) / 3600.0, rounds);
    std::printf("menu visits %d, daily gifts %d, review questions %d, interstitials %d, tutorials %d\n", menuVisits,
                gifts, reviews, interstitials, tutorials);
    for (int m : kMemoryStages)
        if (memoryKb.count(m)) std::printf("resident memory at stage %d: %.1f MB\n", m, memoryKb[m] / 1024.0);
    // Judged only when the run passed both stage 10 and stage 1000; shorter runs just print their
    // samples.
    if (ok && memoryKb.count(10) && memoryKb.count(1000)) {
        long growth = memoryKb[1000] - memoryKb[10];
        std::printf("memory growth from stage 10 to 1000: %.1f MB (limit 20 MB)\n", growth / 1024.0);
        if (growth > kMemoryGrowthLimitKb) ok = fail("resident memory grew by more than 20 MB");
    }
    if (!ok) std::printf("FAILURE: %s\n(work folder kept: %s)\n", failure.c_str(), workDir.c_str());
    return ok ? 0 : 1;
}

}  // namespace

// Returns 0 when all stages passed, 1 when the run failed or no folder could be made, and 2 when
// the folder has already been used.
int runStages(const StagesConfig& config) {
    std::string dir = config.workDir.empty() ? makeTempFolder("bw-soak-stages-") : config.workDir;
    if (dir.empty()) {
        std::fprintf(stderr, "bw-soak: cannot make a work folder\n");
        return 1;
    }
    // Paths below are made by joining strings, so the folder has to end with a slash.
    if (dir.back() != '/') dir += '/';
    std::error_code ec;
    // An old save would upset the expected gold and stage counts, so a used folder is refused
    // rather than cleared.
    if (std::filesystem::exists(dir + "game", ec)) {
        std::fprintf(stderr, "bw-soak: %sgame already exists; the run starts from a fresh folder\n", dir.c_str());
        return 2;
    }
    std::filesystem::create_directories(dir + "game", ec);
    int status;
    {
        // The inner scope destroys the run, and with it the game, before its folder may be
        // removed.
        StageRun run(config, dir);
        status = run.run();
    }
    // Only a temporary folder made here is removed, and only after success; a folder named by the
    // caller stays.
    if (status == 0 && config.workDir.empty()) std::filesystem::remove_all(dir, ec);
    return status;
}

}  // namespace soak
