// The path check: the known boards, and the fast search giving exactly the reference's results.
#include "game/puzzle/path_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/hard_boards.h"
#include "game/puzzle/line_table.h"
#include "game/puzzle/map_format.h"

using puzzle::kNone;
using puzzle::LineRecord;
using puzzle::PinPairTable;
using puzzle::SearchKind;

namespace {

PinPairTable tableOf(int n, const std::vector<std::vector<int>>& rows) {
    PinPairTable t(n);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) t.at(a, b) = rows[static_cast<size_t>(a)][static_cast<size_t>(b)];
    return t;
}

struct KnownBoard {
    const char* name;
    int pins;
    std::vector<std::vector<int>> table;
    bool ok;
    int startPin;
    int endPin;
    std::vector<int32_t> answer;
    std::string message;
    std::vector<std::string> log;
};

std::vector<KnownBoard> knownBoards() {
    return {
        {"triangle closes at pin 0",
         3,
         {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}},
         true,
         0,
         0,
         {1, 2, 0},
         "",
         {"<GameManager::mapCheck> 0 PASS", "ANSWER SIZE::3", "<GameManager::mapCheck> DFS START", "startPin: 0 ",
          "<GameManager::mapCheck> 2 ROOT"}},
        {"two-pass line between two pins",
         2,
         {{0, 2}, {2, 0}},
         true,
         0,
         0,
         {1, 0},
         "",
         {"<GameManager::mapCheck> 0 PASS", "ANSWER SIZE::2", "<GameManager::mapCheck> DFS START", "startPin: 0 ",
          "<GameManager::mapCheck> 2 ROOT"}},
        {"one-pass two-way line: tie keeps the second odd pin",
         2,
         {{0, 1}, {1, 0}},
         true,
         1,
         0,
         {0},
         "",
         {"<GameManager::mapCheck> 0 PASS", "ANSWER SIZE::1", "<GameManager::mapCheck> DFS START", "startPin: 1 ",
          "<GameManager::mapCheck> 1 ROOT"}},
        {"one-way line starts at its start pin",
         2,
         {{0, 1}, {0, 0}},
         true,
         0,
         1,
         {1},
         "",
         {"<GameManager::mapCheck> 0 PASS", "ANSWER SIZE::1", "<GameManager::mapCheck> DFS START", "startPin: 0 ",
          "<GameManager::mapCheck> 1 ROOT"}},
        // Pin 3 has no line; pins 0 and 1 are odd, but the empty pin decides.
        {"a pin without a line wins over parity",
         4,
         {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         false,
         1,
         0,
         {},
         "0 Line Pin",
         {}},
        {"four odd pins",
         4,
         {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}},
         false,
         3,
         0,
         {},
         "Odd Number :4",
         {"<GameManager::mapCheck> 0 PASS"}},
        // One-way 0->1 of 2 passes and 1->0 of 1: after 0->1 both counts are 1 and the next pass
        // lowers both, so neither odd pin leads to a stroke of 3 passes.
        {"one-way pair that meets",
         2,
         {{0, 2}, {1, 0}},
         false,
         1,
         0,
         {},
         "No Root",
         {"<GameManager::mapCheck> 0 PASS", "ANSWER SIZE::3", "<GameManager::mapCheck> DFS START", "startPin: 0 ",
          "<GameManager::mapCheck> NO ROOT"}},
        {"disconnected boards have no stroke",
         4,
         {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 2}, {0, 0, 2, 0}},
         false,
         0,
         0,
         {},
         "No Root",
         {"<GameManager::mapCheck> 0 PASS", "ANSWER SIZE::3", "<GameManager::mapCheck> DFS START", "startPin: 1 ",
          "<GameManager::mapCheck> NO ROOT"}},
    };
}

class KnownBoards : public ::testing::TestWithParam<SearchKind> {};

TEST_P(KnownBoards, GiveTheirStartEndAnswerMessageAndLog) {
    for (const auto& b : knownBoards()) {
        SCOPED_TRACE(b.name);
        PinPairTable t = tableOf(b.pins, b.table);
        PinPairTable before = t;
        auto r = puzzle::mapCheck(b.pins, t, puzzle::linesFromTable(t), GetParam());
        EXPECT_EQ(r.ok, b.ok);
        EXPECT_EQ(r.checkMessage, b.message);
        if (b.ok) {
            EXPECT_EQ(r.startPin, b.startPin);
            EXPECT_EQ(r.endPin, b.endPin);
        }
        EXPECT_EQ(r.answer, b.answer);
        EXPECT_EQ(r.log, b.log);
        EXPECT_EQ(t, before);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySearch, KnownBoards,
                         ::testing::Values(SearchKind::Reference, SearchKind::Fast, SearchKind::FastEveryFlow),
                         [](const auto& info) {
                             return info.param == SearchKind::Reference ? "Reference"
                                    : info.param == SearchKind::Fast    ? "Fast"
                                                                        : "FastEveryFlow";
                         });

TEST(PathCheck, FailedChecksKeepTheOddPinsTheyFound) {
    // "0 Line Pin" at pin 2 after odd pins 0 and 1: the walk stopped there.
    PinPairTable t = tableOf(3, {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}});
    auto r = puzzle::mapCheck(3, t, puzzle::linesFromTable(t));
    EXPECT_EQ(r.startPin, 1);
    EXPECT_EQ(r.endPin, 0);
    EXPECT_FALSE(r.lineNumber.has_value());

    // The disconnected board: the second try swapped start and end.
    PinPairTable d = tableOf(4, {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 2}, {0, 0, 2, 0}});
    auto rd = puzzle::mapCheck(4, d, puzzle::linesFromTable(d));
    EXPECT_EQ(rd.startPin, 0);
    EXPECT_EQ(rd.endPin, 1);
    EXPECT_EQ(rd.lineNumber, 3);
}

TEST(PathCheck, TheFirstFullStrokeDecidesEvenWhenItEndsAtTheWrongPin) {
    // One-way 0->1 with a pass left on pin 0's diagonal: the search from pin 0 takes the diagonal
    // first, ends on pin 0 instead of pin 1, and the check fails without trying pin 1.
    PinPairTable t = tableOf(2, {{1, 1}, {0, 0}});
    std::vector<LineRecord> one = {{0, 1, 1, false, 5}};
    for (SearchKind kind : {SearchKind::Reference, SearchKind::Fast}) {
        auto r = puzzle::mapCheck(2, t, one, kind);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.checkMessage, "No Root");
        EXPECT_EQ(r.startPin, 0);
        EXPECT_EQ(r.endPin, 1);
        EXPECT_EQ(r.log, (std::vector<std::string>{"<GameManager::mapCheck> 0 PASS", "ANSWER SIZE::1",
                                                   "<GameManager::mapCheck> DFS START", "startPin: 0 "}));
    }
}

TEST(PathCheck, AClosedBoardWithoutAStrokeIsNoRootWithoutTheLog) {
    // A one-way cycle 0->1->2->0 walked from pin 0 closes; the check passes and logs "2 ROOT".
    PinPairTable c = tableOf(3, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
    auto ok = puzzle::mapCheck(3, c, puzzle::linesFromTable(c));
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.answer, (std::vector<int32_t>{1, 2, 0}));

    // The same lines over an empty table: no stroke from pin 0, and no NO ROOT line.
    PinPairTable stuck = tableOf(3, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    std::vector<LineRecord> lines = {{0, 1, 1, false, 5}, {1, 2, 1, false, 5}, {2, 0, 1, false, 5}};
    auto r = puzzle::mapCheck(3, stuck, lines);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.checkMessage, "No Root");
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "<GameManager::mapCheck> NO ROOT"), 0);
}

// ---- reference and fast search agree ----

struct RandomBoard {
    int n = 0;
    PinPairTable table;
    std::vector<LineRecord> lines;
    bool diagonal = false;
    bool metPair = false;
};

// Boards of every kind: random tables (two-way, one-way, unequal pairs), random walks (mostly
// solvable), edited line lists, non-zero diagonals; small enough for the plain search.
RandomBoard randomBoard(std::mt19937& rng, int maxPins, int maxPasses) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    RandomBoard b;
    b.n = pick(1, maxPins);
    b.table = PinPairTable(b.n);
    const int budget = pick(1, maxPasses);
    int total = 0;
    const int style = pick(0, 9);
    if (style < 4) {
        // A random walk: each step adds a pass along the way it goes.
        int cur = pick(0, b.n - 1);
        for (int s = 0; s < budget * 2 && total < budget && b.n > 1; ++s) {
            int nxt = pick(0, b.n - 2);
            if (nxt >= cur) ++nxt;
            int& f = b.table.at(cur, nxt);
            int& r = b.table.at(nxt, cur);
            const bool twoWay = f == r && (f > 0 || pick(0, 1) == 0);
            if (twoWay && f < 3) {
                ++f;
                ++r;
            } else if (!twoWay && f < 3 && r == 0 && f + 1 != r) {
                ++f;
            } else {
                continue;
            }
            ++total;
            cur = nxt;
        }
    } else {
        for (int a = 0; a < b.n; ++a) {
            for (int c = a + 1; c < b.n && total < budget; ++c) {
                int kind = pick(0, 9);
                int v = pick(1, 3);
                if (kind < 4) continue;
                if (kind < 7) {
                    b.table.at(a, c) = v;
                    b.table.at(c, a) = v;
                    total += v;
                } else if (kind < 9) {
                    if (pick(0, 1))
                        b.table.at(a, c) = v;
                    else
                        b.table.at(c, a) = v;
                    total += v;
                } else {
                    int w = pick(1, 3);
                    if (w == v) w = v % 3 + 1;
                    b.table.at(a, c) = v;
                    b.table.at(c, a) = w;
                    total += v + w;
                }
            }
        }
    }
    b.lines = puzzle::linesFromTable(b.table);
    if (pick(0, 9) == 0 && !b.lines.empty()) {
        // An edited board: lines as the editor holds them, the table built from them.
        for (auto& l : b.lines)
            if (pick(0, 3) == 0) l.twoWay = !l.twoWay;
        b.table = puzzle::tableFromLines(b.n, b.lines).table;
    }
    if (pick(0, 4) == 0) {
        for (int v = 0; v < b.n; ++v)
            if (pick(0, 2) == 0) b.table.at(v, v) = pick(1, 3);
        b.diagonal = true;
    }
    for (int a = 0; a < b.n; ++a)
        for (int c = a + 1; c < b.n; ++c)
            if (b.table.at(a, c) > 0 && b.table.at(c, a) > 0 && b.table.at(a, c) != b.table.at(c, a)) b.metPair = true;
    return b;
}

std::string describe(const RandomBoard& b) {
    std::string s = "pins " + std::to_string(b.n) + " table";
    for (int32_t v : b.table.raw()) s += " " + std::to_string(v);
    return s;
}

TEST(PathCheckProperty, FastGivesTheReferenceResultOnRandomBoards) {
    std::mt19937 rng(20261222);
    int solved = 0, noRoot = 0, oddNumber = 0, emptyPin = 0, withDiagonal = 0, withMetPair = 0, oneWay = 0;
    constexpr int kBoards = 12000;
    for (int i = 0; i < kBoards; ++i) {
        RandomBoard b = randomBoard(rng, 9, 22);
        auto ref = puzzle::mapCheck(b.n, b.table, b.lines, SearchKind::Reference);
        auto fast = puzzle::mapCheck(b.n, b.table, b.lines, SearchKind::Fast);
        ASSERT_EQ(ref.ok, fast.ok) << describe(b);
        ASSERT_EQ(ref.startPin, fast.startPin) << describe(b);
        ASSERT_EQ(ref.endPin, fast.endPin) << describe(b);
        ASSERT_EQ(ref.answer, fast.answer) << describe(b);
        ASSERT_EQ(ref.checkMessage, fast.checkMessage) << describe(b);
        ASSERT_EQ(ref.lineNumber, fast.lineNumber) << describe(b);
        ASSERT_EQ(ref.log, fast.log) << describe(b);
        solved += ref.ok;
        noRoot += ref.checkMessage == "No Root";
        oddNumber += ref.checkMessage.rfind("Odd Number :", 0) == 0;
        emptyPin += ref.checkMessage == "0 Line Pin";
        withDiagonal += b.diagonal && ref.lineNumber.has_value();
        withMetPair += b.metPair && ref.lineNumber.has_value();
        for (const auto& l : b.lines) oneWay += !l.twoWay && ref.ok;
    }
    // The generator must reach every kind of outcome, or the comparison proves little.
    EXPECT_GT(solved, kBoards / 10);
    EXPECT_GT(noRoot, kBoards / 20);
    EXPECT_GT(oddNumber, 100);
    EXPECT_GT(emptyPin, 100);
    EXPECT_GT(withDiagonal, 500);
    EXPECT_GT(withMetPair, 200);
    EXPECT_GT(oneWay, 500);
}

TEST(PathCheckProperty, FastSearchMatchesFromEveryPinAndLength) {
    // Searches the check itself never runs: every start pin, strokes shorter and longer than the
    // board's passes, so starts that cannot finish and tables with passes left over are covered.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        RandomBoard b = randomBoard(rng, 8, 14);
        int total = 0;
        for (const auto& l : b.lines) total += l.demandedPasses;
        for (int start = 0; start < b.n; ++start) {
            for (int steps : {total, total - 1, total + 1, total / 2}) {
                if (steps < 0) continue;
                auto ref = puzzle::dfsReference(b.table, b.n, start, steps);
                auto fast = puzzle::dfsFast(b.table, b.n, start, steps);
                ASSERT_EQ(ref.complete, fast.complete) << describe(b) << " start " << start << " steps " << steps;
                ASSERT_EQ(ref.path, fast.path) << describe(b) << " start " << start << " steps " << steps;
            }
        }
    }
}

// Random walks whose pairs then get counts both ways that differ by one or two: such a pair's
// counts must not meet, which forces the order of its passes.
RandomBoard meetingPairBoard(std::mt19937& rng, int maxPins, int maxPasses) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    RandomBoard b;
    b.n = pick(3, maxPins);
    b.table = PinPairTable(b.n);
    int cur = pick(0, b.n - 1), total = 0;
    for (int s = 0; s < maxPasses * 3 && total < maxPasses; ++s) {
        int nxt = pick(0, b.n - 2);
        if (nxt >= cur) ++nxt;
        int& f = b.table.at(cur, nxt);
        int& r = b.table.at(nxt, cur);
        if (f >= 3 || (r > 0 && f != r)) continue;
        if (f == r && (f > 0 || pick(0, 1) == 0)) ++r;
        ++f;
        ++total;
        cur = nxt;
    }
    for (int a = 0; a < b.n; ++a)
        for (int c = a + 1; c < b.n; ++c) {
            int& x = b.table.at(a, c);
            int& y = b.table.at(c, a);
            if (x == 0 && y == 0) continue;
            if (pick(0, 2) == 0) continue;
            if (y == 0)
                y = x > 1 && pick(0, 1) ? x - 1 : x + 1;
            else if (x == 0)
                x = y > 1 && pick(0, 1) ? y - 1 : y + 1;
            else if (x == y && x < 3)
                ++(pick(0, 1) ? x : y);
        }
    b.lines = puzzle::linesFromTable(b.table);
    for (int a = 0; a < b.n; ++a)
        for (int c = a + 1; c < b.n; ++c)
            if (b.table.at(a, c) > 0 && b.table.at(c, a) > 0 && b.table.at(a, c) != b.table.at(c, a)) b.metPair = true;
    return b;
}

TEST(PathCheckProperty, FastMatchesWhereUnequalCountsForceTheOrderOfPasses) {
    std::mt19937 rng(495);
    int blockedBoards = 0, complete = 0;
    for (int i = 0; i < 4000; ++i) {
        RandomBoard b = meetingPairBoard(rng, 7, 10);
        int total = 0;
        for (const auto& l : b.lines) total += l.demandedPasses;
        // Longer strokes take the plain search too long.
        if (total > 18) continue;
        // A pair whose larger count is one above the smaller cannot be passed the larger way yet.
        bool blocked = false;
        for (int a = 0; a < b.n; ++a)
            for (int c = 0; c < b.n; ++c)
                if (a != c && b.table.at(a, c) >= 1 && b.table.at(c, a) == b.table.at(a, c) + 1) blocked = true;
        blockedBoards += blocked;
        auto ref = puzzle::mapCheck(b.n, b.table, b.lines, SearchKind::Reference);
        auto fast = puzzle::mapCheck(b.n, b.table, b.lines, SearchKind::Fast);
        ASSERT_EQ(ref.ok, fast.ok) << describe(b);
        ASSERT_EQ(ref.answer, fast.answer) << describe(b);
        ASSERT_EQ(ref.checkMessage, fast.checkMessage) << describe(b);
        ASSERT_EQ(ref.log, fast.log) << describe(b);
        for (int start = 0; start < b.n; ++start) {
            for (int steps : {total, total - 1}) {
                auto r = puzzle::dfsReference(b.table, b.n, start, steps);
                auto f = puzzle::dfsFast(b.table, b.n, start, steps);
                ASSERT_EQ(r.complete, f.complete) << describe(b) << " start " << start << " steps " << steps;
                ASSERT_EQ(r.path, f.path) << describe(b) << " start " << start << " steps " << steps;
                complete += r.complete;
            }
        }
    }
    EXPECT_GT(blockedBoards, 1000);
    EXPECT_GT(complete, 2000);
}

TEST(PathCheck, AStrokeThatMustEnterABlockedPairFromTheWrongSideHasNoRoot) {
    // Pins 0 and 1: 0->1 once, 1->0 twice, so 0->1 must come first. Pin 2 hangs on pin 0 and pin 3
    // on pin 1 by two-pass lines; pins 4 and 5 join them to a loop 4-6-7-5. Parity lets the stroke
    // into the pair only at pin 1, from where pin 0 is reached only over 1->0.
    std::vector<std::vector<int>> rows(8, std::vector<int>(8, 0));
    auto two = [&](int a, int c, int v) {
        rows[static_cast<size_t>(a)][static_cast<size_t>(c)] = v;
        rows[static_cast<size_t>(c)][static_cast<size_t>(a)] = v;
    };
    rows[0][1] = 1;
    rows[1][0] = 2;
    two(0, 2, 2);
    two(1, 3, 2);
    two(0, 4, 1);
    two(1, 5, 1);
    two(4, 6, 1);
    two(6, 7, 1);
    two(7, 5, 1);
    two(4, 5, 1);
    PinPairTable t = tableOf(8, rows);
    auto lines = puzzle::linesFromTable(t);
    auto ref = puzzle::mapCheck(8, t, lines, SearchKind::Reference);
    auto fast = puzzle::mapCheck(8, t, lines, SearchKind::Fast);
    EXPECT_FALSE(ref.ok);
    EXPECT_EQ(ref.checkMessage, "No Root");
    EXPECT_EQ(ref.ok, fast.ok);
    EXPECT_EQ(ref.answer, fast.answer);
    EXPECT_EQ(ref.checkMessage, fast.checkMessage);
    EXPECT_EQ(ref.log, fast.log);
    for (int start = 0; start < 8; ++start) {
        auto r = puzzle::dfsReference(t, 8, start, *ref.lineNumber);
        auto f = puzzle::dfsFast(t, 8, start, *ref.lineNumber);
        EXPECT_EQ(r.complete, f.complete) << "start " << start;
        EXPECT_EQ(r.path, f.path) << "start " << start;
    }
}

TEST(PathCheck, LargeBoardsGiveALegalStrokeOverEveryPass) {
    // A chain of 40 pins with two-pass lines between every second pin: odd pins 0 and 39 only.
    const int n = 40;
    PinPairTable t(n);
    for (int v = 0; v + 1 < n; ++v) {
        t.at(v, v + 1) = 1;
        t.at(v + 1, v) = 1;
    }
    for (int v = 0; v + 2 < n; v += 2) {
        t.at(v, v + 2) = 2;
        t.at(v + 2, v) = 2;
    }
    auto lines = puzzle::linesFromTable(t);
    auto r = puzzle::mapCheck(n, t, lines);
    ASSERT_TRUE(r.ok) << r.checkMessage;
    std::vector<int> used(lines.size(), 0);
    int head = r.startPin;
    for (int32_t to : r.answer) {
        int32_t i = puzzle::findPlayableLineIndex(lines, &t, n, head, to);
        ASSERT_NE(i, kNone);
        ASSERT_LT(used[static_cast<size_t>(i)], lines[static_cast<size_t>(i)].demandedPasses);
        ++used[static_cast<size_t>(i)];
        head = to;
    }
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(used[i], lines[i].demandedPasses);
    EXPECT_EQ(head, r.endPin);
}

// The parts of a check's result the editor uses, and its log.
void expectSameResult(const puzzle::PathCheckResult& a, const puzzle::PathCheckResult& b, const std::string& where) {
    ASSERT_EQ(a.ok, b.ok) << where;
    ASSERT_EQ(a.startPin, b.startPin) << where;
    ASSERT_EQ(a.endPin, b.endPin) << where;
    ASSERT_EQ(a.answer, b.answer) << where;
    ASSERT_EQ(a.checkMessage, b.checkMessage) << where;
    ASSERT_EQ(a.log, b.log) << where;
}

TEST(PathCheckProperty, FastMatchesOnHardBoardsTheReferenceCanFinish) {
    // Strokes that turn back over one-way lines, at sizes where the plain search still ends.
    int compared = 0, solved = 0, unequal = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        hardboards::Board b = hardboards::make(seed, 8, 13, 2, 3);
        auto ref = puzzle::mapCheck(b.n, b.table, b.lines, SearchKind::Reference, {2'000'000, 0});
        if (ref.aborted) continue;
        auto fast = puzzle::mapCheck(b.n, b.table, b.lines, SearchKind::Fast);
        const std::string where = "seed " + std::to_string(seed);
        ASSERT_FALSE(fast.aborted) << where;
        ASSERT_NO_FATAL_FAILURE(expectSameResult(ref, fast, where));
        ++compared;
        solved += ref.ok;
        unequal += b.unequalPairs > 0;
    }
    EXPECT_GT(compared, 150);
    EXPECT_GT(solved, compared / 4);
    EXPECT_LT(solved, compared);
    EXPECT_GT(unequal, compared / 2);
}

TEST(PathCheck, ABoardPastTheBudgetIsRefusedAsTooHard) {
    // A 45-pin board on which the fast search needs far more than the editor's budget.
    hardboards::Board b = hardboards::make(39, 20, 64, 2, 9);
    auto r = puzzle::mapCheck(b.n, b.table, b.lines);
    EXPECT_TRUE(r.aborted);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.answer.empty());
    EXPECT_EQ(r.checkMessage, "too hard to check");
    // The budget stops the search where it is: the last test it ran can overrun a little.
    EXPECT_LE(r.stats.work, puzzle::kCheckWorkBudget + 1'000'000);
    // Both searches of a check share one budget.
    auto small = puzzle::mapCheck(b.n, b.table, b.lines, SearchKind::Fast, {0, 50'000});
    EXPECT_TRUE(small.aborted);
    EXPECT_LE(small.stats.work, 50'000u + 1'000'000u);
    auto states = puzzle::mapCheck(b.n, b.table, b.lines, SearchKind::Fast, {100, 0});
    EXPECT_TRUE(states.aborted);
    EXPECT_LE(states.stats.nodes, 101u);
}

TEST(PathCheck, HugePassCountsAreRefusedWithoutSearching) {
    PinPairTable t = tableOf(2, {{0, 1}, {1, 0}});
    std::vector<LineRecord> lines = {{1, 0, 2000000000, true, 5}, {1, 0, 2000000000, true, 5}};
    auto r = puzzle::mapCheck(2, t, lines);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.checkMessage, "No Root");
}

// The orientation shortcuts must leave the search exactly as it was: the same verdicts, states and
// skips with them on and off, over boards of every source. A state budget stops both runs at the
// same state, so boards too hard to finish are compared up to there.
void expectSameSearch(int32_t n, const PinPairTable& table, const std::vector<LineRecord>& lines,
                      const std::string& where, uint64_t& flowsOn, uint64_t& flowsOff) {
    const puzzle::SearchBudget states{300'000, 0};
    const auto on = puzzle::mapCheck(n, table, lines, SearchKind::Fast, states);
    const auto off = puzzle::mapCheck(n, table, lines, SearchKind::FastEveryFlow, states);
    ASSERT_EQ(on.aborted, off.aborted) << where;
    ASSERT_NO_FATAL_FAILURE(expectSameResult(on, off, where));
    ASSERT_EQ(on.stats.nodes, off.stats.nodes) << where;
    ASSERT_EQ(on.stats.cuts, off.stats.cuts) << where;
    ASSERT_EQ(on.stats.memoHits, off.stats.memoHits) << where;
    ASSERT_EQ(on.stats.memoStored, off.stats.memoStored) << where;
    ASSERT_LE(on.stats.flows, off.stats.flows) << where;
    flowsOn += on.stats.flows;
    flowsOff += off.stats.flows;
}

TEST(PathCheckProperty, OrientationShortcutsKeepTheSameSearch) {
    uint64_t flowsOn = 0, flowsOff = 0;
    // Hard boards, small and large; the large ones mostly end at the state budget.
    for (uint32_t seed = 0; seed < 40; ++seed) {
        const hardboards::Board b =
            seed % 2 ? hardboards::make(seed, 20, 64, 2, 9) : hardboards::make(seed, 8, 16, 2, 4);
        ASSERT_NO_FATAL_FAILURE(
            expectSameSearch(b.n, b.table, b.lines, "hard seed " + std::to_string(seed), flowsOn, flowsOff));
    }
    // Random tables of every kind.
    std::mt19937 rng(29);
    for (int i = 0; i < 2000; ++i) {
        RandomBoard b = i % 2 ? randomBoard(rng, 9, 22) : meetingPairBoard(rng, 9, 24);
        ASSERT_NO_FATAL_FAILURE(expectSameSearch(b.n, b.table, b.lines, describe(b), flowsOn, flowsOff));
    }
    // A sample of the shipped stages.
    int shipped = 0;
    const std::filesystem::path resources = std::filesystem::path(BW_SOURCE_DIR) / "resources";
    for (int stage = 1; stage <= 1000; stage += 37) {
        std::ifstream in(resources / puzzle::mapFileName(stage, 1));
        std::stringstream text;
        text << in.rdbuf();
        const puzzle::MapReadResult r = puzzle::readMap(text.str());
        ASSERT_TRUE(r.parsed) << "stage " << stage;
        const PinPairTable& t = r.data.map;
        ASSERT_NO_FATAL_FAILURE(expectSameSearch(r.data.pinNumber, t, puzzle::linesFromTable(t),
                                                 "stage " + std::to_string(stage), flowsOn, flowsOff));
        ++shipped;
    }
    EXPECT_GT(shipped, 20);
    // Without a flow skipped, the probe would compare two copies of one search.
    EXPECT_LT(flowsOn * 2, flowsOff);
}

}  // namespace
