// A round: its stroke is built from the board, and the bought hints walk its stored answer.
#include "game/puzzle/round.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/puzzle/line_table.h"

using puzzle::kNone;
using puzzle::PinPairTable;
using puzzle::Round;

namespace {

// A path 0 - 1 - 2 - 3, every line two-way with one pass; the answer walks it from pin 0.
Round pathRound(int32_t lineNumber, std::vector<int32_t> answer) {
    // The round receives the table by address, so the table is static and outlives each returned
    // round. The lambda fills it once, on the first call, and later calls share it.
    static PinPairTable table = [] {
        PinPairTable t(4);
        for (int a = 0; a < 3; ++a) t.at(a, a + 1) = t.at(a + 1, a) = 1;
        return t;
    }();
    return Round(&table, puzzle::linesFromTable(table), 4, lineNumber, 0, std::move(answer));
}

TEST(Round, HintWalkShowsTheStoredStepsInOrderUpToItsLimits) {
    struct Case {
        const char* name;
        int32_t lineNumber;
        std::vector<int32_t> answer;
        int32_t perHint;
        std::vector<std::pair<int32_t, int32_t>> steps;  // what the walk shows, in order
    };
    const Case cases[] = {
        {"the whole answer", 3, {1, 2, 3}, 5, {{0, 1}, {1, 2}, {2, 3}}},
        {"at most per hint", 3, {1, 2, 3}, 2, {{0, 1}, {1, 2}}},
        {"no further than the map's step count", 2, {1, 2, 3}, 5, {{0, 1}, {1, 2}}},
        {"no further than the stored answer", 3, {1}, 5, {{0, 1}}},
        {"nothing stored", 3, {}, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Round r = pathRound(c.lineNumber, c.answer);
        std::vector<std::pair<int32_t, int32_t>> shown;
        // The loop stops only when nextHintStep gives nothing. advanceHint is what moves the walk
        // on, so it must follow each step shown; the size check at ten ends a walk that fails to
        // stop, since the longest case has three steps.
        while (auto step = r.nextHintStep(c.perHint)) {
            shown.emplace_back(step->from, step->to);
            r.advanceHint();
            ASSERT_LE(shown.size(), 10u);
        }
        EXPECT_EQ(shown, c.steps);
        // Both counters start at zero in a new round and rise together, so they agree here; they
        // part once shown is set back for another hint.
        EXPECT_EQ(r.hint.shown, static_cast<int32_t>(c.steps.size()));
        EXPECT_EQ(r.hint.revealed, static_cast<int32_t>(c.steps.size()));
    }
}

TEST(Round, ANewHintGoesOnWhereTheLastStopped) {
    Round r = pathRound(3, {1, 2, 3});
    r.advanceHint();
    r.advanceHint();
    EXPECT_FALSE(r.nextHintStep(2)) << "the running hint has shown its two";
    r.hint.shown = 0;  // a new hint is bought
    // Two steps are already revealed and setting shown to zero leaves that count alone, so the
    // walk resumes at the third stored step: from pin 2, where the second ended, to pin 3.
    auto step = r.nextHintStep(2);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->from, 2);
    EXPECT_EQ(step->to, 3);
}

TEST(Round, TheStrokeWalksTheBoardAndTheStoredAnswer) {
    Round r = pathRound(3, {1, 2, 3});
    EXPECT_EQ(r.stroke.pinCount(), 4);
    EXPECT_EQ(r.stroke.lineCount(), 3);
    ASSERT_TRUE(r.stroke.showHint(2));
    EXPECT_EQ(r.stroke.startPin(), 0);
    // Two steps of the answer 1, 2, 3 from pin 0 pass 0 -> 1 -> 2, which puts the head on pin 2.
    EXPECT_EQ(r.stroke.currentPin(), 2);
    EXPECT_EQ(r.stroke.lockedSteps(), 2);
    EXPECT_EQ(Round().stroke.head(), kNone);
}

}  // namespace
