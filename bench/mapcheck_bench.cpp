// The path check's speed: the plain reference search against the fast one on seeded hard boards,
// the fast one alone on larger boards, on the shipped boards, on boards built around one-way pairs
// whose counts meet, and against a plain Euler-trail search on two-way boards. Prints per-set
// figures, then the worst time on the hard boards and, last, the median speedup.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/hard_boards.h"
#include "game/puzzle/line_table.h"
#include "game/puzzle/map_format.h"
#include "game/puzzle/path_check.h"

namespace {

using Clock = std::chrono::steady_clock;
using puzzle::PinPairTable;

// The reference visits about 4.5e7 states a second on the machines we use; this budget stands for
// the "about 10 s" past which a board is left out, kept in states so the set is the same anywhere.
constexpr uint64_t kReferenceBudget = 450'000'000;
// Boards the reference solves in fewer states are not hard enough to measure.
constexpr uint64_t kReferenceFloor = 200'000;
constexpr int kLargeBoards = 300;

struct Board {
    int n = 0;
    PinPairTable table;
    std::vector<puzzle::LineRecord> lines;
    int passes = 0;
    std::string kind;
};

// Pins on a jittered grid; a random walk among near neighbours lays the passes, so the walk is
// itself a stroke. Pairs become two-way or one-way on first use and gain passes up to 3; now and
// then a one-way pair gets a return count of its own. Some boards are then spoilt: a one-way line
// turned round, or two separate closed walks.
// Drops the pins no line touches and fills in the lines and passes from the table.
void dropUnusedPins(Board& b) {
    std::vector<int> keep;
    for (int v = 0; v < b.n; ++v) {
        bool used = false;
        for (int w = 0; w < b.n; ++w) used = used || b.table.at(v, w) > 0 || b.table.at(w, v) > 0;
        if (used) keep.push_back(v);
    }
    PinPairTable packed(static_cast<int>(keep.size()));
    for (size_t i = 0; i < keep.size(); ++i)
        for (size_t j = 0; j < keep.size(); ++j)
            packed.at(static_cast<int>(i), static_cast<int>(j)) = b.table.at(keep[i], keep[j]);
    b.n = static_cast<int>(keep.size());
    b.table = packed;
    b.lines = puzzle::linesFromTable(b.table);
    for (const auto& l : b.lines) b.passes += l.demandedPasses;
}

Board makeBoard(std::mt19937& rng, int minPins, int maxPins, int minPasses, int maxPasses) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    Board b;
    b.n = pick(minPins, maxPins);
    const int target = pick(minPasses, maxPasses);
    std::vector<std::pair<double, double>> at(static_cast<size_t>(b.n));
    const int cols = std::max(3, static_cast<int>(std::sqrt(b.n * 1.0)) + 1);
    for (int i = 0; i < b.n; ++i)
        at[static_cast<size_t>(i)] = {i % cols + std::uniform_real_distribution<double>(-0.3, 0.3)(rng),
                                      i / cols + std::uniform_real_distribution<double>(-0.3, 0.3)(rng)};
    std::vector<std::vector<int>> near(static_cast<size_t>(b.n));
    for (int i = 0; i < b.n; ++i) {
        std::vector<int> others;
        for (int j = 0; j < b.n; ++j)
            if (j != i) others.push_back(j);
        std::sort(others.begin(), others.end(), [&](int p, int q) {
            auto d = [&](int k) {
                double dx = at[static_cast<size_t>(k)].first - at[static_cast<size_t>(i)].first;
                double dy = at[static_cast<size_t>(k)].second - at[static_cast<size_t>(i)].second;
                return dx * dx + dy * dy;
            };
            return d(p) < d(q);
        });
        others.resize(std::min<size_t>(others.size(), 6));
        near[static_cast<size_t>(i)] = others;
    }
    b.table = PinPairTable(b.n);
    const bool split = chance(0.12);
    const double oneWay = std::uniform_real_distribution<double>(0.1, 0.5)(rng);
    const double metPairs = chance(0.25) ? 0.3 : 0.0;
    auto walk = [&](int from, int len, int lo, int hi, bool close) {
        int cur = from, made = 0;
        for (int tries = 0; made < len && tries < len * 20; ++tries) {
            const auto& nb = near[static_cast<size_t>(cur)];
            int nxt = nb[static_cast<size_t>(pick(0, static_cast<int>(nb.size()) - 1))];
            if (nxt < lo || nxt > hi) continue;
            if (close && made >= len - 2) {
                // Head home: take the way back when it is open.
                int& f = b.table.at(cur, from);
                if (cur != from && (f == 0 || (f < 3 && f == b.table.at(from, cur)))) nxt = from;
            }
            int& f = b.table.at(cur, nxt);
            int& r = b.table.at(nxt, cur);
            if (f == 0 && r == 0) {
                if (chance(oneWay)) {
                    f = 1;
                } else {
                    f = 1;
                    r = 1;
                }
            } else if (f == r && f < 3) {
                ++f;
                ++r;
            } else if (f > 0 && r == 0 && f < 3) {
                ++f;
            } else if (f == 0 && r > 1 && chance(metPairs)) {
                f = 1;
            } else {
                continue;
            }
            ++made;
            cur = nxt;
        }
        return made;
    };
    if (split) {
        int half = b.n / 2;
        walk(0, target / 2, 0, half - 1, true);
        walk(half, target - target / 2, half, b.n - 1, true);
        b.kind = "split";
    } else {
        walk(pick(0, b.n - 1), target, 0, b.n - 1, false);
        b.kind = "walk";
    }
    if (!split && chance(0.3)) {
        std::vector<std::pair<int, int>> oneWays;
        for (int a = 0; a < b.n; ++a)
            for (int c = 0; c < b.n; ++c)
                if (a != c && b.table.at(a, c) > 0 && b.table.at(c, a) == 0) oneWays.push_back({a, c});
        if (!oneWays.empty()) {
            auto [a, c] = oneWays[static_cast<size_t>(pick(0, static_cast<int>(oneWays.size()) - 1))];
            std::swap(b.table.at(a, c), b.table.at(c, a));
            b.kind = "turned";
        }
    }
    // Pins the walks never reached are dropped, so every board gets to the search.
    dropUnusedPins(b);
    return b;
}

// Candidate k of a set, from its own seed so any one can be made again alone.
Board candidate(uint32_t seed, int k, int minPins, int maxPins, int minPasses, int maxPasses) {
    std::mt19937 rng(seed * 1000003u + static_cast<uint32_t>(k));
    return makeBoard(rng, minPins, maxPins, minPasses, maxPasses);
}

bool sameResult(const puzzle::PathCheckResult& a, const puzzle::PathCheckResult& b) {
    return a.ok == b.ok && a.startPin == b.startPin && a.endPin == b.endPin && a.answer == b.answer &&
           a.checkMessage == b.checkMessage;
}

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// This thread's processor time: what one core spends, whatever else the machine runs meanwhile.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Median time of one fast check, repeated until the repeats add up to at least 50 ms.
double fastSeconds(const Board& b, puzzle::PathCheckResult& out, puzzle::SearchKind kind = puzzle::SearchKind::Fast) {
    std::vector<double> runs;
    double total = 0;
    while (total < 0.05 || runs.size() < 3) {
        auto t0 = Clock::now();
        out = puzzle::mapCheck(b.n, b.table, b.lines, kind);
        double s = seconds(t0);
        runs.push_back(s);
        total += s;
        if (runs.size() >= 2000) break;
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The hard set: the first 30 candidates of seed 4242 (10-25 pins, 30-90 passes) on which the
// reference check visits between kReferenceFloor and kReferenceBudget states in all, as
// `mapcheck_bench --select 0 180` marks them ("IN").
constexpr uint32_t kHardSeed = 4242;
const std::vector<int> kHardSet = {3,  8,   11,  13,  19,  20,  47,  49,  51,  60,  62,  72,  74,  75,  84,
                                   95, 101, 102, 109, 114, 127, 132, 141, 147, 152, 159, 163, 166, 168, 171};

bool fitsHardSet(const Board& b) { return b.n >= 10 && b.n <= 25 && b.passes >= 30 && b.passes <= 90; }

int selectHardSet(int from, int to) {
    for (int k = from; k < to; ++k) {
        Board b = candidate(kHardSeed, k, 10, 25, 30, 90);
        if (!fitsHardSet(b)) continue;
        auto t0 = Clock::now();
        auto ref = puzzle::mapCheck(b.n, b.table, b.lines, puzzle::SearchKind::Reference,
                                    puzzle::SearchBudget{kReferenceBudget, 0});
        const double s = seconds(t0);
        const bool in = !ref.aborted && ref.stats.nodes >= kReferenceFloor && ref.stats.nodes <= kReferenceBudget;
        std::printf("candidate %d: %d pins, %d passes, %s: %s, %llu states, %.2f s%s\n", k, b.n, b.passes,
                    b.kind.c_str(),
                    ref.aborted ? "past the budget"
                    : ref.ok    ? "solved"
                                : ref.checkMessage.c_str(),
                    static_cast<unsigned long long>(ref.stats.nodes), s, in ? "  IN" : "");
        std::fflush(stdout);
    }
    return 0;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size();
    return m % 2 ? v[m / 2] : (v[m / 2 - 1] + v[m / 2]) / 2;
}

// The shipped boards, read from the built resource tree.
std::vector<Board> shippedBoards() {
    std::vector<Board> out;
    const std::filesystem::path dir = std::filesystem::path(BW_BENCH_RESOURCE_DIR) / "data";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind("map_stage", 0) == 0) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f);
        std::stringstream text;
        text << in.rdbuf();
        puzzle::MapReadResult r = puzzle::readMap(text.str());
        if (!r.parsed) continue;
        Board b;
        b.n = r.data.pinNumber;
        b.table = r.data.map;
        b.lines = puzzle::linesFromTable(b.table);
        for (const auto& l : b.lines) b.passes += l.demandedPasses;
        b.kind = f.filename().string();
        out.push_back(std::move(b));
    }
    return out;
}

bool allTwoWay(const Board& b) {
    return std::all_of(b.lines.begin(), b.lines.end(), [](const puzzle::LineRecord& l) { return l.twoWay; });
}

// The plain limit on two-way boards: Hierholzer's search over a k-pass line as k parallel edges,
// from the first odd pin. It reads the board from its table, as the check does. Returns the number
// of passes in the trail it found.
size_t hierholzer(const Board& b) {
    const int n = b.n;
    std::vector<int> degree(static_cast<size_t>(n), 0);
    std::vector<std::pair<int, int>> edges;
    for (int a = 0; a < n; ++a)
        for (int c = a + 1; c < n; ++c)
            for (int k = 0; k < b.table.at(a, c); ++k) {
                edges.push_back({a, c});
                ++degree[static_cast<size_t>(a)];
                ++degree[static_cast<size_t>(c)];
            }
    std::vector<int> first(static_cast<size_t>(n) + 1, 0);
    for (int v = 0; v < n; ++v)
        first[static_cast<size_t>(v) + 1] = first[static_cast<size_t>(v)] + degree[static_cast<size_t>(v)];
    std::vector<int> fill(first.begin(), first.end() - 1), incident(edges.size() * 2);
    for (size_t e = 0; e < edges.size(); ++e) {
        incident[static_cast<size_t>(fill[static_cast<size_t>(edges[e].first)]++)] = static_cast<int>(e);
        incident[static_cast<size_t>(fill[static_cast<size_t>(edges[e].second)]++)] = static_cast<int>(e);
    }
    int start = 0;
    for (int v = n - 1; v >= 0; --v)
        if (degree[static_cast<size_t>(v)] % 2) start = v;
    std::vector<char> used(edges.size(), 0);
    std::vector<int> next(first.begin(), first.end() - 1), stack{start}, trail;
    trail.reserve(edges.size() + 1);
    while (!stack.empty()) {
        const int v = stack.back();
        int& i = next[static_cast<size_t>(v)];
        while (i < first[static_cast<size_t>(v) + 1] && used[static_cast<size_t>(incident[static_cast<size_t>(i)])])
            ++i;
        if (i == first[static_cast<size_t>(v) + 1]) {
            trail.push_back(v);
            stack.pop_back();
        } else {
            const int e = incident[static_cast<size_t>(i)];
            used[static_cast<size_t>(e)] = 1;
            const auto& ed = edges[static_cast<size_t>(e)];
            stack.push_back(ed.first == v ? ed.second : ed.first);
        }
    }
    return trail.size() - 1;
}

// Median time of `f`, repeated until the repeats add up to at least 20 ms.
template <class F>
double medianSeconds(F&& f) {
    std::vector<double> runs;
    double total = 0;
    while (total < 0.02 || runs.size() < 3) {
        auto t0 = Clock::now();
        f();
        const double s = seconds(t0);
        runs.push_back(s);
        total += s;
        if (runs.size() >= 5000) break;
    }
    return median(runs);
}

// Our check's time over the plain search's on each two-way board, summed over the set.
void sideBySide(const char* name, const std::vector<Board>& boards) {
    double ours = 0, plain = 0;
    int passes = 0, maxPins = 0;
    size_t sink = 0;
    for (const Board& b : boards) {
        ours += medianSeconds([&] { sink += puzzle::mapCheck(b.n, b.table, b.lines).answer.size(); });
        plain += medianSeconds([&] { sink += hierholzer(b); });
        passes += b.passes;
        maxPins = std::max(maxPins, b.n);
    }
    std::printf(
        "%s: %zu two-way boards (up to %d pins, %.0f passes on average): ours %.3f ms, Hierholzer %.3f ms, "
        "ours over Hierholzer %.1fx%s\n",
        name, boards.size(), maxPins, boards.empty() ? 0.0 : passes * 1.0 / boards.size(), ours * 1e3, plain * 1e3,
        plain > 0 ? ours / plain : 0.0, sink == 0 ? " (no trails)" : "");
}

// Random two-way boards: a closed or open random walk over near neighbours, each pass one more on
// its line (up to 3), so the board holds a stroke.
Board twoWayBoard(std::mt19937& rng, int pins, int passes) {
    Board b;
    b.n = pins;
    b.table = PinPairTable(pins);
    const int cols = std::max(3, static_cast<int>(std::sqrt(pins * 1.0)));
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int cur = pick(0, pins - 1), made = 0;
    for (int tries = 0; made < passes && tries < passes * 50; ++tries) {
        const int dx = pick(-1, 1), dy = pick(-1, 1);
        const int x = cur % cols + dx, y = cur / cols + dy;
        const int nxt = y * cols + x;
        if ((dx == 0 && dy == 0) || x < 0 || x >= cols || y < 0 || nxt >= pins) continue;
        if (b.table.at(cur, nxt) >= 3) continue;
        ++b.table.at(cur, nxt);
        ++b.table.at(nxt, cur);
        ++made;
        cur = nxt;
    }
    dropUnusedPins(b);
    b.kind = "two-way";
    return b;
}

// The shortcuts on against off: the same results and the same states searched on every board that
// both runs finished, and the flows each ran.
struct Probe {
    int compared = 0, differ = 0;
    uint64_t flowsOn = 0, flowsOff = 0;
    void add(const puzzle::PathCheckResult& on, const puzzle::PathCheckResult& off) {
        flowsOn += on.stats.flows;
        flowsOff += off.stats.flows;
        if (on.aborted || off.aborted) return;
        ++compared;
        differ += !sameResult(on, off) || on.stats.nodes != off.stats.nodes || on.stats.cuts != off.stats.cuts ||
                  on.stats.memoHits != off.stats.memoHits;
    }
    puzzle::PathCheckResult run(const Board& b) {
        auto on = puzzle::mapCheck(b.n, b.table, b.lines, puzzle::SearchKind::Fast);
        add(on, puzzle::mapCheck(b.n, b.table, b.lines, puzzle::SearchKind::FastEveryFlow));
        return on;
    }
};

// The editor's boards at their largest: pins on a grid of 40-unit steps, 12 across, and one line per
// pin pair laid by a random stroke to pins up to two steps away over no other pin (a two-way line,
// or a one-way line passed only its own way), each up to 3 passes. The stroke is the board's
// answer, so every board is solvable. Kept when 144 to 156 pins are used.
Board editorBoard(uint32_t seed) {
    constexpr int kCols = 12, kRows = 14;
    for (uint32_t k = 0;; ++k) {
        std::mt19937 rng(seed * 104729u + k);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const double oneWay = std::uniform_real_distribution<double>(0.2, 0.8)(rng);
        Board b;
        b.n = kCols * kRows;
        b.table = PinPairTable(b.n);
        const int target = pick(400, 600);
        int cur = pick(0, b.n - 1), made = 0;
        for (int tries = 0; made < target && tries < target * 40; ++tries) {
            const int dx = pick(-2, 2), dy = pick(-2, 2);
            const int x = cur % kCols + dx, y = cur / kCols + dy;
            if (std::gcd(std::abs(dx), std::abs(dy)) != 1 || x < 0 || x >= kCols || y < 0 || y >= kRows) continue;
            const int nxt = y * kCols + x;
            int& f = b.table.at(cur, nxt);
            int& r = b.table.at(nxt, cur);
            if (f == 0 && r == 0) {
                f = 1;
                if (std::uniform_real_distribution<double>(0, 1)(rng) >= oneWay) r = 1;
            } else if (f == r && f < 3) {
                ++f;
                ++r;
            } else if (f > 0 && r == 0 && f < 3) {
                ++f;
            } else {
                continue;
            }
            ++made;
            cur = nxt;
        }
        dropUnusedPins(b);
        if (b.n >= 144 && b.n <= 156) {
            b.kind = "editor";
            return b;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // --select FROM TO lists which candidates belong to the hard set (slow: the reference runs).
    if (argc == 4 && std::string(argv[1]) == "--select") return selectHardSet(std::atoi(argv[2]), std::atoi(argv[3]));
    // --no-reference leaves out the slow first set (and so the last line).
    const bool withReference = !(argc == 2 && std::string(argv[1]) == "--no-reference");

    Probe probe;
    std::printf(
        "set 1: %zu hard boards (seed %u; 10-25 pins, 30-90 passes), reference vs fast, with and without the "
        "orientation shortcuts\n",
        kHardSet.size(), kHardSeed);
    std::printf("%5s %5s %5s %7s %-7s %-10s %12s %12s %12s %12s %10s %10s\n", "board", "seed", "pins", "passes", "kind",
                "result", "ref states", "reference ms", "fast ms", "no-short ms", "speedup", "no-short");
    std::vector<double> ratios, ratiosOff;
    int differ = 0, solvedCount = 0, skipped = 0;
    for (int k : kHardSet) {
        if (!withReference) break;
        Board b = candidate(kHardSeed, k, 10, 25, 30, 90);
        auto t0 = Clock::now();
        auto ref = puzzle::mapCheck(b.n, b.table, b.lines, puzzle::SearchKind::Reference,
                                    puzzle::SearchBudget{kReferenceBudget, 0});
        const double refS = seconds(t0);
        if (ref.aborted || ref.stats.nodes > kReferenceBudget) {
            ++skipped;
            continue;
        }
        puzzle::PathCheckResult fast, fastOff;
        const double fastS = fastSeconds(b, fast);
        const double offS = fastSeconds(b, fastOff, puzzle::SearchKind::FastEveryFlow);
        probe.add(fast, fastOff);
        const bool same = sameResult(ref, fast) && sameResult(ref, fastOff);
        differ += !same;
        solvedCount += ref.ok;
        const double ratio = refS / fastS;
        ratios.push_back(ratio);
        ratiosOff.push_back(refS / offS);
        std::printf("%5zu %5d %5d %7d %-7s %-10s %12llu %12.3f %12.4f %12.4f %9.1fx %9.1fx%s\n", ratios.size(), k, b.n,
                    b.passes, b.kind.c_str(), ref.ok ? "solved" : ref.checkMessage.c_str(),
                    static_cast<unsigned long long>(ref.stats.nodes), refS * 1e3, fastS * 1e3, offS * 1e3, ratio,
                    refS / offS, same ? "" : "  ANSWERS DIFFER");
        std::fflush(stdout);
    }
    std::printf("(%zu measured, %d solved, %d past the reference budget)\n\n", ratios.size(), solvedCount, skipped);

    // Candidates of the second set's generator on which a one-way pair's counts must not meet, so
    // its passes come in a forced order; each once took the fast search minutes.
    std::printf("forced-order boards (seed 777), fast only\n");
    for (int k : {495, 966}) {
        Board b = candidate(777, k, 20, 40, 60, 120);
        puzzle::PathCheckResult r;
        const double s = fastSeconds(b, r);
        std::printf("candidate %d: %d pins, %d passes, %s, %llu states, %.4f ms\n", k, b.n, b.passes,
                    r.ok ? "solved" : r.checkMessage.c_str(), static_cast<unsigned long long>(r.stats.nodes), s * 1e3);
    }
    std::printf("\n");

    std::printf("set 2: %d large boards (seed 777; 20-40 pins, 60-120 passes), fast only\n", kLargeBoards);
    double worst = 0, sum = 0;
    int solved = 0, worstPins = 0, worstPasses = 0, measured = 0;
    std::string worstKind;
    for (int k = 0; measured < kLargeBoards; ++k) {
        Board b = candidate(777, k, 20, 40, 60, 120);
        if (b.n < 20 || b.passes < 60 || b.passes > 120) continue;
        ++measured;
        auto t0 = Clock::now();
        auto r = puzzle::mapCheck(b.n, b.table, b.lines, puzzle::SearchKind::Fast);
        const double s = seconds(t0);
        probe.add(r, puzzle::mapCheck(b.n, b.table, b.lines, puzzle::SearchKind::FastEveryFlow));
        solved += r.ok;
        sum += s;
        if (s > worst) {
            worst = s;
            worstPins = b.n;
            worstPasses = b.passes;
            worstKind = b.kind;
        }
    }
    std::printf("%d boards, %d solved; mean %.3f ms; worst %.3f ms (%d pins, %d passes, %s)\n", kLargeBoards, solved,
                sum / kLargeBoards * 1e3, worst * 1e3, worstPins, worstPasses, worstKind.c_str());
    std::printf("mapcheck fast worst time on the second set: %.6f s\n", worst);

    std::printf("\n");

    // The shipped boards.
    const std::vector<Board> shipped = shippedBoards();
    {
        std::vector<double> times;
        double worstShipped = 0;
        int refused = 0, ok = 0, maxPins = 0;
        for (const Board& b : shipped) {
            puzzle::PathCheckResult r;
            times.push_back(medianSeconds([&] { r = puzzle::mapCheck(b.n, b.table, b.lines); }));
            worstShipped = std::max(worstShipped, times.back());
            probe.run(b);
            refused += r.aborted;
            ok += r.ok;
            maxPins = std::max(maxPins, b.n);
        }
        std::printf("shipped boards: %zu (up to %d pins), %d solved, %d too hard; median %.4f ms, worst %.4f ms\n",
                    shipped.size(), maxPins, ok, refused, median(times) * 1e3, worstShipped * 1e3);
    }

    // Side by side with the plain Euler-trail search on two-way boards.
    {
        std::vector<Board> twoWay;
        for (const Board& b : shipped)
            if (allTwoWay(b)) twoWay.push_back(b);
        sideBySide("shipped", twoWay);
        std::mt19937 rng(2026);
        std::vector<Board> random;
        for (int pins : {50, 100, 150, 200})
            for (int k = 0; k < 5; ++k) random.push_back(twoWayBoard(rng, pins, pins * 3));
        sideBySide("random", random);
    }
    std::printf("\n");

    // Boards built around one-way pairs whose counts meet: a forced order of passes, 20 to 64 pins,
    // solvable and not. Each is checked once, as the editor would, with the shortcuts and without.
    // A refused check has spent the whole budget, so its time is what the budget costs.
    struct Family {
        std::vector<double> answered, refusedTimes;
        int refused = 0, solved = 0, worstSeed = -1, worstPins = 0, worstPasses = 0;
        double worst = 0, total = 0;
        void add(int seed, const Board& b, const puzzle::PathCheckResult& r, double s) {
            total += s;
            refused += r.aborted;
            solved += r.ok;
            (r.aborted ? refusedTimes : answered).push_back(s);
            if (!r.aborted && s > worst) {
                worst = s;
                worstSeed = seed;
                worstPins = b.n;
                worstPasses = b.passes;
            }
        }
    };
    // One board checked with the shortcuts and without, each timed on this thread's core.
    auto bothWays = [&probe](int seed, const Board& b, Family& on, Family& off) {
        double s[2] = {0, 0};
        puzzle::PathCheckResult r[2];
        for (int k = 0; k < 2; ++k) {
            const double c0 = threadSeconds();
            r[k] = puzzle::mapCheck(b.n, b.table, b.lines,
                                    k == 0 ? puzzle::SearchKind::Fast : puzzle::SearchKind::FastEveryFlow);
            s[k] = threadSeconds() - c0;
        }
        probe.add(r[0], r[1]);
        on.add(seed, b, r[0], s[0]);
        off.add(seed, b, r[1], s[1]);
    };
    constexpr int kHardBoards = 200;
    Family hardOn, hardOff;
    for (int seed = 0; seed < kHardBoards; ++seed) {
        const hardboards::Board h = hardboards::make(static_cast<uint32_t>(seed), 20, 64, 2, 9);
        Board b;
        b.n = h.n;
        b.table = h.table;
        b.lines = h.lines;
        b.passes = h.passes;
        bothWays(seed, b, hardOn, hardOff);
    }
    const double budgetTime = median(hardOn.refusedTimes);
    std::printf(
        "hard boards (seeds 0-%d; 20-64 pins): %d solved, %d No Root or odd, %d refused as too hard to check "
        "(without the shortcuts: %d refused); worst answered seed %d (%d pins, %d passes)\n",
        kHardBoards - 1, hardOn.solved, kHardBoards - hardOn.solved - hardOn.refused, hardOn.refused, hardOff.refused,
        hardOn.worstSeed, hardOn.worstPins, hardOn.worstPasses);
    std::printf("mapcheck budget: %llu steps take %.2f ms (median of the %zu refused hard boards; time of one core)\n",
                static_cast<unsigned long long>(puzzle::kCheckWorkBudget), budgetTime * 1e3,
                hardOn.refusedTimes.size());
    std::printf(
        "mapcheck worst answered: %.2f ms on %d hard boards (median %.2f ms; time of one core), %s the budget's "
        "%.2f ms\n",
        hardOn.worst * 1e3, kHardBoards, median(hardOn.answered) * 1e3,
        hardOn.refusedTimes.empty()  ? "no refused board to time"
        : hardOn.worst <= budgetTime ? "within"
                                     : "PAST",
        budgetTime * 1e3);

    // The editor family at its largest, once each as the editor would check it.
    constexpr int kEditorBoards = 160;
    Family editorOn, editorOff;
    int editorMinPins = 1000, editorMaxPins = 0;
    for (int seed = 0; seed < kEditorBoards; ++seed) {
        const Board b = editorBoard(static_cast<uint32_t>(seed));
        editorMinPins = std::min(editorMinPins, b.n);
        editorMaxPins = std::max(editorMaxPins, b.n);
        bothWays(seed, b, editorOn, editorOff);
    }
    std::printf(
        "oversized editor boards (%d, %d-%d pins on 40-unit steps): %d refused as too hard to check, %d solved, "
        "%.0f ms in all; without the shortcuts %d refused, %.0f ms (time of one core)\n",
        kEditorBoards, editorMinPins, editorMaxPins, editorOn.refused, editorOn.solved, editorOn.total * 1e3,
        editorOff.refused, editorOff.total * 1e3);
    std::printf(
        "mapcheck shortcuts probe: %d boards finished both ways, %s; flows run %llu with the shortcuts, %llu "
        "without\n",
        probe.compared, probe.differ == 0 ? "results and states searched identical" : "RESULTS OR STATES DIFFER",
        static_cast<unsigned long long>(probe.flowsOn), static_cast<unsigned long long>(probe.flowsOff));
    if (probe.differ != 0) return 1;

    if (!withReference) return 0;
    if (ratios.empty()) {
        std::printf("mapcheck speedup over reference: no boards measured\n");
        return 1;
    }
    const double withShortcuts = median(ratios), without = median(ratiosOff);
    std::printf("mapcheck speedup over reference: %.1fx on %zu boards with the shortcuts, %.1fx without (%.2fx), %s\n",
                withShortcuts, ratios.size(), without, without > 0 ? withShortcuts / without : 0.0,
                differ == 0 ? "answers identical" : "ANSWERS DIFFER");
    return differ == 0 ? 0 : 1;
}
