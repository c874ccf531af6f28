// The path check and its two searches (the plain reference and the fast one with the same results).
#include "game/puzzle/path_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>

namespace puzzle {

namespace {

std::string format(const char* fmt, long long v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The first pinCount rows and columns of a table as one flat array; cells the table lacks are 0.
std::vector<int32_t> flatTable(const PinPairTable& table, int32_t n) {
    std::vector<int32_t> m(static_cast<size_t>(n) * n, 0);
    for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b < n; ++b) m[static_cast<size_t>(a) * n + b] = table.get(a, b);
    return m;
}

int32_t pos(int32_t v) { return v > 0 ? v : 0; }

int64_t diagonalCapacity(int32_t d) { return d > 0 ? (static_cast<int64_t>(d) + 1) / 2 : 0; }

// A breadth-first search from a pin over the lines that still have passes (`open(u, v)`), as both
// searches' tests run it. It never enters `skip` and stops as soon as it meets `stop` (kNone: no
// such pin). Every pin taken from the queue adds its neighbours and one to `work`.
class Reach {
public:
    template <class Neighbours, class Open>
    bool run(int32_t n, int32_t pin, int32_t stop, int32_t skip, const Neighbours& neighbours, const Open& open,
             uint64_t& work) {
        if (stamp.size() != static_cast<size_t>(n)) stamp.assign(static_cast<size_t>(n), 0);
        if (++generation == 0) {
            std::fill(stamp.begin(), stamp.end(), 0);
            generation = 1;
        }
        queue.assign(1, pin);
        stamp[static_cast<size_t>(pin)] = generation;
        for (size_t q = 0; q < queue.size(); ++q) {
            const int32_t u = queue[q];
            const auto next = neighbours(u);
            work += next.size() + 1;
            for (int32_t v : next) {
                if (v == skip || stamp[static_cast<size_t>(v)] == generation || !open(u, v)) continue;
                if (v == stop) return true;
                stamp[static_cast<size_t>(v)] = generation;
                queue.push_back(v);
            }
        }
        return false;
    }
    // Whether the last run reached the pin (the pin it started from included).
    bool reached(int32_t v) const { return stamp[static_cast<size_t>(v)] == generation; }

private:
    std::vector<uint32_t> stamp;  // pins reached by the current run hold `generation`
    uint32_t generation = 0;
    std::vector<int32_t> queue;
};

// ---- the reference: the search exactly as the editor has always run it ----

class ReferenceSearch {
public:
    ReferenceSearch(const PinPairTable& table, int32_t n, int32_t steps, uint64_t budget)
        : n(n), m(flatTable(table, n)), path(static_cast<size_t>(steps) + 1, kNone), cursor(steps), budget(budget) {}

    void dfs(int32_t pin) {
        if (aborted) return;
        ++stats.nodes;
        if (budget != 0 && stats.nodes > budget) {
            aborted = true;
            return;
        }
        path[static_cast<size_t>(cursor)] = pin;
        if (path[0] != kNone || n <= 0) return;
        if (pin < 0 || pin >= n) return;
        for (int32_t i = 0; i < n && path[0] == kNone; ++i) {
            int32_t& fwd = m[static_cast<size_t>(pin) * n + i];
            int32_t& back = m[static_cast<size_t>(i) * n + pin];
            const int32_t a = fwd;
            if (a <= 0) continue;
            const bool two = a == back;
            fwd -= 1;
            if (two) back -= 1;
            --cursor;
            dfs(i);
            ++cursor;
            fwd += 1;
            if (two) back += 1;
            if (aborted) return;
        }
    }

    int32_t n;
    std::vector<int32_t> m;
    std::vector<int32_t> path;
    int32_t cursor;
    uint64_t budget;
    bool aborted = false;
    SearchStats stats;
};

// ---- the fast search ----

// Dead states: open addressing over packed keys (the used passes of every line, the pin and the
// passes still to make). Full keys are stored, so a hit is always the same state.
class DeadStates {
public:
    explicit DeadStates(size_t words) : words(words) {}

    bool contains(const uint64_t* key, uint64_t head) const {
        if (slots == 0) return false;
        size_t i = hash(key, head) & (slots - 1);
        while (true) {
            const uint64_t* s = &table[i * stride()];
            if (s[0] == 0) return false;
            if (s[0] == head + 1 && std::equal(key, key + words, s + 1)) return true;
            i = (i + 1) & (slots - 1);
        }
    }

    // Returns false when the memory cap stops it from remembering more.
    bool insert(const uint64_t* key, uint64_t head) {
        if ((used + 1) * 2 > slots && !grow()) return false;
        size_t i = hash(key, head) & (slots - 1);
        while (true) {
            uint64_t* s = &table[i * stride()];
            if (s[0] == 0) {
                s[0] = head + 1;
                std::copy(key, key + words, s + 1);
                ++used;
                return true;
            }
            if (s[0] == head + 1 && std::equal(key, key + words, s + 1)) return true;
            i = (i + 1) & (slots - 1);
        }
    }

private:
    static constexpr size_t kMaxBytes = size_t(256) << 20;

    size_t stride() const { return words + 1; }

    static uint64_t mix(uint64_t x) {
        x += 0x9e3779b97f4a7c15ull;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    }

    size_t hash(const uint64_t* key, uint64_t head) const {
        uint64_t h = mix(head);
        for (size_t k = 0; k < words; ++k) h = mix(h ^ key[k]);
        return static_cast<size_t>(h);
    }

    bool grow() {
        size_t next = slots == 0 ? 1024 : slots * 2;
        if (next * stride() * sizeof(uint64_t) > kMaxBytes) return false;
        std::vector<uint64_t> old = std::move(table);
        size_t oldSlots = slots;
        table.assign(next * stride(), 0);
        slots = next;
        used = 0;
        for (size_t j = 0; j < oldSlots; ++j) {
            const uint64_t* s = &old[j * stride()];
            if (s[0] != 0) insert(s + 1, s[0] - 1);
        }
        return true;
    }

    size_t words;
    size_t slots = 0;
    size_t used = 0;
    std::vector<uint64_t> table;
};

class FastSearch {
public:
    FastSearch(const PinPairTable& table, int32_t n, int32_t steps, SearchBudget budget, bool shortcuts)
        : n(n), steps(steps), m(flatTable(table, n)), memo(0), budget(budget), shortcuts(shortcuts) {
        setUp();
    }

    SearchResult run(int32_t start) {
        SearchResult r;
        if (steps == 0) {
            r.complete = true;
            r.path.assign(1, start);
            return r;
        }
        // More passes than the table can ever give: no stroke, and no path worth allocating.
        if (steps < 0 || n <= 0 || start < 0 || start >= n || static_cast<int64_t>(steps) > capacity) {
            r.stats = stats;
            r.stats.nodes = 1;
            return r;
        }
        path.assign(static_cast<size_t>(steps) + 1, kNone);
        path[static_cast<size_t>(steps)] = start;
        ++stats.nodes;
        if (!viable(start, steps, -1, false, false, false) || spent()) {
            r.stats = stats;
            r.aborted = spent();
            return r;
        }
        struct Frame {
            int32_t pin;
            uint32_t next;
            int32_t child;
            bool two;
            bool walkable;  // the state passed the every-pass test
            bool oriented;  // `turned` holds an orientation of this state while it is the deepest
            OrientStep step;
        };
        std::vector<Frame> stack;
        stack.reserve(static_cast<size_t>(steps) + 1);
        stack.push_back({start, 0, -1, false, lastWalkable, lastOriented, lastStep});
        while (!stack.empty()) {
            Frame& f = stack.back();
            const int32_t left = steps - static_cast<int32_t>(stack.size() - 1);
            if (f.child >= 0) {
                undo(f.pin, f.child, f.two);
                f.child = -1;
            }
            const std::span<const int32_t> nb = neighbours(f.pin);
            bool descended = false;
            while (f.next < nb.size()) {
                const int32_t v = nb[f.next++];
                const int32_t a = cell(f.pin, v);
                if (a <= 0) continue;
                const bool two = a == cell(v, f.pin);
                apply(f.pin, v, two);
                f.child = v;
                f.two = two;
                path[static_cast<size_t>(left - 1)] = v;
                if (left - 1 == 0) {
                    r.complete = true;
                    r.path = path;
                    r.stats = stats;
                    return r;
                }
                ++stats.nodes;
                const bool alive = viable(v, left - 1, f.pin, f.walkable, f.oriented, two);
                if (spent()) {
                    r.stats = stats;
                    r.aborted = true;
                    return r;
                }
                if (alive) {
                    stack.push_back({v, 0, -1, false, lastWalkable, lastOriented, lastStep});
                    descended = true;
                    break;
                }
                restore(lastStep);
                undo(f.pin, v, two);
                f.child = -1;
            }
            if (!descended) {
                if (memoOn && memo.insert(key.data(), head(f.pin, left))) ++stats.memoStored;
                restore(f.step);
                stack.pop_back();
            }
        }
        r.stats = stats;
        return r;
    }

private:
    struct Pair {
        int32_t a;
        int32_t b;  // a < b, or a == b for a diagonal entry
    };
    struct Unit {
        size_t word = 0;
        int shift = 0;
    };
    // How a state's orientation was made from its parent's, so it can be put back.
    struct OrientStep {
        int32_t pair = -1;  // a pair whose turned passes changed by `delta`
        int32_t delta = 0;
        bool saved = false;  // the parent's orientation was saved before a new flow replaced it
    };

    int32_t& cell(int32_t a, int32_t b) { return m[static_cast<size_t>(a) * n + b]; }

    std::span<const int32_t> neighbours(int32_t a) const {
        const uint32_t from = adjacentStart[static_cast<size_t>(a)];
        return {adjacent.data() + from, adjacentStart[static_cast<size_t>(a) + 1] - from};
    }

    void setUp() {
        const size_t cells = static_cast<size_t>(n) * n;
        adjacentStart.assign(static_cast<size_t>(n) + 1, 0);
        adjacent.clear();
        pairOf.assign(cells, -1);
        unitOf.assign(cells, -1);
        rowPositive.assign(static_cast<size_t>(n), 0);
        degree.assign(static_cast<size_t>(n), 0);
        balance.assign(static_cast<size_t>(n), 0);
        twoWayDegree.assign(static_cast<size_t>(n), 0);
        lowToHigh.assign(static_cast<size_t>(n), 0);
        for (int32_t a = 0; a < n; ++a)
            for (int32_t b = 0; b < n; ++b)
                if (cell(a, b) > 0) {
                    adjacent.push_back(b);
                    ++rowPositive[static_cast<size_t>(a)];
                }
        for (int32_t a = 0; a < n; ++a)
            adjacentStart[static_cast<size_t>(a) + 1] =
                adjacentStart[static_cast<size_t>(a)] + static_cast<uint32_t>(rowPositive[static_cast<size_t>(a)]);

        // Packed key fields: one per two-way pair (both entries move together for good), one per
        // other positive entry; a field holds the passes used so far.
        std::vector<int> widths;
        int32_t maxInitial = 0;
        auto addUnit = [&](int32_t maxUsed) {
            int w = 1;
            while ((int64_t(1) << w) <= maxUsed) ++w;
            widths.push_back(w);
            return static_cast<int32_t>(widths.size() - 1);
        };
        for (int32_t a = 0; a < n; ++a) {
            for (int32_t b = a; b < n; ++b) {
                const int32_t x = cell(a, b), y = cell(b, a);
                if (x <= 0 && y <= 0) continue;
                maxInitial = std::max({maxInitial, x, y});
                const int32_t p = static_cast<int32_t>(pairs.size());
                pairs.push_back({a, b});
                if (a != b && x > 0 && y > 0 && x != y) unequalPairs.push_back({a, b});
                pairOf[static_cast<size_t>(a) * n + b] = p;
                pairOf[static_cast<size_t>(b) * n + a] = p;
                if (a == b) {
                    unitOf[static_cast<size_t>(a) * n + a] = addUnit(x + 1);
                } else if (x == y) {
                    int32_t u = addUnit(x);
                    unitOf[static_cast<size_t>(a) * n + b] = u;
                    unitOf[static_cast<size_t>(b) * n + a] = u;
                } else {
                    if (x > 0) unitOf[static_cast<size_t>(a) * n + b] = addUnit(x);
                    if (y > 0) unitOf[static_cast<size_t>(b) * n + a] = addUnit(y);
                }
            }
        }
        size_t word = 0;
        int used = 0;
        for (int w : widths) {
            if (used + w > 64) {
                ++word;
                used = 0;
            }
            units.push_back({word, used});
            used += w;
        }
        key.assign(widths.empty() ? 1 : word + 1, 0);
        memo = DeadStates(key.size());
        // Counts past what a byte-sized field layout expects would make keys huge; such tables are
        // not boards, so they are searched without remembering.
        memoOn = maxInitial <= 255;
        turned.assign(pairs.size(), 0);

        for (size_t p = 0; p < pairs.size(); ++p) account(static_cast<int32_t>(p), +1);
    }

    // Adds or removes a pair's share of the running totals.
    void account(int32_t p, int sign) {
        const Pair& pr = pairs[static_cast<size_t>(p)];
        if (pr.a == pr.b) {
            capacity += sign * diagonalCapacity(cell(pr.a, pr.a));
            return;
        }
        const int32_t x = cell(pr.a, pr.b), y = cell(pr.b, pr.a);
        int64_t cap;
        if (x == y) {
            cap = pos(x);
            twoWayDegree[static_cast<size_t>(pr.a)] += sign * cap;
            twoWayDegree[static_cast<size_t>(pr.b)] += sign * cap;
            lowToHigh[static_cast<size_t>(pr.a)] += sign * cap;
            lowToHigh[static_cast<size_t>(pr.b)] -= sign * cap;
        } else {
            cap = static_cast<int64_t>(pos(x)) + pos(y);
            const int64_t net = static_cast<int64_t>(pos(x)) - pos(y);
            balance[static_cast<size_t>(pr.a)] += sign * net;
            balance[static_cast<size_t>(pr.b)] -= sign * net;
            if (cap > 0) oneWayPairs += sign;
        }
        capacity += sign * cap;
        for (int32_t v : {pr.a, pr.b}) {
            int64_t& d = degree[static_cast<size_t>(v)];
            if (d & 1) --oddPins;
            d += sign * cap;
            if (d & 1) ++oddPins;
        }
    }

    void lower(int32_t a, int32_t b, int32_t by) {
        int32_t& c = cell(a, b);
        const bool was = c > 0;
        c -= by;
        if (was && c <= 0) --rowPositive[static_cast<size_t>(a)];
    }

    void raise(int32_t a, int32_t b, int32_t by) {
        int32_t& c = cell(a, b);
        const bool was = c > 0;
        c += by;
        if (!was && c > 0) ++rowPositive[static_cast<size_t>(a)];
    }

    void bump(int32_t a, int32_t b, int64_t by) {
        const Unit& u = units[static_cast<size_t>(unitOf[static_cast<size_t>(a) * n + b])];
        key[u.word] += static_cast<uint64_t>(by) << u.shift;
    }

    void keyStep(int32_t a, int32_t b, bool two, int sign) {
        if (a == b) {
            bump(a, a, 2 * sign);
        } else if (unitOf[static_cast<size_t>(a) * n + b] == unitOf[static_cast<size_t>(b) * n + a]) {
            bump(a, b, sign);
        } else {
            bump(a, b, sign);
            if (two) bump(b, a, sign);
        }
    }

    void apply(int32_t a, int32_t b, bool two) {
        const int32_t p = pairOf[static_cast<size_t>(a) * n + b];
        account(p, -1);
        lower(a, b, 1);
        if (two) lower(b, a, 1);
        account(p, +1);
        keyStep(a, b, two, +1);
    }

    void undo(int32_t a, int32_t b, bool two) {
        const int32_t p = pairOf[static_cast<size_t>(a) * n + b];
        account(p, -1);
        raise(a, b, 1);
        if (two) raise(b, a, 1);
        account(p, +1);
        keyStep(a, b, two, -1);
    }

    // Whether the search has used up its budget; it then stops where it is.
    bool spent() const {
        return (budget.nodes != 0 && stats.nodes > budget.nodes) || (budget.work != 0 && stats.work > budget.work);
    }

    static uint64_t head(int32_t pin, int32_t left) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(left)) << 32) | static_cast<uint32_t>(pin);
    }

    // False only when no stroke of `left` more passes can start at `pin` from the current table.
    // `from` is the pin the last pass left (-1 at the start), `fromWalkable` whether the state
    // before that pass passed the every-pass test, `fromOriented` whether `turned` holds that
    // state's orientation, and `two` whether the pass was over a two-way line.
    bool viable(int32_t pin, int32_t left, int32_t from, bool fromWalkable, bool fromOriented, bool two) {
        lastWalkable = false;
        lastOriented = false;
        lastStep = {};
        stats.work += key.size() + 1;
        if (capacity < left) {
            ++stats.cuts;
            return false;
        }
        if (memoOn && memo.contains(key.data(), head(pin, left))) {
            ++stats.memoHits;
            return false;
        }
        // When every remaining pass has to be made, each later pass uses up exactly one unit of
        // capacity (a pass that made two unequal counts meet would waste some), so the stroke is a
        // walk over every remaining line, each one-way count in its own direction.
        if (capacity == left) {
            if (!everyPassWalkable(pin, from, fromWalkable, fromOriented, two)) {
                ++stats.cuts;
                return false;
            }
            lastWalkable = true;
        }
        return true;
    }

    bool everyPassWalkable(int32_t pin, int32_t from, bool fromWalkable, bool fromOriented, bool two) {
        // Odd pins: none (the stroke closes) or the current pin and the one it must end at.
        if (oddPins != 0 && (oddPins != 2 || !(degree[static_cast<size_t>(pin)] & 1))) return false;
        if (oneWayPairs == 0) {
            // Only two-way lines left, and every line was in reach before the pass from `from`:
            // they still are unless that pass cut `from` off while it has lines left.
            if (fromWalkable && from >= 0 && from != pin) return stillJoined(from, pin);
            return reachesEveryLine(pin);
        }
        int32_t end = -1;
        if (oddPins != 0)
            for (int32_t v = 0; v < n; ++v)
                if (v != pin && (degree[static_cast<size_t>(v)] & 1)) end = v;
        if (!reachesEveryLine(pin)) return false;
        auto target = [&](int32_t v) -> int64_t { return end < 0 ? 0 : v == pin ? 1 : v == end ? -1 : 0; };
        // Each pin: one-way surplus out minus in must be evened out by its two-way lines.
        for (int32_t v = 0; v < n; ++v) {
            const size_t i = static_cast<size_t>(v);
            if (std::llabs(target(v) - balance[i]) > twoWayDegree[i]) return false;
        }
        return metPairsInOrder(pin, target) && orientedAfter(pin, from, two, fromOriented, target) &&
               arrivesBeforeBlocked(pin, target);
    }

    // Whether the two-way lines can be given directions that fit the target; with the shortcuts,
    // leaves such an orientation in `turned` (lastOriented) for the tests and states that follow.
    // The parent's orientation minus the pass just made fits this state whenever that pass was over
    // a line of fixed direction, or over a two-way line the orientation walks that way. When it
    // walks all of that line's passes the other way, dropping one of them leaves `from` two over
    // its target and `pin` two under, and a fitting orientation exists exactly when a chain of
    // passes walked from `from` to `pin` can be turned round: one search instead of a flow.
    template <class Target>
    bool orientedAfter(int32_t pin, int32_t from, bool two, bool fromOriented, const Target& target) {
        if (!shortcuts) return orientable(target, false);
        if (!fromOriented || from < 0) {
            lastOriented = orientable(target, true);
            return lastOriented;
        }
        lastOriented = true;
        if (from == pin || !two) return true;
        const int32_t p = pairOf[static_cast<size_t>(from) * n + pin];
        const Pair& pr = pairs[static_cast<size_t>(p)];
        int32_t& down = turned[static_cast<size_t>(p)];  // the parent's passes from b to a
        // The pair had one pass more before this one.
        const bool agrees = from == pr.a ? cell(pr.a, pr.b) + 1 - down >= 1 : down >= 1;
        if (agrees) {
            if (from == pr.b) {
                --down;
                lastStep.pair = p;
                lastStep.delta = -1;
            }
            return true;
        }
        saved.insert(saved.end(), turned.begin(), turned.end());
        lastStep.saved = true;
        // The pass dropped from the orientation is one the other way: from b to a when b is `pin`.
        if (pin == pr.b) --down;
        lastOriented = turnChain(from, pin, true);
        return lastOriented;
    }

    // Whether passes walked by the orientation in `turned` lead from `from` to `to` over two-way
    // lines; with `flip`, the first such chain found is turned round, which moves two of out minus
    // in from `from` to `to` and leaves every other pin as it was.
    bool turnChain(int32_t from, int32_t to, bool flip) {
        chainVia.assign(static_cast<size_t>(n), -1);
        chainQueue.assign(1, from);
        chainVia[static_cast<size_t>(from)] = from;
        stats.work += static_cast<uint64_t>(n);
        bool found = false;
        for (size_t q = 0; q < chainQueue.size() && !found; ++q) {
            const int32_t u = chainQueue[q];
            const auto next = neighbours(u);
            stats.work += next.size() + 1;
            for (int32_t v : next) {
                if (chainVia[static_cast<size_t>(v)] >= 0 || walked(u, v) <= 0) continue;
                chainVia[static_cast<size_t>(v)] = u;
                if (v == to) {
                    found = true;
                    break;
                }
                chainQueue.push_back(v);
            }
        }
        if (!found || !flip) return found;
        for (int32_t v = to; v != from;) {
            const int32_t u = chainVia[static_cast<size_t>(v)];
            const int32_t q = pairOf[static_cast<size_t>(u) * n + v];
            turned[static_cast<size_t>(q)] += u == pairs[static_cast<size_t>(q)].a ? 1 : -1;
            v = u;
        }
        return true;
    }

    // Passes of a two-way line the orientation in `turned` walks from u to v (0 for other lines).
    int32_t walked(int32_t u, int32_t v) {
        const int32_t x = cell(u, v);
        if (u == v || x <= 0 || x != cell(v, u)) return 0;
        const int32_t q = pairOf[static_cast<size_t>(u) * n + v];
        const int32_t down = turned[static_cast<size_t>(q)];
        return u == pairs[static_cast<size_t>(q)].a ? x - down : down;
    }

    // Puts back the parent's orientation after a state made from it is left.
    void restore(const OrientStep& step) {
        if (step.pair >= 0) turned[static_cast<size_t>(step.pair)] -= step.delta;
        if (step.saved) {
            std::copy(saved.end() - static_cast<std::ptrdiff_t>(turned.size()), saved.end(), turned.begin());
            saved.resize(saved.size() - turned.size());
        }
    }

    // A blocked pair's smaller way starts the stroke's first visit to its start pin, so that visit
    // comes over some other pass into it, from a pin reached without going through it; with that
    // pass fixed in its direction the rest must still be orientable. Otherwise the stroke is dead.
    template <class Target>
    bool arrivesBeforeBlocked(int32_t pin, const Target& target) {
        for (const Pair& pr : unequalPairs) {
            const int32_t x = cell(pr.a, pr.b), y = cell(pr.b, pr.a);
            int32_t start;
            if (y >= 1 && x == y + 1)
                start = pr.b;
            else if (x >= 1 && y == x + 1)
                start = pr.a;
            else
                continue;
            if (start == pin) continue;
            // Pins the stroke can reach before its first visit to `start`. The work also counts a
            // pass over every pin: the measure the budget was set in.
            stats.work += static_cast<uint64_t>(n);
            reachFrom(pin, kNone, start);
            bool arrives = false;
            for (int32_t u = 0; u < n && !arrives; ++u) {
                if (u == start || !reach.reached(u)) continue;
                const int32_t in = cell(u, start), out = cell(start, u);
                if (in <= 0) continue;
                // A pass that makes unequal counts meet wastes capacity, so it is never made here.
                if (in != out && out >= 1 && in == out + 1) continue;
                const bool two = in == out;
                // The state's orientation minus this pass fits the split when the pass is of fixed
                // direction or the orientation walks one of the pair's passes from u to start;
                // when it walks them all the other way, when a chain from u to start can be turned.
                if (lastOriented) {
                    arrives = !two || walked(u, start) >= 1 || turnChain(u, start, false);
                    continue;
                }
                apply(u, start, two);
                // The stroke splits there: pin to u, then start to the end.
                arrives = orientable(
                    [&](int32_t v) -> int64_t { return target(v) - (v == u ? 1 : 0) + (v == start ? 1 : 0); }, false);
                undo(u, start, two);
            }
            if (!arrives) return false;
        }
        return true;
    }

    // A pair of unequal counts whose larger count is one above the smaller must next be passed the
    // smaller way (the other way would make the counts meet and waste a pass). Unless the stroke is
    // already at that pass's start, it has to arrive there first, and not over the blocked way:
    // pin balance fixes how many two-way lines lead in, so count the arrivals left for it.
    template <class Target>
    bool metPairsInOrder(int32_t pin, const Target& target) {
        for (const Pair& pr : unequalPairs) {
            const int32_t x = cell(pr.a, pr.b), y = cell(pr.b, pr.a);
            int32_t start, blocked;  // the smaller way starts at `start`; `blocked` passes lead into it
            if (y >= 1 && x == y + 1) {
                start = pr.b;
                blocked = x;
            } else if (x >= 1 && y == x + 1) {
                start = pr.a;
                blocked = y;
            } else {
                continue;
            }
            if (start == pin) continue;
            const size_t i = static_cast<size_t>(start);
            const int64_t twoWayIn2 = balance[i] + twoWayDegree[i] - target(start);  // twice the two-way lines in
            const int64_t oneWayIn2 = degree[i] - twoWayDegree[i] - balance[i];      // twice the one-way passes in
            if (oneWayIn2 + twoWayIn2 - 2 * blocked < 2) return false;
        }
        return true;
    }

    // After a two-way pass from `from` to `pin` on a board of two-way lines only: whether `from`,
    // if it has lines left, can still be reached from `pin`. Searched outward from `pin`, it stops as
    // soon as `from` is found, which on a drawn board is mostly a step or two away.
    bool stillJoined(int32_t from, int32_t pin) {
        if (cell(from, pin) > 0 || rowPositive[static_cast<size_t>(from)] == 0) return true;
        return reachFrom(pin, from, kNone);
    }

    // Every pin that still has a pass to make can be reached from `pin` along allowed passes.
    bool reachesEveryLine(int32_t pin) {
        // The work also counts a pass over every pin: the measure the budget was set in.
        stats.work += static_cast<uint64_t>(n);
        reachFrom(pin, kNone, kNone);
        for (int32_t v = 0; v < n; ++v)
            if (rowPositive[static_cast<size_t>(v)] > 0 && !reach.reached(v)) return false;
        return true;
    }

    bool reachFrom(int32_t pin, int32_t stop, int32_t skip) {
        return reach.run(
            n, pin, stop, skip, [this](int32_t u) { return neighbours(u); },
            [this](int32_t u, int32_t v) { return cell(u, v) > 0; }, stats.work);
    }

    // Whether the two-way lines can be given directions so that every pin's passes out minus in
    // come to the target (+1 start, -1 end, 0 otherwise): a flow from pins with surplus to pins with
    // deficit, turning lines from their low-to-high direction. With `keep`, a fitting orientation
    // is left in `turned`.
    template <class Target>
    bool orientable(const Target& target, bool keep) {
        ++stats.flows;
        if (keep) std::fill(turned.begin(), turned.end(), 0);
        // Residual graph: node n is the source, n + 1 the sink.
        const int32_t source = n, sink = n + 1;
        flowHead.assign(static_cast<size_t>(n) + 2, -1);
        flowEdges.clear();
        auto addEdge = [&](int32_t u, int32_t v, int64_t c) {
            flowEdges.push_back({v, flowHead[static_cast<size_t>(u)], c});
            flowHead[static_cast<size_t>(u)] = static_cast<int32_t>(flowEdges.size() - 1);
            flowEdges.push_back({u, flowHead[static_cast<size_t>(v)], 0});
            flowHead[static_cast<size_t>(v)] = static_cast<int32_t>(flowEdges.size() - 1);
        };
        int64_t need = 0;
        for (int32_t v = 0; v < n; ++v) {
            const size_t i = static_cast<size_t>(v);
            const int64_t surplus = balance[i] + lowToHigh[i] - target(v);
            if (surplus & 1) return false;
            if (surplus > 0) {
                addEdge(source, v, surplus / 2);
                need += surplus / 2;
            } else if (surplus < 0) {
                addEdge(v, sink, -surplus / 2);
            }
        }
        stats.work += static_cast<uint64_t>(n) + pairs.size();
        if (need == 0) return true;
        pairEdges.clear();
        for (size_t p = 0; p < pairs.size(); ++p) {
            const Pair& pr = pairs[p];
            if (pr.a == pr.b) continue;
            const int32_t x = cell(pr.a, pr.b);
            if (x > 0 && x == cell(pr.b, pr.a)) {
                if (keep) pairEdges.push_back({p, flowEdges.size()});
                addEdge(pr.a, pr.b, x);
            }
        }
        // Augmenting paths found breadth first; the flow is at most half the passes.
        int64_t flow = 0;
        via.resize(static_cast<size_t>(n) + 2);
        while (flow < need) {
            std::fill(via.begin(), via.end(), -1);
            queue.clear();
            queue.push_back(source);
            via[static_cast<size_t>(source)] = -2;
            for (size_t q = 0; q < queue.size() && via[static_cast<size_t>(sink)] == -1; ++q) {
                const int32_t u = queue[q];
                for (int32_t e = flowHead[static_cast<size_t>(u)]; e >= 0; e = flowEdges[static_cast<size_t>(e)].next) {
                    ++stats.work;
                    const FlowEdge& fe = flowEdges[static_cast<size_t>(e)];
                    if (fe.cap <= 0 || via[static_cast<size_t>(fe.to)] != -1) continue;
                    via[static_cast<size_t>(fe.to)] = e;
                    queue.push_back(fe.to);
                }
            }
            if (via[static_cast<size_t>(sink)] == -1) return false;
            int64_t push = std::numeric_limits<int64_t>::max();
            for (int32_t v = sink; v != source;) {
                const int32_t e = via[static_cast<size_t>(v)];
                push = std::min(push, flowEdges[static_cast<size_t>(e)].cap);
                v = flowEdges[static_cast<size_t>(e ^ 1)].to;
            }
            for (int32_t v = sink; v != source;) {
                const int32_t e = via[static_cast<size_t>(v)];
                flowEdges[static_cast<size_t>(e)].cap -= push;
                flowEdges[static_cast<size_t>(e ^ 1)].cap += push;
                v = flowEdges[static_cast<size_t>(e ^ 1)].to;
            }
            flow += push;
        }
        // The flow over a pair's edge is how many of its passes turn from b to a.
        for (const PairEdge& pe : pairEdges) turned[pe.pair] = static_cast<int32_t>(flowEdges[pe.edge + 1].cap);
        return true;
    }

    struct FlowEdge {
        int32_t to;
        int32_t next;
        int64_t cap;
    };

    int32_t n;
    int32_t steps;
    std::vector<int32_t> m;
    // Per pin, the pins with a positive starting entry, ascending: adjacent[adjacentStart[a]..adjacentStart[a + 1]).
    std::vector<uint32_t> adjacentStart;
    std::vector<int32_t> adjacent;
    std::vector<Pair> pairs;
    std::vector<Pair> unequalPairs;  // both entries positive and different at the start
    std::vector<int32_t> pairOf;
    std::vector<int32_t> unitOf;
    std::vector<Unit> units;
    std::vector<uint64_t> key;
    DeadStates memo;
    bool memoOn = true;
    SearchBudget budget;
    bool shortcuts;
    // An orientation of the deepest state's two-way lines, per pair: how many passes go from b to a.
    std::vector<int32_t> turned;
    std::vector<int32_t> saved;  // orientations of states above it that a new flow replaced
    struct PairEdge {
        size_t pair;
        size_t edge;  // the pair's forward edge; the one after it is its reverse
    };
    std::vector<PairEdge> pairEdges;  // with `keep`: the two-way pairs in the flow
    std::vector<int32_t> chainVia;    // turnChain's search: the pin each pin was reached from
    std::vector<int32_t> chainQueue;
    bool lastOriented = false;  // set by viable: `turned` fits the state it passed
    OrientStep lastStep;        // set by viable: how to put the parent's orientation back

    // Running totals over the current table.
    int64_t capacity = 0;
    std::vector<int32_t> rowPositive;   // positive entries per row
    std::vector<int64_t> degree;        // passes still possible at each pin
    std::vector<int64_t> balance;       // one-way passes out minus in
    std::vector<int64_t> twoWayDegree;  // two-way passes at each pin
    std::vector<int64_t> lowToHigh;     // two-way passes counted out at the lower pin, in at the higher
    int32_t oddPins = 0;
    int32_t oneWayPairs = 0;

    std::vector<int32_t> path;
    Reach reach;
    bool lastWalkable = false;   // set by viable: the state it passed took the every-pass test
    std::vector<int32_t> queue;  // the flow's search
    std::vector<int32_t> flowHead;
    std::vector<int32_t> via;
    std::vector<FlowEdge> flowEdges;
    SearchStats stats;
};

// The fast search on a board of two-way lines only (equal entries both ways, an empty diagonal)
// whose passes must all be made. A stroke over every line from a pin exists exactly when the odd
// pins allow that start and every line is in reach, and after a pass both still hold unless the
// pass cut the pin it left off from the rest while that pin has lines left. So the first pass in
// ascending order that keeps the pin it left in reach is the reference's first move, and the
// stroke is found without backtracking, each pass costing a search that stops at the pin it left.
class TwoWaySearch {
public:
    // Whether the table holds two-way lines only; then `capacity` is their passes.
    static bool fits(const PinPairTable& table, int32_t n, int64_t& capacity) {
        capacity = 0;
        for (int32_t a = 0; a < n; ++a) {
            if (table.get(a, a) != 0) return false;
            for (int32_t b = a + 1; b < n; ++b) {
                const int32_t x = table.get(a, b);
                if (x != table.get(b, a) || x < 0) return false;
                capacity += x;
            }
        }
        return true;
    }

    TwoWaySearch(const PinPairTable& table, int32_t n, SearchBudget budget)
        : n(n), m(flatTable(table, n)), budget(budget) {
        start.assign(static_cast<size_t>(n) + 1, 0);
        degree.assign(static_cast<size_t>(n), 0);
        for (int32_t a = 0; a < n; ++a) {
            for (int32_t b = 0; b < n; ++b)
                if (cell(a, b) > 0) {
                    adjacent.push_back(b);
                    degree[static_cast<size_t>(a)] += cell(a, b);
                }
            start[static_cast<size_t>(a) + 1] = static_cast<uint32_t>(adjacent.size());
        }
    }

    SearchResult run(int32_t from, int32_t steps) {
        SearchResult r;
        ++r.stats.nodes;
        int32_t odd = 0;
        for (int32_t v = 0; v < n; ++v) odd += degree[static_cast<size_t>(v)] & 1;
        if ((odd != 0 && (odd != 2 || !(degree[static_cast<size_t>(from)] & 1))) || !reachesAll(from, r.stats)) {
            ++r.stats.cuts;
            return r;
        }
        std::vector<int32_t> path(static_cast<size_t>(steps) + 1, kNone);
        path[static_cast<size_t>(steps)] = from;
        int32_t pin = from;
        for (int32_t left = steps; left > 0; --left) {
            int32_t next = kNone;
            const auto nb = neighbours(pin);
            r.stats.work += nb.size() + 1;
            for (int32_t v : nb) {
                if (cell(pin, v) <= 0) continue;
                pass(pin, v, -1);
                if (left - 1 == 0 || stillJoined(pin, v, r.stats)) {
                    next = v;
                    break;
                }
                pass(pin, v, +1);
                ++r.stats.nodes;
                ++r.stats.cuts;
            }
            // The state passed the test, so some pass keeps it walkable.
            if (next == kNone) return r;
            ++r.stats.nodes;
            if ((budget.nodes != 0 && r.stats.nodes > budget.nodes) ||
                (budget.work != 0 && r.stats.work > budget.work)) {
                r.aborted = true;
                return r;
            }
            pin = next;
            path[static_cast<size_t>(left - 1)] = pin;
        }
        r.complete = true;
        r.path = std::move(path);
        return r;
    }

private:
    int32_t& cell(int32_t a, int32_t b) { return m[static_cast<size_t>(a) * n + b]; }
    std::span<const int32_t> neighbours(int32_t a) const {
        const uint32_t s0 = start[static_cast<size_t>(a)];
        return {adjacent.data() + s0, start[static_cast<size_t>(a) + 1] - s0};
    }
    void pass(int32_t a, int32_t b, int by) {
        cell(a, b) += by;
        cell(b, a) += by;
        degree[static_cast<size_t>(a)] += by;
        degree[static_cast<size_t>(b)] += by;
    }
    bool reachesAll(int32_t from, SearchStats& stats) {
        reachFrom(from, kNone, stats);
        for (int32_t v = 0; v < n; ++v)
            if (degree[static_cast<size_t>(v)] > 0 && !reach.reached(v)) return false;
        return true;
    }
    // After the pass from `left` to `pin`: `left` has no lines, or can still be reached.
    bool stillJoined(int32_t left, int32_t pin, SearchStats& stats) {
        if (cell(left, pin) > 0 || degree[static_cast<size_t>(left)] == 0) return true;
        return reachFrom(pin, left, stats);
    }
    bool reachFrom(int32_t pin, int32_t stop, SearchStats& stats) {
        return reach.run(
            n, pin, stop, kNone, [this](int32_t u) { return neighbours(u); },
            [this](int32_t u, int32_t v) { return cell(u, v) > 0; }, stats.work);
    }

    int32_t n;
    std::vector<int32_t> m;
    SearchBudget budget;
    std::vector<uint32_t> start;
    std::vector<int32_t> adjacent;
    std::vector<int64_t> degree;
    Reach reach;
};

SearchResult search(SearchKind kind, const PinPairTable& table, int32_t n, int32_t start, int32_t steps,
                    SearchBudget budget) {
    return kind == SearchKind::Reference ? dfsReference(table, n, start, steps, budget.nodes)
                                         : dfsFast(table, n, start, steps, budget, kind == SearchKind::Fast);
}

// What is left of a check's budget after the searches it has run (0 stays "no limit").
SearchBudget remaining(SearchBudget b, const SearchStats& used) {
    auto left = [](uint64_t limit, uint64_t spent) -> uint64_t {
        if (limit == 0) return 0;
        return spent >= limit ? 1 : limit - spent;
    };
    return {left(b.nodes, used.nodes), left(b.work, used.work)};
}

void addStats(SearchStats& into, const SearchStats& s) {
    into.nodes += s.nodes;
    into.memoHits += s.memoHits;
    into.cuts += s.cuts;
    into.memoStored += s.memoStored;
    into.work += s.work;
    into.flows += s.flows;
}

}  // namespace

int64_t pairCapacity(int32_t x, int32_t y) {
    if (x == y) return pos(x);
    return static_cast<int64_t>(pos(x)) + pos(y);
}

SearchResult dfsReference(const PinPairTable& table, int32_t pinCount, int32_t start, int32_t steps,
                          uint64_t nodeBudget) {
    SearchResult r;
    if (steps < 0) return r;
    const int32_t n = std::max(pinCount, 0);
    ReferenceSearch s(table, n, steps, nodeBudget);
    s.dfs(start);
    r.stats = s.stats;
    r.aborted = s.aborted;
    r.complete = !s.aborted && s.path[0] != kNone;
    if (r.complete) r.path = std::move(s.path);
    return r;
}

SearchResult dfsFast(const PinPairTable& table, int32_t pinCount, int32_t start, int32_t steps, SearchBudget budget,
                     bool shortcuts) {
    const int32_t n = std::max(pinCount, 0);
    int64_t capacity = 0;
    if (steps > 0 && start >= 0 && start < n && TwoWaySearch::fits(table, n, capacity)) {
        // Fewer passes than the stroke needs: none. Exactly as many: every one is made.
        if (capacity < steps) {
            SearchResult r;
            r.stats.nodes = 1;
            return r;
        }
        if (capacity == steps) return TwoWaySearch(table, n, budget).run(start, steps);
    }
    FastSearch s(table, n, steps, budget, shortcuts);
    return s.run(start);
}

PathCheckResult mapCheck(int32_t pinCount, const PinPairTable& table, const std::vector<LineRecord>& lines,
                         SearchKind kind, SearchBudget budget) {
    PathCheckResult r;
    r.log.reserve(6);
    r.startPin = 0;
    r.endPin = kNone;
    const int32_t n = std::max(pinCount, 0);

    std::vector<int64_t> degree(static_cast<size_t>(n), 0);
    for (const auto& l : lines) {
        if (l.startPin >= 0 && l.startPin < n) degree[static_cast<size_t>(l.startPin)] += l.demandedPasses;
        if (l.endPin != l.startPin && l.endPin >= 0 && l.endPin < n)
            degree[static_cast<size_t>(l.endPin)] += l.demandedPasses;
    }

    int32_t odd = 0;
    for (int32_t v = 0; v < n; ++v) {
        const int64_t d = degree[static_cast<size_t>(v)];
        if (d % 2 != 0) {
            ++odd;
            if (odd == 1)
                r.endPin = v;
            else
                r.startPin = v;
        }
        if (d == 0) {
            r.checkMessage = "0 Line Pin";
            return r;
        }
    }
    r.log.push_back("<GameManager::mapCheck> 0 PASS");
    if (odd != 0 && odd != 2) {
        r.checkMessage = "Odd Number :" + std::to_string(odd);
        return r;
    }

    int64_t total = 0;
    for (const auto& l : lines) total += l.demandedPasses;
    // A sum past 32 bits cannot be a board; it is searched as a stroke nobody can draw.
    const int32_t steps = total > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(total);
    r.lineNumber = steps;
    r.log.push_back(format("ANSWER SIZE::%lld", steps));

    if (r.endPin == kNone) {
        r.endPin = r.startPin;
    } else {
        auto outMinusIn = [&](int32_t v) {
            int64_t d = 0;
            for (int32_t k = 0; k < n; ++k) d += static_cast<int64_t>(table.get(v, k)) - table.get(k, v);
            return d;
        };
        const int32_t first = r.endPin, second = r.startPin;
        if (outMinusIn(first) > outMinusIn(second)) {
            r.startPin = first;
            r.endPin = second;
        }
    }

    r.log.push_back("<GameManager::mapCheck> DFS START");
    auto refuse = [&r] {
        r.aborted = true;
        r.checkMessage = kTooHardMessage;
        return r;
    };
    SearchResult found = search(kind, table, n, r.startPin, steps, budget);
    addStats(r.stats, found.stats);
    if (found.aborted) return refuse();
    r.log.push_back(format("startPin: %lld ", r.startPin));
    if (!found.complete && r.startPin != r.endPin) {
        std::swap(r.startPin, r.endPin);
        found = search(kind, table, n, r.startPin, steps, remaining(budget, r.stats));
        addStats(r.stats, found.stats);
        if (found.aborted) return refuse();
        if (!found.complete) {
            r.checkMessage = "No Root";
            r.log.push_back("<GameManager::mapCheck> NO ROOT");
            return r;
        }
    }
    if (!found.complete) {
        r.checkMessage = "No Root";
        return r;
    }
    const int32_t last = found.path[0];
    if (r.startPin == r.endPin) {
        if (last != r.startPin) {
            r.checkMessage = "No Root";
            return r;
        }
        r.log.push_back("<GameManager::mapCheck> 2 ROOT");
    } else {
        if (last != r.endPin) {
            r.checkMessage = "No Root";
            return r;
        }
        r.log.push_back("<GameManager::mapCheck> 1 ROOT");
    }
    r.answer.resize(static_cast<size_t>(steps));
    for (int32_t k = 0; k < steps; ++k)
        r.answer[static_cast<size_t>(k)] = found.path[static_cast<size_t>(steps - 1 - k)];
    r.ok = true;
    return r;
}

}  // namespace puzzle
