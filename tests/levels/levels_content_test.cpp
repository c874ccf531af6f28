// The committed map files of stages 1 to 1000: complete, distinct, regenerable from the committed
// seed, opening the tutorials in order, and growing harder block by block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/puzzle/level_check.h"
#include "game/puzzle/level_gen.h"
#include "game/puzzle/level_geometry.h"
#include "game/puzzle/line_table.h"
#include "game/puzzle/map_format.h"

using puzzle::LineRecord;
using puzzle::MapData;

namespace {

// Reads the whole file in binary mode, so line endings arrive unchanged and the later text
// comparisons are exact to the byte. False means the file could not be opened, which the loader
// takes as the end of a stage.
bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// One map file as stored, plus what was read from it. If the text does not parse, data and lines
// keep their defaults and only text, stage and round are filled in.
struct Round {
    int stage = 0;
    int round = 0;
    std::string text;
    MapData data;
    std::vector<LineRecord> lines;
};

// Every committed round, stage by stage, read once for all tests.
class Levels : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Rounds are tried from 1 upwards and the first
    // file that cannot be opened ends the stage, so the list is ordered by stage and then round,
    // with no gaps inside a stage.
    static void SetUpTestSuite() {
        all = new std::vector<Round>();
        for (int s = 1; s <= puzzle::kStageCount; ++s) {
            for (int r = 1;; ++r) {
                Round x;
                if (!readText(std::string(BW_SOURCE_DIR) + "resources/" + puzzle::mapFileName(s, r), x.text)) break;
                x.stage = s;
                x.round = r;
                puzzle::MapReadResult read = puzzle::readMap(x.text);
                if (read.parsed) {
                    x.data = std::move(read.data);
                    // The map must be moved into x first, since the lines are derived from it; the
                    // stored direction positions are then applied to those lines.
                    x.lines = puzzle::linesFromTable(x.data.map);
                    puzzle::applyLineDirPos(x.lines, x.data.map, x.data.lineDirPos);
                }
                // A round that failed to parse is kept too, so its text still reaches the validity
                // test instead of vanishing from the list.
                all->push_back(std::move(x));
            }
        }
    }
    static void TearDownTestSuite() {
        delete all;
        all = nullptr;
    }
    static std::vector<Round>* all;
};

std::vector<Round>* Levels::all = nullptr;

// The play scene's tutorial choice: a later line overrides an earlier one; the one-way rules are
// independent of each other.
int tutorialFor(const std::vector<LineRecord>& lines, const bool seen[3]) {
    // Stays negative when no line calls for an unseen tutorial. With nothing seen, a single
    // one-way line of two passes sets 1 and then 2, so 2 is returned; once 1 and 2 are seen, the
    // same line gives -999.
    int t = -999;
    for (const auto& l : lines) {
        if (l.twoWay && l.demandedPasses >= 2 && !seen[0]) t = 0;
        if (!l.twoWay) {
            if (!seen[1]) t = 1;
            if (l.demandedPasses >= 2 && !seen[2]) t = 2;
        }
    }
    return t;
}

}  // namespace

TEST_F(Levels, EveryStageHasItsRounds) {
    std::map<int, int> rounds;
    // Rounds load without gaps from 1, so the highest round number is also the number of rounds.
    for (const auto& x : *all) rounds[x.stage] = std::max(rounds[x.stage], x.round);
    // A stage without a first round has no entry, so the size shows it. This has to come before
    // meanRounds, whose rounds[s] would insert a zero for a missing stage.
    ASSERT_EQ(rounds.size(), static_cast<size_t>(puzzle::kStageCount));
    int upToThree = 0;
    for (const auto& [stage, count] : rounds) {
        EXPECT_TRUE(stage % 10 != 0 || count >= 3) << "stage " << stage;
        if (count <= 3) ++upToThree;
    }
    EXPECT_GT(upToThree, puzzle::kStageCount / 2);
    // More rounds as stages advance.
    auto meanRounds = [&](int from, int to) {
        double sum = 0;
        for (int s = from; s <= to; ++s) sum += rounds[s];
        return sum / (to - from + 1);
    };
    EXPECT_LT(meanRounds(1, 200), meanRounds(801, 1000));
    // No stray round beyond the ones the game reaches (a gap would hide it from the game).
    for (const auto& [stage, count] : rounds) {
        std::string text;
        // Round count + 1 is known to be absent because loading stopped there, so the first file a
        // gap could hide is count + 2. With two rounds loaded, this looks for round 4.
        EXPECT_FALSE(readText(std::string(BW_SOURCE_DIR) + "resources/" + puzzle::mapFileName(stage, count + 2), text))
            << "stage " << stage;
    }
}

TEST_F(Levels, FilesAreValidCentredOnTheGridAndDistinct) {
    // Shared by all stages, so a board may not come back in a later stage either, not just within
    // its own.
    std::set<std::string> keys;
    for (const auto& x : *all) {
        const std::string where = puzzle::mapFileName(x.stage, x.round);
        const auto problems = puzzle::checkMapText(x.text);
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(problems.empty()) << where << ": " << problems.front();
        EXPECT_EQ(x.data.stageNumber, x.stage) << where;
        const auto geometry = puzzle::checkGeometry(x.data.pinPoints, x.lines);
        EXPECT_TRUE(geometry.empty()) << where << ": " << geometry.front();
        for (const auto& p : x.data.pinPoints)
            EXPECT_TRUE(static_cast<int>(p.x) % puzzle::kBoardGrid == 0 &&
                        static_cast<int>(p.y) % puzzle::kBoardGrid == 0)
                << where;
        // Written by the editor's writer: reading and writing again gives the same text.
        EXPECT_EQ(puzzle::writeMap(x.data), x.text) << where;
        EXPECT_TRUE(keys.insert(puzzle::boardKey(x.data)).second) << where << " repeats an earlier board";
    }
}

TEST_F(Levels, StoredAnswersAreThePathChecks) {
    for (const auto& x : *all) {
        // Solves the board again from its table and lines, so a stored start pin or answer that
        // differs from the check's result shows up even if it would also solve the board.
        const puzzle::PathCheckResult r = puzzle::mapCheck(x.data.pinNumber, x.data.map, x.lines);
        ASSERT_TRUE(r.ok) << puzzle::mapFileName(x.stage, x.round);
        EXPECT_EQ(x.data.startPin, r.startPin) << puzzle::mapFileName(x.stage, x.round);
        EXPECT_EQ(x.data.answer, r.answer) << puzzle::mapFileName(x.stage, x.round);
    }
}

TEST_F(Levels, TutorialsOpenAtStagesSixSixteenAndThirtyOneEachOnce) {
    // Carried across all rounds in play order, so a tutorial that has opened once cannot open
    // again at a later board.
    bool seen[3] = {false, false, false};
    std::vector<std::string> opened;
    for (const auto& x : *all) {
        const int t = tutorialFor(x.lines, seen);
        if (t < 0) continue;
        seen[t] = true;
        opened.push_back(std::to_string(t) + "@" + std::to_string(x.stage) + "." + std::to_string(x.round));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"0@6.1", "1@16.1", "2@31.1"}));
}

TEST_F(Levels, DifficultyRisesFromBlockToBlock) {
    constexpr int kBlock = 50;
    std::vector<double> sum(puzzle::kStageCount / kBlock, 0.0);
    std::vector<int> boards(sum.size(), 0);
    std::vector<double> pins(sum.size(), 0.0), passes(sum.size(), 0.0);
    for (const auto& x : *all) {
        // Stages count from 1, so one is taken off first: stage 50 falls in block 0 and stage 51
        // in block 1.
        const size_t b = static_cast<size_t>((x.stage - 1) / kBlock);
        sum[b] += puzzle::stuckShare(x.data);
        pins[b] += x.data.pinNumber;
        passes[b] += x.data.lineNumber;
        ++boards[b];
    }
    std::string figures;
    for (size_t b = 0; b < sum.size(); ++b) {
        // These are means per board, not per stage, so a stage with four rounds weighs four times
        // as much as one with a single round. A block with no boards would give NaN, which fails
        // the comparisons below.
        sum[b] /= boards[b];
        pins[b] /= boards[b];
        passes[b] /= boards[b];
        figures += std::to_string(sum[b]) + " ";
    }
    // Each block must be strictly harder than the one before; equal means fail. The message lists
    // every block's figure, so the whole curve can be read from one failure.
    for (size_t b = 1; b < sum.size(); ++b) EXPECT_GT(sum[b], sum[b - 1]) << "block " << b << ": " << figures;

    // Small at the start, about 12 to 16 pins and 30 or more passes at the end.
    for (const auto& x : *all) {
        if (x.stage == 1) {
            EXPECT_GE(x.data.pinNumber, 3);
            EXPECT_LE(x.data.pinNumber, 4);
            EXPECT_LE(x.data.lineNumber, 6);
        }
    }
    EXPECT_GE(pins.back(), 12.0);
    EXPECT_LE(pins.back(), 16.0);
    EXPECT_GE(passes.back(), 30.0);
}

TEST_F(Levels, ChallengeStagesGrowFromQuickToHardest) {
    // Challenge draws: 10-30, then 30-60, 60-100, and 101-999 for long runs.
    auto mean = [&](int from, int to, auto figure) {
        // Averages a figure over every round whose stage lies in the range, both ends included, so
        // stages 30 and 60 count in two neighbouring ranges. An empty range gives NaN, and the
        // comparisons then fail.
        double s = 0;
        int n = 0;
        for (const auto& x : *all)
            if (x.stage >= from && x.stage <= to) {
                s += figure(x);
                ++n;
            }
        return s / n;
    };
    auto stuck = [](const Round& x) { return puzzle::stuckShare(x.data); };
    auto pinCount = [](const Round& x) { return static_cast<double>(x.data.pinNumber); };
    for (const auto& x : *all)
        EXPECT_TRUE(x.stage > 30 || x.data.pinNumber <= 6) << puzzle::mapFileName(x.stage, x.round);
    EXPECT_LT(mean(10, 30, stuck), 0.3);
    EXPECT_LT(mean(10, 30, stuck), mean(30, 60, stuck));
    EXPECT_LT(mean(30, 60, stuck), mean(60, 100, stuck));
    EXPECT_LT(mean(60, 100, stuck), mean(101, 999, stuck));
    EXPECT_LT(mean(60, 100, pinCount), mean(101, 999, pinCount));
}

TEST_F(Levels, RegenerateFromTheCommittedSeed) {
    std::string script;
    ASSERT_TRUE(readText(std::string(BW_SOURCE_DIR) + "scripts/levels", script));
    // The leading newline ties the match to the start of a line, so a longer name ending in
    // "seed=" is not taken. The pattern is six characters long, hence at + 6 is where the number
    // starts.
    const size_t at = script.find("\nseed=");
    ASSERT_NE(at, std::string::npos);
    char* end = nullptr;
    const uint64_t seed = std::strtoull(script.c_str() + at + 6, &end, 10);
    // Parsing stops at the first character that is not a digit, so this rejects a seed line with
    // anything after the number.
    ASSERT_EQ(*end, '\n');
    // Holds pointers into the shared list, which stay valid because the list no longer grows once
    // the suite is set up.
    std::map<std::pair<int, int>, const Round*> byName;
    for (const auto& x : *all) byName[{x.stage, x.round}] = &x;
    // A spread of stages from every part of the curve, including the ones introducing line kinds.
    for (int stage : {1, 2, 6, 10, 16, 31, 51, 100, 101, 333, 500, 640, 871, 999, 1000}) {
        const puzzle::StageResult s = puzzle::generateStage(seed, stage);
        ASSERT_TRUE(s.ok) << s.error;
        int round = 1;
        for (const auto& g : s.rounds) {
            // Indexing inserts a null pointer when no such file was loaded, and the assertion
            // below then stops the test before it is dereferenced.
            const Round* x = byName[{stage, round}];
            ASSERT_NE(x, nullptr) << puzzle::mapFileName(stage, round);
            EXPECT_EQ(puzzle::writeMap(g.data), x->text) << puzzle::mapFileName(stage, round);
            ++round;
        }
        // By now round is one past the last generated one: after two generated rounds it is 3, and
        // a committed round 3 would be a leftover. count is used because it does not insert an
        // entry.
        EXPECT_EQ(byName.count({stage, round}), 0u) << "stage " << stage << " has more rounds than it generates";
    }
}
