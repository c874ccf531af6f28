// The level generator: same seed same files, boards as the editor would save them, line kinds
// introduced in order, and the difficulty figure on boards whose odds are known.
#include "game/puzzle/level_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/puzzle/level_check.h"
#include "game/puzzle/level_geometry.h"
#include "game/puzzle/line_table.h"
#include "game/puzzle/map_format.h"

using puzzle::LineRecord;
using puzzle::MapData;
using puzzle::PinPairTable;

namespace {

constexpr uint64_t kTestSeed = 0x5eed0f7e57ull;

MapData boardOf(int n, const std::vector<std::vector<int>>& rows, int startPin) {
    MapData d;
    d.pinNumber = n;
    d.startPin = startPin;
    d.map = PinPairTable(n);
    for (int a = 0; a < n; ++a) {
        d.pinPoints.push_back({static_cast<float>(100 + 150 * a), 570});
        for (int b = 0; b < n; ++b) d.map.at(a, b) = rows[static_cast<size_t>(a)][static_cast<size_t>(b)];
    }
    return d;
}

}  // namespace

TEST(LevelGen, SameSeedSameBoardsOtherSeedOtherBoards) {
    for (int stage : {1, 17, 250, 1000}) {
        const auto a = puzzle::generateStage(kTestSeed, stage);
        const auto b = puzzle::generateStage(kTestSeed, stage);
        const auto c = puzzle::generateStage(kTestSeed + 1, stage);
        ASSERT_TRUE(a.ok && b.ok && c.ok) << a.error << b.error << c.error;
        ASSERT_EQ(a.rounds.size(), b.rounds.size());
        for (size_t r = 0; r < a.rounds.size(); ++r)
            EXPECT_EQ(puzzle::writeMap(a.rounds[r].data), puzzle::writeMap(b.rounds[r].data)) << stage;
        EXPECT_NE(puzzle::writeMap(a.rounds[0].data), puzzle::writeMap(c.rounds[0].data)) << stage;
    }
    EXPECT_FALSE(puzzle::generateStage(kTestSeed, 0).ok);
    EXPECT_FALSE(puzzle::generateStage(kTestSeed, 1001).ok);
}

TEST(LevelGen, BoardsAreWhatTheEditorWouldSave) {
    for (int stage : {1, 6, 16, 31, 51, 101, 420, 777, 1000}) {
        const auto s = puzzle::generateStage(kTestSeed, stage);
        ASSERT_TRUE(s.ok) << s.error;
        std::set<std::string> keys;
        for (const auto& g : s.rounds) {
            const std::string text = puzzle::writeMap(g.data);
            EXPECT_TRUE(puzzle::checkMapText(text).empty()) << stage << ": " << puzzle::checkMapText(text).front();
            const puzzle::MapReadResult read = puzzle::readMap(text);
            ASSERT_TRUE(read.parsed);
            const MapData& d = read.data;
            EXPECT_EQ(d.stageNumber, stage);

            std::vector<LineRecord> lines = puzzle::linesFromTable(d.map);
            ASSERT_EQ(puzzle::applyLineDirPos(lines, d.map, d.lineDirPos), -1);
            EXPECT_TRUE(puzzle::checkGeometry(d.pinPoints, lines).empty()) << stage;

            // The stored start and answer are the path check's, the table and triples createMap's.
            const puzzle::PathCheckResult check = puzzle::mapCheck(d.pinNumber, d.map, lines);
            ASSERT_TRUE(check.ok) << stage;
            EXPECT_EQ(d.startPin, check.startPin);
            EXPECT_EQ(d.answer, check.answer);
            const puzzle::EditedTable edited = puzzle::tableFromLines(d.pinNumber, lines);
            EXPECT_EQ(d.map, edited.table);
            EXPECT_EQ(d.lineNumber, edited.allLineNumber);
            std::vector<int32_t> flat;
            for (const auto& t : d.lineDirPos) flat.insert(flat.end(), t.begin(), t.end());
            EXPECT_EQ(flat, edited.dirPosList);

            // On the editor's grid after its centring.
            for (const auto& p : d.pinPoints) {
                EXPECT_EQ(static_cast<int>(p.x) % puzzle::kBoardGrid, 0);
                EXPECT_EQ(static_cast<int>(p.y) % puzzle::kBoardGrid, 0);
            }
            EXPECT_TRUE(keys.insert(puzzle::boardKey(d)).second) << "stage " << stage << " repeats a board";
            EXPECT_DOUBLE_EQ(g.stuck, puzzle::stuckShare(d));
        }
    }
}

TEST(LevelGen, LineKindsAppearOnlyFromTheirStage) {
    bool seenKind[6] = {};
    for (int stage = 1; stage <= 110; ++stage) {
        const auto s = puzzle::generateStage(kTestSeed, stage);
        ASSERT_TRUE(s.ok) << s.error;
        const puzzle::StageKinds k = puzzle::kindsForStage(stage);
        for (size_t r = 0; r < s.rounds.size(); ++r) {
            bool has[6] = {};
            for (const auto& l : puzzle::linesFromTable(s.rounds[r].data.map)) {
                const int type = puzzle::lineType(l.demandedPasses, l.twoWay);
                ASSERT_GE(type, 1);
                has[type - 1] = true;
            }
            EXPECT_TRUE(!has[1] || k.twoWayTwo) << stage;
            EXPECT_TRUE(!has[2] || k.twoWayThree) << stage;
            EXPECT_TRUE(!has[3] || k.oneWay) << stage;
            EXPECT_TRUE(!has[4] || k.oneWayTwo) << stage;
            EXPECT_TRUE(!has[5] || k.oneWayThree) << stage;
            // The introducing stage shows its kind on round 1.
            if (r == 0) {
                EXPECT_TRUE(stage != puzzle::kFirstTwoWayTwoStage || has[1]);
                EXPECT_TRUE(stage != puzzle::kFirstOneWayStage || has[3]);
                EXPECT_TRUE(stage != puzzle::kFirstOneWayTwoStage || has[4]);
                EXPECT_TRUE(stage != puzzle::kFirstTwoWayThreeStage || has[2]);
                EXPECT_TRUE(stage != puzzle::kFirstOneWayThreeStage || has[5]);
            }
            for (int t = 0; t < 6; ++t) seenKind[t] = seenKind[t] || has[t];
        }
    }
    for (int t = 0; t < 6; ++t) EXPECT_TRUE(seenKind[t]) << "line type " << t + 1;
}

TEST(LevelGen, RoundCounts) {
    int total = 0;
    for (int stage = 1; stage <= puzzle::kStageCount; ++stage) {
        const int r = puzzle::roundCountFor(kTestSeed, stage);
        EXPECT_GE(r, stage % 10 == 0 ? 3 : 1) << stage;
        EXPECT_LE(r, 4) << stage;
        total += r;
    }
    EXPECT_GT(total, 1500);
    EXPECT_LT(total, 3000);
}

TEST(LevelGen, StuckShareOnBoardsWithKnownOdds) {
    // A triangle: every random stroke closes it.
    EXPECT_EQ(puzzle::stuckShare(boardOf(3, {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}, 0)), 0.0);

    // A triangle 0-1-2 with a tail 2-3: from pin 3 every stroke completes; from pin 2 a third of
    // them take the tail first and get stuck, so a sixth of all strokes get stuck.
    const MapData tail = boardOf(4, {{0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 1}, {0, 0, 1, 0}}, 2);
    EXPECT_NEAR(puzzle::stuckShare(tail), 1.0 / 6.0, 0.06);
    EXPECT_EQ(puzzle::stuckShare(tail), puzzle::stuckShare(tail));

    // The same tail made one-way 3 -> 2: from pin 2 the tail can no longer be taken, but a stroke
    // from 2 can never finish it, so every stroke from 2 gets stuck and every one from 3 completes.
    const MapData oneWay = boardOf(4, {{0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}}, 3);
    EXPECT_NEAR(puzzle::stuckShare(oneWay), 0.5, 1e-9);
}

TEST(LevelGen, BudgetedCheckRefusesABoardPastItsBudget) {
    const auto s = puzzle::generateStage(kTestSeed, 900);
    ASSERT_TRUE(s.ok);
    const MapData& d = s.rounds[0].data;
    const auto lines = puzzle::linesFromTable(d.map);
    const puzzle::PathCheckResult full = puzzle::budgetedMapCheck(d.pinNumber, d.map, lines);
    EXPECT_TRUE(full.ok);
    EXPECT_FALSE(full.aborted);
    const puzzle::PathCheckResult tight = puzzle::budgetedMapCheck(d.pinNumber, d.map, lines, 3);
    EXPECT_FALSE(tight.ok);
    EXPECT_TRUE(tight.aborted);
    EXPECT_TRUE(tight.answer.empty());
}

TEST(LevelGen, BoardKeyIgnoresPinNumbering) {
    const MapData a = boardOf(3, {{0, 2, 0}, {2, 0, 1}, {0, 0, 0}}, 0);
    // Pins reversed: pin 0 becomes 2 and so on.
    MapData b = boardOf(3, {{0, 0, 0}, {1, 0, 2}, {0, 2, 0}}, 2);
    std::reverse(b.pinPoints.begin(), b.pinPoints.end());
    EXPECT_EQ(puzzle::boardKey(a), puzzle::boardKey(b));
    // Turning the one-way line round makes another board.
    const MapData c = boardOf(3, {{0, 2, 0}, {2, 0, 0}, {0, 1, 0}}, 0);
    EXPECT_NE(puzzle::boardKey(a), puzzle::boardKey(c));
}
