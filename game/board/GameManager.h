// The process-wide puzzle state: the loaded or edited board, the stage and mode chosen for play,
// the scene on screen; the map files (names, reading, writing, deleting) and the path check.
// Other concerns of the game manager live in their own GameManager*.cpp files.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/board/Line.h"
#include "game/board/Pin.h"
#include "game/puzzle/board.h"
#include "game/puzzle/path_check.h"

// What the map reader returns.
struct StageMap {
    int32_t stageNumber = puzzle::kNone;  // -999 when the file did not parse
    int32_t pinNumber = 0;
    int32_t startPin = 0;
    int32_t lineNumber = 0;
    std::deque<Pin> pins;
    std::deque<Line> lines;
    std::shared_ptr<puzzle::PinPairTable> mapArray;  // shared with the game manager
    std::vector<int32_t> answer;                     // lineNumber pins; -999 where the file had none
};

class GameManager {
public:
    // What sceneCode says is on screen.
    enum SceneCode : int32_t { kMoreSceneCode = puzzle::kNone, kMainSceneCode = 1001, kGameSceneCode = 1002 };
    enum GameMode : int32_t { kStageMode = 10, kChallengeMode = 11 };

    static GameManager* getInstance();
    static void releaseInstance();

    // ---- map files ----
    std::string getFileName(int32_t stage, int32_t round) const;
    // Whether the relative name is found in any resource root. A stage whose round 1 is in the write
    // root belongs to it whole: its round files are looked up there only (see mapLookupName).
    bool isFileExist(const std::string& name) const;
    // Rounds 1..R of a stage that exist, counted up to the first missing one.
    int32_t getMaxRound(int32_t stage) const;
    // The name a map file is looked up by: the write root's own file for a stage the write root
    // holds, so a round removed there never lets a shipped one show through; else the name itself.
    std::string mapLookupName(const std::string& name) const;
    // The same count in the write root only (what the editor saves to and deletes from).
    int32_t getWriteRootMaxRound(int32_t stage) const;
    // Reads a map file into a record with pins and lines made; also sets this board state.
    StageMap getMapPackge(const std::string& name);
    // The lines of a board from its table, stretched between their pins.
    std::deque<Line> createLineDeque(const std::deque<Pin>& pins, const puzzle::PinPairTable& table);
    // Index in `lines` of the line leading from a to b, or -999.
    int32_t getLineIndex(int32_t a, int32_t b) const;
    // Builds the table and the "lineDirPos" triples of an edited board.
    std::shared_ptr<puzzle::PinPairTable> createMap(const std::deque<Pin>& pins, const std::deque<Line>& lines);
    // Writes the board to the write root (under the ERROR_ name when the path check left no answer).
    // The first write to a stage copies its round files there first, so the write root holds the
    // stage whole. False, with saveError set to the system's text, when nothing could be written.
    bool saveFile(int32_t stage, int32_t round);
    // Deletes a round's file in the write root (after the same copy); later rounds move down one.
    bool deleteFile(int32_t stage, int32_t round);
    std::string saveError;

    // ---- scenes register through flow::enter when built; the references do not keep them alive ----
    // The caller names the scene's type; null when the scene is gone or of another type.
    template <class Scene>
    std::shared_ptr<Scene> getGameScene() const {
        return std::dynamic_pointer_cast<Scene>(gameScene.lock());
    }
    template <class Scene>
    std::shared_ptr<Scene> getMapTool() const {
        return std::dynamic_pointer_cast<Scene>(mapTool.lock());
    }
    template <class Scene>
    std::shared_ptr<Scene> getMainScene() const {
        return std::dynamic_pointer_cast<Scene>(mainScene.lock());
    }

    // ---- path check ----
    // Whether the board can be drawn in one stroke; fills hintStartPin, hintEndPin, allLineNumber
    // and answer, or checkMessage on failure.
    bool mapCheck(const std::deque<Pin>& pins, const std::deque<Line>& lines,
                  std::shared_ptr<puzzle::PinPairTable> table);
    // What a check runs on: plain copies of a board (no engine objects), so a worker can run it.
    struct CheckInput {
        int32_t pinCount = 0;
        puzzle::PinPairTable table;
        std::vector<puzzle::LineRecord> lines;
    };
    static CheckInput checkInput(const std::deque<Pin>& pins, const std::deque<Line>& lines,
                                 const std::shared_ptr<puzzle::PinPairTable>& table);
    // The check itself; touches nothing but its input, so it may run on any thread.
    static puzzle::PathCheckResult runCheck(const CheckInput& input);
    // Takes over the board and its check's result as mapCheck does: the fields above, then the
    // check's log lines in order. Game thread only.
    bool applyCheck(const std::deque<Pin>& pins, const std::deque<Line>& lines,
                    std::shared_ptr<puzzle::PinPairTable> table, puzzle::PathCheckResult result);
    // One search from `pin` for answerCursor more passes over mapArray, within the editor's budget
    // (past it the path stays incomplete and checkMessage says the board is too hard).
    void dfs(int32_t pin);
    // The last search's working path (index 0: the pin reached last).
    const std::vector<int32_t>& workingPath() const { return workPath; }

    // ---- services ----
    // low .. high - 1, seeded from the wall clock in whole seconds on every call.
    int getRandomNumber(int low, int high);
    // As above, drawn again until it differs from avoid.
    int getRandomNumber(int low, int high, int avoid);
    // Sends the banner and popup-advertisement states only when they change.
    void showAdmob(bool banner, bool popupAd);
    // Pauses the play scene when it is the scene on screen.
    void pauseGame();
    // The application version, asked once it is known.
    std::string getVersion();

    // ---- texts ----
    // The device language code ("in" becomes "id").
    std::string getLanguge();
    // base + language suffix + extension of kind (0 .webp, 1 .txt, 2 .png), else the English file, else "".
    std::string getFileLangugeName(int kind, const std::string& base);

    // ---- fields ----
    std::weak_ptr<eng::Node> gameScene;
    std::weak_ptr<eng::Node> mapTool;
    std::weak_ptr<eng::Node> mainScene;
    int32_t stageNumber = 0;
    int32_t gameMode = 0;
    bool answerReady = false;
    std::string language;
    int32_t sceneCode = 0;
    std::string checkMessage;
    int32_t pinCount = puzzle::kNone;
    int32_t allLineNumber = 0;
    std::shared_ptr<puzzle::PinPairTable> mapArray;
    int32_t hintStartPin = puzzle::kNone;
    int32_t hintEndPin = puzzle::kNone;
    std::optional<std::vector<int32_t>> answer;
    std::deque<Pin> pins;
    std::deque<Line> lines;
    int32_t dirPosCount = 0;
    std::vector<int32_t> dirPosList;
    int32_t answerCursor = 0;
    bool bannerShown = false;
    bool popupAdShown = false;
    std::string version;

private:
    GameManager() = default;
    // The root saves, deletes and renames go to ("" when no root is set).
    std::string writeRoot() const;
    // Copies every round of the stage that another root holds into the write root, unless the
    // write root already holds its round 1. False (saveError set) when a copy fails.
    bool ownStage(int32_t stage);

    // The search's working path: index answerCursor is where it starts, index 0 the last pin.
    std::vector<int32_t> workPath;
};
