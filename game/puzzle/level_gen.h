// The level generator: the boards of stages 1 to 1000 with their rounds, from an explicit seed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/puzzle/map_format.h"
#include "game/puzzle/path_check.h"

namespace puzzle {

constexpr int32_t kStageCount = 1000;
// The editor, and a designer's start target, reach stages beyond the shipped ones up to this one.
constexpr int32_t kMaxEditorStage = 3099;

// A small generator of our own, so boards do not depend on the standard library's distributions.
class LevelRandom {
public:
    explicit LevelRandom(uint64_t seed);
    uint64_t next();
    // 0..n-1 (0 when n <= 0).
    int below(int n);
    // [0, 1).
    double unit();

private:
    uint64_t s[4];
};

// The seed of one stage: each stage is made from its own stream, so stages can be made in any order.
uint64_t stageSeed(uint64_t seed, int32_t stage);

// Rounds of a stage: mostly one to three, more as stages advance, at least three on multiples of 10
// (the challenge may start those at any round).
int32_t roundCountFor(uint64_t seed, int32_t stage);

// The line kinds a stage may use; each kind first appears on round 1 of the stage that introduces it.
struct StageKinds {
    bool twoWayTwo = false;    // two-way lines demanding 2 passes
    bool oneWay = false;       // one-way lines demanding 1 pass
    bool oneWayTwo = false;    // one-way lines demanding 2 passes
    bool twoWayThree = false;  // two-way lines demanding 3 passes
    bool oneWayThree = false;  // one-way lines demanding 3 passes
};
StageKinds kindsForStage(int32_t stage);

constexpr int32_t kFirstTwoWayTwoStage = 6;
constexpr int32_t kFirstOneWayStage = 16;
constexpr int32_t kFirstOneWayTwoStage = 31;
constexpr int32_t kFirstTwoWayThreeStage = 51;
constexpr int32_t kFirstOneWayThreeStage = 101;

// The difficulty figure: the share of random legal strokes that get stuck before completing the
// board. Half the playouts start at "startPin", half at the other odd pin (all at "startPin" on a
// closed board); each step takes any line that may still be passed from the head, at random. The
// playouts are seeded from the board itself, so a file always gives the same figure.
constexpr int kStuckPlayouts = 400;
double stuckShare(const MapData& board);

// The figure the generator aims at for a stage: rising smoothly from stage 1 to stage 1000.
double targetStuckShare(int32_t stage);

// The path check with a limit on search states; a board past it is refused (aborted set).
constexpr uint64_t kCheckNodeBudget = 200000;
PathCheckResult budgetedMapCheck(int32_t pinCount, const PinPairTable& table, const std::vector<LineRecord>& lines,
                                 uint64_t nodeBudget = kCheckNodeBudget);

// A board key that does not depend on how the pins are numbered: the lines as sorted point pairs
// with their kinds.
std::string boardKey(const MapData& board);

struct GeneratedRound {
    MapData data;
    double stuck = 0.0;
};

struct StageResult {
    bool ok = false;
    std::string error;
    std::vector<GeneratedRound> rounds;
    int candidates = 0;  // boards built and measured, for the tool's report
};

// Every round of a stage, as the editor would have saved them: the path check's start and
// answer, the table, and an icon position for every line with an icon or an arrow.
StageResult generateStage(uint64_t seed, int32_t stage);

}  // namespace puzzle
