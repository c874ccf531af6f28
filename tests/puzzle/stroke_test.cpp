// The stroke model: the pass rules on small boards, and random sequences of passes, undos, resets
// and hints on random boards keeping the stroke's invariants.
#include "game/puzzle/stroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "game/puzzle/line_table.h"
#include "game/puzzle/path_check.h"

using puzzle::kNone;
using puzzle::Pass;
using puzzle::PassResult;
using puzzle::PinPairTable;
using puzzle::Stroke;
using puzzle::UndoResult;

namespace {

PinPairTable tableOf(int n, const std::vector<int>& cells) {
    PinPairTable t(n);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) t.at(a, b) = cells[static_cast<size_t>(a * n + b)];
    return t;
}

Stroke strokeOn(const PinPairTable& t) { return Stroke(&t, puzzle::linesFromTable(t), t.size()); }

// Pin 0 to 1 two-way with two passes, 1 to 2 one-way with one pass.
const std::vector<int> kBent = {0, 2, 0, 2, 0, 1, 0, 0, 0};

TEST(Stroke, PassRules) {
    struct Case {
        const char* name;
        std::vector<int> path;  // start pin, then the pins passed to before the tried one
        int from;
        int to;
        PassResult result;
    };
    const Case cases[] = {
        {"two-way line forward", {0}, 0, 1, PassResult::Passed},
        {"two-way line backward", {1}, 1, 0, PassResult::Passed},
        {"one-way line its own way", {1}, 1, 2, PassResult::Passed},
        {"one-way line against its way", {2}, 2, 1, PassResult::NoLine},
        {"no line between the pins", {0}, 0, 2, PassResult::NoLine},
        {"pin outside the board", {0}, 0, 7, PassResult::NoLine},
        {"used-up one-way line", {1, 2}, 2, 1, PassResult::NoLine},
        {"two-way line after both passes", {0, 1, 0}, 0, 1, PassResult::UsedUp},
        {"not from the head", {0, 1}, 0, 1, PassResult::NotAtHead},
        {"no head at all", {}, 0, 1, PassResult::NotAtHead},
    };
    const PinPairTable t = tableOf(3, kBent);
    for (const auto& c : cases) {
        Stroke s = strokeOn(t);
        if (!c.path.empty()) {
            ASSERT_TRUE(s.chooseStart(c.path[0])) << c.name;
        }
        for (size_t i = 1; i < c.path.size(); ++i)
            ASSERT_EQ(s.tryPass(s.head(), c.path[i]), PassResult::Passed) << c.name;
        const auto before = s.stack();
        const int head = s.head();
        EXPECT_EQ(s.tryPass(c.from, c.to), c.result) << c.name;
        if (c.result == PassResult::Passed) {
            EXPECT_EQ(s.head(), c.to) << c.name;
            EXPECT_EQ(s.stack().size(), before.size() + 1) << c.name;
        } else {
            EXPECT_EQ(s.head(), head) << c.name;
            EXPECT_EQ(s.stack(), before) << c.name;
        }
    }
}

TEST(Stroke, WithoutATableLinesAreWalkedForwardOnly) {
    Stroke s(nullptr, {{1, 0, 1, true, 5}}, 2);
    ASSERT_TRUE(s.chooseStart(0));
    EXPECT_EQ(s.tryPass(0, 1), PassResult::NoLine);
    s.dropStart();
    ASSERT_TRUE(s.chooseStart(1));
    EXPECT_EQ(s.tryPass(1, 0), PassResult::Passed);
    EXPECT_TRUE(s.isClear());
}

TEST(Stroke, StartPinIsChosenOnlyWithoutAHeadAndDroppedOnlyBeforeAPass) {
    const PinPairTable t = tableOf(3, kBent);
    Stroke s = strokeOn(t);
    ASSERT_TRUE(s.chooseStart(0));
    EXPECT_FALSE(s.chooseStart(1));
    EXPECT_EQ(s.startPin(), 0);
    ASSERT_EQ(s.tryPass(0, 1), PassResult::Passed);
    s.dropStart();
    EXPECT_EQ(s.startPin(), 0);
    EXPECT_EQ(s.head(), 1);
}

TEST(Stroke, UndoRules) {
    const PinPairTable t = tableOf(3, kBent);
    Stroke s = strokeOn(t);
    ASSERT_TRUE(s.chooseStart(1));
    // Nothing passed yet: undo drops the chosen start.
    EXPECT_EQ(s.undo(), UndoResult::NoPass);
    EXPECT_EQ(s.head(), kNone);

    ASSERT_TRUE(s.chooseStart(0));
    ASSERT_EQ(s.tryPass(0, 1), PassResult::Passed);
    ASSERT_EQ(s.tryPass(1, 0), PassResult::Passed);
    EXPECT_EQ(s.undo(), UndoResult::Undone);
    EXPECT_EQ(s.head(), 1);
    EXPECT_EQ(s.startPin(), 0);
    EXPECT_EQ(s.passesUsed(s.lineIndex(0, 1)), 1);
    // The only pass undone leaves no stroke.
    EXPECT_EQ(s.undo(), UndoResult::Undone);
    EXPECT_EQ(s.startPin(), kNone);
    EXPECT_EQ(s.head(), kNone);
    EXPECT_TRUE(s.stack().empty());
}

TEST(Stroke, HintStepsLockFromTwoStepsAndResetWalksThemAgain) {
    const PinPairTable t = tableOf(3, kBent);
    struct Case {
        int steps;
        int locked;
        int head;
    };
    const Case cases[] = {{0, 0, kNone}, {1, 0, 1}, {2, 2, 0}, {3, 3, 1}};
    for (const auto& c : cases) {
        Stroke s = strokeOn(t);
        s.setAnswer(0, {1, 0, 1, 2});
        ASSERT_TRUE(s.showHint(c.steps)) << c.steps;
        EXPECT_EQ(s.lockedSteps(), c.locked) << c.steps;
        EXPECT_EQ(s.head(), c.head) << c.steps;
        EXPECT_EQ(s.startPin(), c.steps > 0 ? 0 : kNone) << c.steps;
        EXPECT_EQ(s.stack().size(), static_cast<size_t>(c.steps)) << c.steps;
        if (c.locked > 0) {
            EXPECT_EQ(s.undo(), UndoResult::Locked) << c.steps;
        }

        ASSERT_TRUE(s.reset()) << c.steps;
        EXPECT_EQ(s.stack().size(), static_cast<size_t>(c.locked)) << c.steps;
        EXPECT_EQ(s.startPin(), kNone) << c.steps;
        EXPECT_EQ(s.head(), c.locked > 0 ? c.head : kNone) << c.steps;
    }
}

TEST(Stroke, HintStepWithoutALineStopsTheWalk) {
    const PinPairTable t = tableOf(3, kBent);
    Stroke s = strokeOn(t);
    s.setAnswer(0, {1, 2, 1});
    EXPECT_FALSE(s.showHint(3));
    EXPECT_EQ(s.stack().size(), 2u);
    EXPECT_FALSE(s.showHint(4));
}

TEST(Stroke, DeadEndIsWhenNoLineLeavesTheHead) {
    const PinPairTable t = tableOf(3, kBent);
    Stroke s = strokeOn(t);
    EXPECT_FALSE(s.canPassFromHead());
    ASSERT_TRUE(s.chooseStart(0));
    ASSERT_EQ(s.tryPass(0, 1), PassResult::Passed);
    ASSERT_EQ(s.tryPass(1, 2), PassResult::Passed);
    // Pin 2 has only the one-way line in, so the stroke is stuck with passes still owed.
    EXPECT_FALSE(s.canPassFromHead());
    EXPECT_FALSE(s.isClear());
    ASSERT_EQ(s.undo(), UndoResult::Undone);
    EXPECT_TRUE(s.canPassFromHead());
}

// Random boards: each pair of pins gets no line, a two-way line or a one-way line either way, of
// one to three passes (no pair holds two unequal one-way counts, so a stored answer walks it).
PinPairTable randomTable(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int n = pick(2, 7);
    PinPairTable t(n);
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const int kind = pick(0, 5), v = pick(1, 3);
            if (kind <= 1) continue;
            if (kind <= 3) {
                t.at(a, b) = t.at(b, a) = v;
            } else if (kind == 4) {
                t.at(a, b) = v;
            } else {
                t.at(b, a) = v;
            }
        }
    return t;
}

std::string describe(const PinPairTable& t) {
    std::string s = "pins " + std::to_string(t.size()) + " table";
    for (int32_t v : t.raw()) s += " " + std::to_string(v);
    return s;
}

struct Snapshot {
    std::vector<int> used;
    std::vector<Pass> stack;
    int start;
    int head;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snap(const Stroke& s) {
    Snapshot out{{}, s.stack(), s.startPin(), s.head()};
    for (int i = 0; i < s.lineCount(); ++i) out.used.push_back(s.passesUsed(i));
    return out;
}

void expectConsistent(const Stroke& s, const std::string& where) {
    int total = 0;
    for (int i = 0; i < s.lineCount(); ++i) {
        int named = 0;
        for (const auto& p : s.stack()) named += p.line == i;
        ASSERT_EQ(s.passesUsed(i), named) << where << " line " << i;
        ASSERT_GE(s.passesLeft(i), 0) << where << " line " << i;
        total += s.line(i).demandedPasses;
    }
    for (size_t k = 1; k < s.stack().size(); ++k)
        ASSERT_EQ(s.stack()[k].from, s.stack()[k - 1].to) << where << " step " << k;
    if (!s.stack().empty()) {
        ASSERT_EQ(s.head(), s.stack().back().to) << where;
    }
    ASSERT_GE(static_cast<int>(s.stack().size()), s.lockedSteps()) << where;
    ASSERT_EQ(s.isClear(), static_cast<int>(s.stack().size()) == total) << where;
    // The dead-end query agrees with trying every pin from the head.
    bool any = false;
    for (int to = 0; to < s.pinCount() && s.head() != kNone; ++to) {
        Stroke trial = s;
        any = any || trial.tryPass(s.head(), to) == PassResult::Passed;
    }
    ASSERT_EQ(s.canPassFromHead(), any) << where;
}

TEST(StrokeProperty, LineLookUpsAgreeWithScanningTheLines) {
    // Any list the editor or a file can hold: repeated and reversed lines, pins past the count, a
    // table that is missing, smaller than the pins or lopsided; and a board too large to index.
    std::mt19937 rng(2929);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int board = 0; board < 400; ++board) {
        const int n = board == 0 ? 300 : pick(1, 9);
        std::vector<puzzle::LineRecord> lines;
        for (int k = pick(0, board == 0 ? 400 : 14); k > 0; --k)
            lines.push_back({pick(-1, n), pick(-1, n), pick(1, 3), pick(0, 1) == 1, 5});
        const int tableSize = pick(0, 2) == 0 ? std::max(1, n - 1) : n;
        PinPairTable t(tableSize);
        for (int a = 0; a < tableSize; ++a)
            for (int b = 0; b < tableSize; ++b) t.at(a, b) = pick(0, 2);
        const bool withTable = pick(0, 3) != 0;
        const Stroke s(withTable ? &t : nullptr, lines, n);
        for (int from : {kNone, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, n - 1, n})
            for (int to : {kNone, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, n - 1, n})
                ASSERT_EQ(s.lineIndex(from, to),
                          puzzle::findPlayableLineIndex(lines, withTable ? &t : nullptr, n, from, to))
                    << "board " << board << " from " << from << " to " << to;
    }
}

TEST(StrokeProperty, RandomPassesUndosAndResetsKeepTheInvariants) {
    std::mt19937 rng(20261223);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int solvable = 0, undoneOnly = 0, lockedResets = 0, cleared = 0;
    for (int board = 0; board < 600; ++board) {
        const PinPairTable t = randomTable(rng);
        const auto lines = puzzle::linesFromTable(t);
        const auto check = puzzle::mapCheck(t.size(), t, lines);
        Stroke s(&t, lines, t.size());
        if (check.ok) {
            s.setAnswer(check.startPin, check.answer);
            ++solvable;
        }
        // As in play, each hint shows at least the steps shown before.
        int revealed = 0;
        const std::string where = describe(t);
        for (int op = 0; op < 60; ++op) {
            const int kind = pick(0, 9);
            if (kind <= 5) {
                if (s.head() == kNone) {
                    ASSERT_TRUE(s.chooseStart(pick(0, t.size() - 1))) << where;
                    continue;
                }
                const Snapshot before = snap(s);
                if (s.tryPass(s.head(), pick(0, t.size() - 1)) != PassResult::Passed) {
                    ASSERT_EQ(snap(s), before) << where;
                    continue;
                }
                cleared += s.isClear();
                if (pick(0, 2) == 0) {
                    ASSERT_EQ(s.undo(), UndoResult::Undone) << where;
                    if (before.stack.empty()) {
                        ++undoneOnly;
                        ASSERT_EQ(s.startPin(), kNone) << where;
                        ASSERT_EQ(s.head(), kNone) << where;
                        ASSERT_EQ(snap(s).used, before.used) << where;
                        ASSERT_TRUE(s.stack().empty()) << where;
                    } else {
                        ASSERT_EQ(snap(s), before) << where;
                    }
                }
            } else if (kind == 6) {
                const auto before = snap(s);
                const auto result = s.undo();
                if (result == UndoResult::Locked) {
                    ASSERT_EQ(snap(s), before) << where;
                }
                if (result == UndoResult::NoPass) {
                    ASSERT_EQ(s.head(), kNone) << where;
                }
            } else if (kind == 7) {
                const int locked = s.lockedSteps();
                ASSERT_TRUE(s.reset()) << where;
                ASSERT_EQ(static_cast<int>(s.stack().size()), locked) << where;
                ASSERT_EQ(s.startPin(), kNone) << where;
                int from = check.startPin;
                for (int k = 0; k < locked; ++k) {
                    const int to = check.answer[static_cast<size_t>(k)];
                    ASSERT_EQ(s.stack()[static_cast<size_t>(k)], (Pass{from, to, s.lineIndex(from, to)})) << where;
                    from = to;
                }
                ASSERT_EQ(s.head(), locked > 0 ? from : kNone) << where;
                lockedResets += locked > 0;
            } else if (check.ok) {
                const int steps = revealed = pick(revealed, static_cast<int>(check.answer.size()));
                ASSERT_TRUE(s.showHint(steps)) << where;
                ASSERT_EQ(static_cast<int>(s.stack().size()), steps) << where;
            }
            expectConsistent(s, where);
        }
    }
    // The random boards reach every case the invariants speak of.
    EXPECT_GT(solvable, 100);
    EXPECT_GT(undoneOnly, 20);
    EXPECT_GT(lockedResets, 20);
    EXPECT_GT(cleared, 10);
}

TEST(StrokeProperty, ReplayingTheStoredAnswerClearsTheBoard) {
    std::mt19937 rng(5);
    int replayed = 0;
    for (int board = 0; board < 600; ++board) {
        const PinPairTable t = randomTable(rng);
        const auto lines = puzzle::linesFromTable(t);
        const auto check = puzzle::mapCheck(t.size(), t, lines);
        if (!check.ok) continue;
        ++replayed;
        Stroke s(&t, lines, t.size());
        ASSERT_TRUE(s.chooseStart(check.startPin)) << describe(t);
        for (int32_t to : check.answer) {
            ASSERT_FALSE(s.isClear()) << describe(t);
            ASSERT_EQ(s.tryPass(s.head(), to), PassResult::Passed) << describe(t);
        }
        EXPECT_TRUE(s.isClear()) << describe(t);
        EXPECT_FALSE(s.canPassFromHead()) << describe(t);

        Stroke hinted(&t, lines, t.size());
        hinted.setAnswer(check.startPin, check.answer);
        ASSERT_TRUE(hinted.showHint(static_cast<int>(check.answer.size()))) << describe(t);
        EXPECT_TRUE(hinted.isClear()) << describe(t);
        EXPECT_EQ(hinted.stack(), s.stack()) << describe(t);
    }
    EXPECT_GT(replayed, 100);
}

}  // namespace
