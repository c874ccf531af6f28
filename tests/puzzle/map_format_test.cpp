// Map files: names, the writer's exact text, the round trip, and the reader against malformed input.
#include "game/puzzle/map_format.h"

#include <gtest/gtest.h>

#include <string>

#include "game/puzzle/line_table.h"

using puzzle::kNone;
using puzzle::MapData;
using puzzle::readMap;

namespace {

// Stage and round map to one name each way: round 1 has no suffix and later rounds append _2, _3.
// Writing and parsing are checked as a pair, so a change to one must be matched in the other.
TEST(MapFormat, FileNamesOfRounds) {
    EXPECT_EQ(puzzle::mapFileName(7, 1), "data/map_stage7.json");
    EXPECT_EQ(puzzle::mapFileName(7, 2), "data/map_stage7_2.json");
    EXPECT_EQ(puzzle::mapFileName(12, 3), "data/map_stage12_3.json");
    EXPECT_EQ(puzzle::errorMapFileName(5, 2), "data/ERROR_map_stage5_2.json");
    EXPECT_EQ(puzzle::errorMapFileName(5, 1), "data/ERROR_map_stage5.json");

    // Read back: only the names mapFileName writes name a round.
    struct Case {
        const char* name;
        bool ok;
        // Compared only when ok is true; the zeros in refused rows say nothing about what the
        // outputs hold after a refusal.
        int32_t stage, round;
    } cases[] = {
        {"data/map_stage7.json", true, 7, 1},
        {"data/map_stage12_3.json", true, 12, 3},
        {"data/map_stage7_1.json", false, 0, 0},
        {"data/map_stage007.json", false, 0, 0},
        {"data/ERROR_map_stage5.json", false, 0, 0},
        {"data/map_stage5_.json", false, 0, 0},
        {"data/map_stage.json", false, 0, 0},
        {"data/map_stage99999999999.json", false, 0, 0},
        {"map_stage7.json", false, 0, 0},
        {"data/map_stage7.json.bak", false, 0, 0},
    };
    // The refused names keep one spelling per round. "_1" would be a second name for round 1 and
    // "007" a second one for stage 7, while 99999999999 does not fit the 32-bit stage.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t stage = 0, round = 0;
        EXPECT_EQ(puzzle::parseMapFileName(c.name, stage, round), c.ok);
        if (c.ok) {
            EXPECT_EQ(stage, c.stage);
            EXPECT_EQ(round, c.round);
        }
    }
}

// The smallest board with a full stroke: equal entries of 2 make one two-way line, passed twice,
// from pin 0 to 1 and back to 0. lineNumber therefore counts passes, not lines, and answer has one
// entry per pass without the start pin. The triple names the line from its higher pin, (1, 0), as
// linesFromTable does.
MapData twoPinBoard() {
    MapData d;
    d.stageNumber = 1;
    d.pinNumber = 2;
    d.lineNumber = 2;
    d.startPin = 0;
    d.pinPoints = {{200, 600}, {520, 600}};
    d.map = puzzle::PinPairTable(2);
    d.map.at(0, 1) = 2;
    d.map.at(1, 0) = 2;
    d.answer = {1, 0};
    d.lineDirPos = {{1, 0, 5}};
    return d;
}

TEST(MapFormat, WriterIsCompactWithKeysInFileOrder) {
    // The comparison is on the whole text, so a moved key or an added space fails here. Points are
    // flattened to x, y pairs and the table is written row by row, diagonal included: 0,2 then
    // 2,0.
    EXPECT_EQ(puzzle::writeMap(twoPinBoard()),
              "{\"stageNumber\":1,\"pinNumber\":2,\"lineNumber\":2,\"startPin\":0,\"pinPoints\":[200,600,520,600],"
              "\"map\":[0,2,2,0],\"answer\":[1,0],\"lineDirPos\":[1,0,5]}");
}

TEST(MapFormat, RoundTripKeepsEverythingButFractions) {
    MapData d = twoPinBoard();
    // 2^32 - 999 = 4294966297, the number looked for in the text below.
    d.stageNumber = -999;
    d.startPin = kNone;
    d.pinPoints = {{200.9f, -3.7f}, {519.2f, 600.0f}};
    const std::string text = puzzle::writeMap(d);
    // Negative numbers go out as their unsigned 32-bit pattern.
    EXPECT_NE(text.find("\"stageNumber\":4294966297"), std::string::npos);
    // Fractions are cut toward zero, not rounded down: -3.7 becomes -3, written as 2^32 - 3 =
    // 4294967293. Rounding down would end in 293 less one, and rounding to nearest would turn
    // 200.9 into 201.
    EXPECT_NE(text.find("[200,4294967293,519,600]"), std::string::npos);

    auto r = readMap(text);
    ASSERT_TRUE(r.parsed) << r.error;
    EXPECT_FALSE(r.mapSizeMismatch);
    EXPECT_EQ(r.data.stageNumber, -999);
    EXPECT_EQ(r.data.startPin, kNone);
    ASSERT_EQ(r.data.pinPoints.size(), 2u);
    EXPECT_EQ(r.data.pinPoints[0].x, 200.0f);
    EXPECT_EQ(r.data.pinPoints[0].y, -3.0f);
    EXPECT_EQ(r.data.pinPoints[1].x, 519.0f);
    EXPECT_EQ(r.data.map, d.map);
    EXPECT_EQ(r.data.answer, d.answer);
    // Set by the reader because the key was in the text; twoPinBoard never sets it. An absent key
    // leaves it false, as the next test shows.
    EXPECT_TRUE(r.data.hasLineDirPos);
    EXPECT_EQ(r.data.lineDirPos, d.lineDirPos);
    // Fractions are lost in the first write only, so writing what was read gives the same text
    // again.
    EXPECT_EQ(puzzle::writeMap(r.data), text);
}

TEST(MapFormat, MissingKeysReadAsZeroAndEmpty) {
    auto r = readMap("{}");
    ASSERT_TRUE(r.parsed);
    EXPECT_EQ(r.data.stageNumber, 0);
    EXPECT_EQ(r.data.pinNumber, 0);
    EXPECT_TRUE(r.data.answer.empty());
    EXPECT_FALSE(r.data.hasLineDirPos);
    // With no pins the table needs 0 x 0 entries, so a missing map is no mismatch.
    EXPECT_FALSE(r.mapSizeMismatch);
}

// Files a real board never is: each must be refused or read within bounds, never crash.
struct Malformed {
    const char* name;
    std::string text;
    // True where the reader must accept the file; those rows sit right at a limit or hold content
    // that is ignored.
    bool parsed;
};

// The brackets hang under "x", a key the map format does not have, so the reader has to get past
// them without running out of stack. The same depth under "map" is refused instead.
std::string nested(int depth) {
    return "{\"pinNumber\":1,\"x\":" + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "}";
}

TEST(MapFormat, ReaderRefusesFilesPastTheLimits) {
    // Most refusals have an accepted neighbour that fixes the edge: 256 pins against 257, icon
    // position 10 against 11, start pin 1 against 2 on a two-pin board. Seven passes are too many
    // there because the two entries off the diagonal hold at most 3 each, 6 together.
    const std::vector<Malformed> cases = {
        {"not JSON", "not json", false},
        {"trailing text", "{} x", false},
        {"not an object", "[1,2]", false},
        {"negative pin count", R"({"pinNumber":-1})", false},
        {"pin count past 256", R"({"pinNumber":257})", false},
        {"pin count as its unsigned pattern of -1", R"({"pinNumber":4294967295})", false},
        {"pin count as text", R"({"pinNumber":"3"})", false},
        {"fractional pin count", R"({"pinNumber":2.5})", false},
        {"pin count past 32 bits", R"({"pinNumber":10000000000})", false},
        {"pin count null", R"({"pinNumber":null})", false},
        {"huge pass count", R"({"pinNumber":2,"lineNumber":2000000000})", false},
        {"negative pass count", R"({"pinNumber":2,"lineNumber":-1})", false},
        {"more passes than pairs can hold", R"({"pinNumber":2,"lineNumber":7})", false},
        {"map entry past 3", R"({"pinNumber":2,"map":[0,4,4,0]})", false},
        {"negative map entry", R"({"pinNumber":2,"map":[0,-1,0,0]})", false},
        {"map entry as text", R"({"pinNumber":2,"map":[0,"1",1,0]})", false},
        {"map not an array", R"({"pinNumber":2,"map":{"a":1}})", false},
        {"nested array in map", R"({"pinNumber":2,"map":[0,[1],1,0]})", false},
        {"answer naming no pin", R"({"pinNumber":2,"lineNumber":1,"map":[0,1,1,0],"answer":[2]})", false},
        {"start pin naming no pin", R"({"pinNumber":2,"startPin":2})", false},
        {"icon position past 10", R"({"pinNumber":2,"map":[0,2,2,0],"lineDirPos":[1,0,11]})", false},
        {"icon position at the line's end", R"({"pinNumber":2,"map":[0,2,2,0],"lineDirPos":[1,0,10]})", true},
        {"start pin at the last pin", R"({"pinNumber":2,"startPin":1})", true},
        {"bad UTF-8 in a key", "{\"pin\xff\":1}", false},
        {"deep nesting elsewhere", nested(100000), true},
        {"deep nesting in a value", "{\"map\":" + std::string(100000, '[') + std::string(100000, ']') + "}", false},
        {"diagonal past 3 is ignored", R"({"pinNumber":2,"map":[7,1,1,0]})", true},
        {"a file at 256 pins", R"({"pinNumber":256})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = readMap(c.text);
        EXPECT_EQ(r.parsed, c.parsed) << r.error;
        if (!r.parsed) {
            // A refusal must give a reason and leave the board empty, so a caller never sees one
            // that is half filled.
            EXPECT_FALSE(r.error.empty());
            EXPECT_EQ(r.data.pinNumber, 0);
            EXPECT_TRUE(r.data.pinPoints.empty());
        }
    }
}

TEST(MapFormat, ReaderRefusesHugeFiles) {
    // The padding alone is as long as the limit, so the keys and quotes around it push the text
    // past. It is otherwise well-formed with a valid pin count, which leaves size as the reason
    // for refusal.
    std::string big = "{\"pinNumber\":1,\"pad\":\"" + std::string(puzzle::kMaxMapFileBytes, 'a') + "\"}";
    EXPECT_FALSE(readMap(big).parsed);
}

TEST(MapFormat, ShortAndLongArraysAreReadWithinBounds) {
    // 3 pins: pinPoints short (pin 1 lacks y, pin 2 lacks both), map short, answer short, a last
    // incomplete triple.
    auto r = readMap(R"({"pinNumber":3,"lineNumber":3,"startPin":1,"pinPoints":[10,20,30],)"
                     R"("map":[0,1,1,1,0],"answer":[1],"lineDirPos":[2,0,3,1,0]})");
    ASSERT_TRUE(r.parsed) << r.error;
    // Three pins need 9 entries and 5 were given. That is reported through this flag, not as a
    // failed parse.
    EXPECT_TRUE(r.mapSizeMismatch);
    ASSERT_EQ(r.data.pinPoints.size(), 3u);
    EXPECT_EQ(r.data.pinPoints[0].x, 10.0f);
    EXPECT_EQ(r.data.pinPoints[0].y, 20.0f);
    EXPECT_EQ(r.data.pinPoints[1].x, 30.0f);
    EXPECT_EQ(r.data.pinPoints[1].y, 0.0f);
    EXPECT_EQ(r.data.pinPoints[2].x, 0.0f);
    // Row-major entries 0..4 given; (1,2) and the rest read as 0.
    EXPECT_EQ(r.data.map.at(0, 1), 1);
    EXPECT_EQ(r.data.map.at(0, 2), 1);
    // Entry (a, b) sits at a * 3 + b, so (1, 0) is the fourth number given and (1, 2), at index 5,
    // is the first one lacking.
    EXPECT_EQ(r.data.map.at(1, 0), 1);
    EXPECT_EQ(r.data.map.at(1, 1), 0);
    EXPECT_EQ(r.data.map.at(1, 2), 0);
    EXPECT_EQ(r.data.map.at(2, 0), 0);
    // The answer is filled up to lineNumber with kNone, since 0 would name a real pin.
    EXPECT_EQ(r.data.answer, (std::vector<int32_t>{1, kNone, kNone}));
    EXPECT_EQ(r.data.lineDirPos, (std::vector<std::array<int32_t, 3>>{{2, 0, 3}}));
    // Counts the numbers in the file, not the triples kept: 2,0,3 makes one triple, and the
    // leftover 1,0 is dropped but still counted.
    EXPECT_EQ(r.data.lineDirPosLength, 5u);

    // Longer arrays than the counts: the extra entries are ignored.
    auto l = readMap(R"({"pinNumber":1,"lineNumber":0,"pinPoints":[1,2,3,4,5],"map":[0,1,1],"answer":[0,0]})");
    ASSERT_TRUE(l.parsed);
    // The flag covers arrays that are too long as well: one pin needs 1 entry and 3 were given.
    EXPECT_TRUE(l.mapSizeMismatch);
    EXPECT_EQ(l.data.pinPoints.size(), 1u);
    EXPECT_TRUE(l.data.answer.empty());
}

TEST(MapFormat, DiagonalReadsAsZero) {
    auto r = readMap(R"({"pinNumber":2,"lineNumber":1,"map":[3,1,1,2]})");
    ASSERT_TRUE(r.parsed);
    // The reader has to clear the diagonal itself, because the path search would take a count left
    // there as a pass from a pin to itself. The line count below cannot show this, as
    // linesFromTable skips the diagonal anyway.
    EXPECT_EQ(r.data.map.at(0, 0), 0);
    EXPECT_EQ(r.data.map.at(1, 1), 0);
    EXPECT_EQ(puzzle::linesFromTable(r.data.map).size(), 1u);
}

}  // namespace
