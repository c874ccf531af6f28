// The one-stroke path check: pin parity, the choice of start and end, and the depth-first search for
// the answer. Two searches give the same results: the plain one (kept as the reference) and a fast
// one that skips only states from which no stroke of full length exists.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/puzzle/board.h"

namespace puzzle {

// FastEveryFlow is the fast search with its orientation shortcuts off: every test runs its own flow.
// It visits the same states in the same order as Fast and is kept to show that it does.
enum class SearchKind { Reference, Fast, FastEveryFlow };

struct SearchStats {
    uint64_t nodes = 0;       // search states entered
    uint64_t memoHits = 0;    // states skipped as known dead
    uint64_t cuts = 0;        // states skipped by the counting and reachability tests
    uint64_t memoStored = 0;  // dead states remembered
    uint64_t work = 0;        // steps of the fast search's tests (pins and lines scanned), what its time follows
    uint64_t flows = 0;       // orientation flows the fast search ran
};

// Limits on one check (0: none). The reference counts only states.
struct SearchBudget {
    uint64_t nodes = 0;
    uint64_t work = 0;
};

// The editor's limit on a check's work, in steps so that a board is refused or not on any machine:
// measured on one core of the development machine, 8,000,000 steps take 13 to 15 ms (12.9 to 14.8 ms
// over four runs of scripts/bench mapcheck, each the median over the hard boards it refuses). Boards
// that need more are refused with kTooHardMessage instead of holding the game up.
constexpr uint64_t kCheckWorkBudget = 8'000'000;
inline constexpr const char* kTooHardMessage = "too hard to check";

// The outcome of one search from a start pin.
struct SearchResult {
    bool complete = false;
    bool aborted = false;       // the budget ran out (complete is then false)
    std::vector<int32_t> path;  // when complete: steps + 1 pins, path[steps] the start, path[0] the last
    SearchStats stats;
};

// The plain depth-first search over the first pinCount pins of `table`: neighbours in ascending
// order, a pass lowers the entry from the current pin and, when both directions' entries are equal
// (taken before the pass), the other direction's too. Stops at the first stroke of `steps` passes,
// wherever it ends. A non-zero nodeBudget gives up after that many states (used to pick benchmark
// boards); 0 searches to the end.
SearchResult dfsReference(const PinPairTable& table, int32_t pinCount, int32_t start, int32_t steps,
                          uint64_t nodeBudget = 0);

// The same search, giving the same first stroke, with dead states remembered (keyed on the remaining
// table, the pin and the passes still to make) and with states skipped whose remaining passes
// cannot make up the missing steps or, when every remaining pass must be used, cannot be walked in
// one stroke (parity, direction balance, reachability, the order unequal pairs force). The
// remembered states are capped in memory. With `shortcuts`, a state reuses the orientation of the
// two-way lines found for its parent where the pass just made agrees with it, instead of a new flow;
// the states searched are the same either way.
SearchResult dfsFast(const PinPairTable& table, int32_t pinCount, int32_t start, int32_t steps,
                     SearchBudget budget = {}, bool shortcuts = true);

struct PathCheckResult {
    bool ok = false;
    int32_t startPin = 0;               // hintStartPin when the check ended
    int32_t endPin = kNone;             // hintEndPin when the check ended
    std::optional<int32_t> lineNumber;  // the total passes L, once the check got that far
    std::vector<int32_t> answer;        // when ok: L pins in walking order after startPin
    std::string checkMessage;           // why it failed ("" when ok)
    std::vector<std::string> log;       // the check's log lines in order
    SearchStats stats;                  // summed over the searches run
    bool aborted = false;               // the budget ran out: refused with kTooHardMessage, nothing else is valid
};

// Checks whether the board (pins 0..pinCount-1, its lines and its table) can be drawn in one stroke.
// The budget covers both searches of the check together; past it the board is refused.
PathCheckResult mapCheck(int32_t pinCount, const PinPairTable& table, const std::vector<LineRecord>& lines,
                         SearchKind kind = SearchKind::Fast, SearchBudget budget = {0, kCheckWorkBudget});

// Capacity of a pair's entries (x from a to b, y back): how many passes the search can still make
// over it. Equal entries are one two-way line; unequal ones two one-way counts until they meet.
int64_t pairCapacity(int32_t x, int32_t y);

}  // namespace puzzle
