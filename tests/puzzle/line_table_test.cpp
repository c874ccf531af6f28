// Lines from a table in visiting order, the two lookups, and the table of an edited board.
#include "game/puzzle/line_table.h"

#include <gtest/gtest.h>

#include <vector>

using puzzle::kNone;
using puzzle::LineRecord;
using puzzle::PinPairTable;

namespace {

struct PairCase {
    const char* name;
    int ab;  // entry (2, 5)
    int ba;  // entry (5, 2)
    std::vector<LineRecord> lines;
};

TEST(LineTable, PairsGiveTheirLines) {
    const std::vector<PairCase> cases = {
        {"equal entries: one two-way line from the higher pin", 2, 2, {{5, 2, 2, true, 5}}},
        {"one entry: a one-way line", 1, 0, {{2, 5, 1, false, 5}}},
        {"unequal entries: two one-way lines in visiting order", 2, 1, {{2, 5, 2, false, 5}, {5, 2, 1, false, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PinPairTable t(6);
        t.at(2, 5) = c.ab;
        t.at(5, 2) = c.ba;
        auto lines = puzzle::linesFromTable(t);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].startPin, c.lines[i].startPin);
            EXPECT_EQ(lines[i].endPin, c.lines[i].endPin);
            EXPECT_EQ(lines[i].demandedPasses, c.lines[i].demandedPasses);
            EXPECT_EQ(lines[i].twoWay, c.lines[i].twoWay);
            EXPECT_EQ(lines[i].lineDirPos, 5);
        }
    }
}

TEST(LineTable, LinesAreNumberedRowByRow) {
    PinPairTable t(3);
    t.at(0, 2) = 1;  // one-way 0->2, row 0
    t.at(1, 0) = 3;  // two-way 1-0, found in row 1
    t.at(0, 1) = 3;
    t.at(2, 1) = 2;  // one-way 2->1, row 2
    t.at(1, 1) = 2;  // the diagonal makes no line
    auto lines = puzzle::linesFromTable(t);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].startPin, 0);
    EXPECT_EQ(lines[0].endPin, 2);
    EXPECT_EQ(lines[1].startPin, 1);
    EXPECT_EQ(lines[1].endPin, 0);
    EXPECT_TRUE(lines[1].twoWay);
    EXPECT_EQ(lines[2].startPin, 2);
    EXPECT_EQ(lines[2].endPin, 1);
}

TEST(LineTable, LookupFindsTwoWayLinesBothWaysAndOneWayLinesForwardOnly) {
    PinPairTable t(6);
    t.at(2, 5) = 2;
    t.at(5, 2) = 2;  // two-way, stored as (5, 2)
    t.at(3, 4) = 1;  // one-way 3->4
    auto lines = puzzle::linesFromTable(t);
    const int32_t twoWay = 0, oneWay = 1;
    ASSERT_EQ(lines[0].startPin, 3);  // row 3 comes before row 5
    std::swap(lines[0], lines[1]);
    EXPECT_EQ(puzzle::findLineIndex(lines, &t, 2, 5), twoWay);
    EXPECT_EQ(puzzle::findLineIndex(lines, &t, 5, 2), twoWay);
    EXPECT_EQ(puzzle::findLineIndex(lines, &t, 3, 4), oneWay);
    EXPECT_EQ(puzzle::findLineIndex(lines, &t, 4, 3), kNone);
    EXPECT_EQ(puzzle::findLineIndex(lines, &t, kNone, 5), kNone);
    // Without a table only the stored direction is found.
    EXPECT_EQ(puzzle::findLineIndex(lines, nullptr, 2, 5), kNone);

    // The stroke's lookup also refuses pins outside the board.
    EXPECT_EQ(puzzle::findPlayableLineIndex(lines, &t, 6, 2, 5), twoWay);
    EXPECT_EQ(puzzle::findPlayableLineIndex(lines, &t, 6, 4, 3), kNone);
    EXPECT_EQ(puzzle::findPlayableLineIndex(lines, &t, 6, 2, 6), kNone);
    EXPECT_EQ(puzzle::findPlayableLineIndex(lines, &t, 6, -1, 2), kNone);
    EXPECT_EQ(puzzle::findPlayableLineIndex(lines, &t, 5, 2, 5), kNone);
}

TEST(LineTable, EditedBoardGivesTableTotalsAndTriples) {
    std::vector<LineRecord> lines = {
        {0, 1, 1, true, 5},   // two-way one-pass: no triple
        {1, 2, 2, true, 3},   // two-way two-pass: triple
        {2, 0, 1, false, 7},  // one-way: triple
        {0, 9, 3, true, 5},   // pin 9 is not on the board: passes count, no entry
    };
    auto e = puzzle::tableFromLines(3, lines);
    EXPECT_EQ(e.allLineNumber, 7);
    EXPECT_EQ(e.dirPosCount, 3);
    EXPECT_EQ(e.dirPosList, (std::vector<int32_t>{1, 2, 3, 2, 0, 7, 0, 9, 5}));
    EXPECT_EQ(e.table.at(0, 1), 1);
    EXPECT_EQ(e.table.at(1, 0), 1);
    EXPECT_EQ(e.table.at(1, 2), 2);
    EXPECT_EQ(e.table.at(2, 1), 2);
    EXPECT_EQ(e.table.at(2, 0), 1);
    EXPECT_EQ(e.table.at(0, 2), 0);
}

TEST(LineTable, TriplesStopAtTheFirstThatNamesNoLine) {
    PinPairTable t(3);
    t.at(0, 1) = 2;
    t.at(1, 0) = 2;
    t.at(1, 2) = 3;
    t.at(2, 1) = 3;
    auto lines = puzzle::linesFromTable(t);  // (1, 0) then (2, 1)
    int bad = puzzle::applyLineDirPos(lines, t, {{0, 1, 2}, {0, 2, 4}, {2, 1, 8}});
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(lines[0].lineDirPos, 2);  // found from its other end
    EXPECT_EQ(lines[1].lineDirPos, 5);  // after the bad triple: untouched
}

}  // namespace
