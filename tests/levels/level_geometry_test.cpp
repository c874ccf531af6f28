// The geometry rules of playable boards: each rule holds at its limit and fails just past it.
#include "game/puzzle/level_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using puzzle::LineRecord;
using puzzle::Point;

namespace {

LineRecord line(int a, int b, int passes = 1, bool twoWay = true, int pos = 5) {
    LineRecord l;
    l.startPin = a;
    l.endPin = b;
    l.demandedPasses = passes;
    l.twoWay = twoWay;
    l.lineDirPos = pos;
    return l;
}

// A centred square of side 300 with one diagonal: every rule kept.
std::vector<Point> square() { return {{210, 720}, {510, 720}, {210, 420}, {510, 420}}; }

std::vector<LineRecord> squareLines() { return {line(1, 0), line(2, 0), line(3, 1, 2), line(3, 2), line(3, 0, 2)}; }

bool mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const auto& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(LevelGeometry, AKeptBoardHasNoProblems) { EXPECT_TRUE(puzzle::checkGeometry(square(), squareLines()).empty()); }

TEST(LevelGeometry, CentringPlacementAndSpacing) {
    // Moved 20 to the right: no longer centred on (360, 570).
    auto pins = square();
    for (auto& p : pins) p.x += 20;
    EXPECT_TRUE(mentions(puzzle::checkGeometry(pins, squareLines()), "not centred"));

    // Centred but reaching below y 260 (into the bottom buttons).
    std::vector<Point> tall{{360, 890}, {360, 250}, {200, 570}, {520, 570}};
    auto problems = puzzle::checkGeometry(tall, {});
    EXPECT_TRUE(mentions(problems, "lies outside"));
    EXPECT_FALSE(mentions(problems, "not centred"));
    // Exactly on the limits is inside.
    std::vector<Point> edge{{60, 880}, {660, 260}, {360, 570 + 150}};
    EXPECT_FALSE(mentions(puzzle::checkGeometry(edge, {}), "lies outside"));

    // 110 apart is allowed, 109 is not.
    std::vector<Point> near{{305, 570}, {415, 570}};
    EXPECT_FALSE(mentions(puzzle::checkGeometry(near, {line(1, 0)}), "closer than"));
    std::vector<Point> nearer{{305.5f, 570}, {414.5f, 570}};
    EXPECT_TRUE(mentions(puzzle::checkGeometry(nearer, {line(1, 0)}), "closer than"));
}

TEST(LevelGeometry, LinesKeepClearOfOtherPins) {
    // Pin 2 sits 60 above the line from pin 0 to pin 1: allowed; 59 above: refused.
    std::vector<Point> at60{{160, 540}, {560, 540}, {360, 600}};
    EXPECT_FALSE(mentions(puzzle::checkGeometry(at60, {line(1, 0)}), "passes within"));
    std::vector<Point> at59{{160, 540.5f}, {560, 540.5f}, {360, 599.5f}};
    EXPECT_TRUE(mentions(puzzle::checkGeometry(at59, {line(1, 0)}), "passes within 60 of pin 2"));
    // Beyond the segment's end the distance is to the end pin, not to the infinite line.
    std::vector<Point> beyond{{160, 570}, {400, 570}, {560, 570}};
    EXPECT_FALSE(mentions(puzzle::checkGeometry(beyond, {line(1, 0)}), "passes within"));
}

TEST(LevelGeometry, LinesMeetingAtAPinDifferByTenDegrees) {
    // From pin 0, pin 1 straight right and pin 2 at an angle just above and just below 10 degrees.
    auto board = [](double deg) {
        const double r = 400, rad = deg * 3.14159265358979 / 180.0;
        return std::vector<Point>{
            {160, 570},
            {560, 570},
            {static_cast<float>(160 + r * std::cos(rad)), static_cast<float>(570 + r * std::sin(rad))}};
    };
    const std::vector<LineRecord> lines{line(1, 0), line(2, 0)};
    EXPECT_FALSE(mentions(puzzle::checkGeometry(board(10.5), lines), "degrees apart"));
    EXPECT_TRUE(mentions(puzzle::checkGeometry(board(9.5), lines), "degrees apart"));
    // The same pair joined twice (two one-way lines, one each way) is refused outright.
    EXPECT_TRUE(mentions(puzzle::checkGeometry(square(), {line(0, 1, 1, false), line(1, 0, 1, false)}),
                         "join the same two pins"));
}

TEST(LevelGeometry, CollinearLinesMayNotOverlap) {
    EXPECT_TRUE(puzzle::segmentsOverlap({0, 0}, {300, 0}, {200, 0}, {500, 0}));
    EXPECT_FALSE(puzzle::segmentsOverlap({0, 0}, {300, 0}, {300, 0}, {500, 0}));  // end to end
    EXPECT_FALSE(puzzle::segmentsOverlap({0, 0}, {300, 0}, {0, 10}, {300, 10}));  // parallel
    EXPECT_TRUE(puzzle::segmentsCross({0, 0}, {300, 300}, {0, 300}, {300, 0}));
    EXPECT_FALSE(puzzle::segmentsCross({0, 0}, {300, 300}, {300, 300}, {600, 0}));  // shared end

    // Two lines along one row sharing a stretch: the clearance rule fires too, and the overlap is named.
    std::vector<Point> row{{60, 570}, {300, 570}, {420, 570}, {660, 570}};
    auto problems = puzzle::checkGeometry(row, {line(2, 0), line(3, 1)});
    EXPECT_TRUE(mentions(problems, "overlap"));
}

TEST(LevelGeometry, IconsCoverNoPinAndNoOtherIcon) {
    // The icon of a two-way line counts from its higher pin, as the reader rebuilds it.
    const auto pins = square();
    const LineRecord fromThree = line(3, 1, 2, true, 2);
    const Point c = puzzle::iconCentre(pins, fromThree, 2);
    EXPECT_FLOAT_EQ(c.x, 510);
    EXPECT_FLOAT_EQ(c.y, 480);

    // Position 2 on the 300-long line from pin 3 sits 60 from pin 3: its box covers that pin.
    auto lines = squareLines();
    lines[2].lineDirPos = 2;
    EXPECT_TRUE(mentions(puzzle::checkGeometry(pins, lines), "covers a pin"));
    // Position 3 is 90 away, clear of the pin's box (36 + 28 = 64).
    lines[2].lineDirPos = 3;
    EXPECT_TRUE(puzzle::checkGeometry(pins, lines).empty());

    // Two crossing diagonals with their icons in the middle: the icons sit on each other.
    const std::vector<LineRecord> cross{line(3, 0, 2), line(2, 1, 2)};
    EXPECT_TRUE(mentions(puzzle::checkGeometry(pins, cross), "icons of"));
    // One-pass lines show no icon, so nothing to cover.
    const std::vector<LineRecord> plain{line(3, 0), line(2, 1)};
    EXPECT_TRUE(puzzle::checkGeometry(pins, plain).empty());
}

TEST(LevelGeometry, LinesNamingNoPinsAreReported) {
    auto problems = puzzle::checkGeometry(square(), {line(7, 0)});
    EXPECT_TRUE(mentions(problems, "names no pair of pins"));
}

// A pass-count icon hard against a pin of another line moves along its own line, off its own pins
// and off the icons already placed.
TEST(LevelGeometry, IconsMoveClearOfOtherLinesPins) {
    struct Case {
        const char* what;
        std::vector<Point> pins;
        int pos;
        std::vector<Point> placed;
        int want;
    };
    const Case cases[] = {
        {"a clear place is kept", {{100, 500}, {500, 500}, {300, 700}}, 5, {}, 5},
        {"hard against a pin: the nearest clear place", {{100, 500}, {500, 500}, {300, 570}}, 5, {}, 4},
        {"never onto an icon already placed", {{100, 500}, {500, 500}, {300, 570}}, 5, {{260, 500}}, 6},
        {"nowhere clear: the place furthest from the pin", {{200, 500}, {400, 500}, {300, 560}}, 5, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(puzzle::clearIconPosition(c.pins, line(0, 1, 2), c.pos, c.placed), c.want);
    }
}
