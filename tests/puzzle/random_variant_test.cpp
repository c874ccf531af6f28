// The editor's random variant: a stroke lengthened over the pairs it crosses, and its table.
#include "game/puzzle/random_variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/puzzle/line_table.h"
#include "game/puzzle/path_check.h"
#include "game/puzzle/stroke.h"

using puzzle::PinPairTable;

namespace {

std::map<std::pair<int, int>, int> crossings(const std::deque<int32_t>& stroke) {
    std::map<std::pair<int, int>, int> out;
    for (size_t k = 1; k < stroke.size(); ++k)
        out[{std::min(stroke[k - 1], stroke[k]), std::max(stroke[k - 1], stroke[k])}] += 1;
    return out;
}

TEST(RandomVariant, CrossingBackOverAOneWayChain) {
    // 0 -> 1 -> 2; from pin 2 the only pair it crosses leads back to pin 1.
    auto zero = [] { return 0; };
    auto v = puzzle::randomVariant(3, {0, 1, 2}, 1, 2, zero);
    EXPECT_EQ(v.stroke, (std::deque<int32_t>{0, 1, 2, 1}));
    EXPECT_EQ(v.addLineCount, 1);
    EXPECT_EQ(v.movesLeft, 0);
    // One move is all that was asked: the walk from pin 1 ends before it draws again.
    EXPECT_EQ(v.log, (std::vector<std::string>{"addLineCount : 1", "0 ROOT"}));
    // 1-2 crossed once each way: a two-way line of two passes; 0 -> 1 crossed once (draw 0 of 10)
    // becomes a two-way line of one pass.
    EXPECT_EQ(v.table.get(1, 2), 2);
    EXPECT_EQ(v.table.get(2, 1), 2);
    EXPECT_EQ(v.table.get(0, 1), 1);
    EXPECT_EQ(v.table.get(1, 0), 1);
}

TEST(RandomVariant, DescendingWalkLogsEachPinItTries) {
    auto nine = [] { return 9; };
    auto v = puzzle::randomVariant(3, {0, 1, 2}, 1, 2, nine);
    EXPECT_EQ(v.stroke, (std::deque<int32_t>{0, 1, 2, 1}));
    // The walk tries pin 2 (itself) then pin 1.
    EXPECT_EQ(v.log, (std::vector<std::string>{"addLineCount : 1", "NOT 0  ROOT", "IN NOT 0 ROOT", "IN NOT 0 ROOT"}));
    // A draw of 8 or 9 (of 10) keeps the single one-way crossing one-way.
    EXPECT_EQ(v.table.get(0, 1), 1);
    EXPECT_EQ(v.table.get(1, 0), 0);
}

TEST(RandomVariantProperty, LongerStrokeOverTheSamePairsWalksItsOwnTable) {
    std::mt19937 rng(1223);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto draw = [&] { return static_cast<int>(rng() & 0x7fffffff); };
    int varied = 0;
    for (int board = 0; board < 400; ++board) {
        const int n = pick(2, 6);
        PinPairTable t(n);
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                if (pick(0, 2) > 0) t.at(a, b) = t.at(b, a) = 1;
        const auto lines = puzzle::linesFromTable(t);
        const auto check = puzzle::mapCheck(n, t, lines);
        if (!check.ok) continue;
        std::deque<int32_t> stroke{check.startPin};
        stroke.insert(stroke.end(), check.answer.begin(), check.answer.end());
        const int maxL = pick(2, 2 * static_cast<int>(lines.size()) + 1);
        const int minL = pick(1, maxL - 1);

        const auto v = puzzle::randomVariant(n, stroke, minL, maxL, draw);
        const std::string where = "board " + std::to_string(board);
        ASSERT_GE(v.addLineCount, minL) << where;
        ASSERT_LT(v.addLineCount, maxL) << where;
        ASSERT_TRUE(std::equal(stroke.begin(), stroke.end(), v.stroke.begin())) << where;
        ASSERT_EQ(v.stroke.size(), stroke.size() + static_cast<size_t>(v.addLineCount - v.movesLeft)) << where;
        ASSERT_TRUE(v.movesLeft == 0 || v.movesLeft == v.addLineCount) << where << ": a walk places all or none";
        const auto before = crossings(stroke);
        for (const auto& [pair, times] : crossings(v.stroke)) {
            ASSERT_TRUE(before.count(pair)) << where << ": a pair the answer never crossed";
            ASSERT_LE(times, 3) << where;
        }

        // The lengthened stroke clears the board its own table describes.
        puzzle::Stroke s(&v.table, puzzle::linesFromTable(v.table), n);
        ASSERT_TRUE(s.chooseStart(v.stroke.front())) << where;
        for (size_t k = 1; k < v.stroke.size(); ++k)
            ASSERT_EQ(s.tryPass(v.stroke[k - 1], v.stroke[k]), puzzle::PassResult::Passed) << where << " step " << k;
        EXPECT_TRUE(s.isClear()) << where;
        varied += v.movesLeft == 0;
    }
    EXPECT_GT(varied, 100);
}

}  // namespace
