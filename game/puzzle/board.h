// Plain board data shared by the reader, the writer, the path check and the level tool.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace puzzle {

// "None" for pins, lines and unset numbers.
constexpr int32_t kNone = -999;

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// The pin-pair count table: entry (a, b) is the number of passes demanded from pin a to pin b.
class PinPairTable {
public:
    PinPairTable() = default;
    // n rows of n zeros (negative n gives an empty table).
    explicit PinPairTable(int n) : dim(n > 0 ? n : 0), cells(static_cast<size_t>(dim) * dim, 0) {}

    int size() const { return dim; }
    bool contains(int a, int b) const { return a >= 0 && b >= 0 && a < dim && b < dim; }
    int32_t& at(int a, int b) { return cells[static_cast<size_t>(a) * dim + b]; }
    int32_t at(int a, int b) const { return cells[static_cast<size_t>(a) * dim + b]; }
    // 0 outside the table, so callers holding outside pin numbers read "no line".
    int32_t get(int a, int b) const { return contains(a, b) ? at(a, b) : 0; }
    const std::vector<int32_t>& raw() const { return cells; }
    bool operator==(const PinPairTable& o) const { return dim == o.dim && cells == o.cells; }

private:
    int dim = 0;
    std::vector<int32_t> cells;
};

// What the board algorithms need of a line; the drawable `Line` carries the same fields.
struct LineRecord {
    int32_t startPin = kNone;
    int32_t endPin = kNone;
    int32_t demandedPasses = 0;
    bool twoWay = false;
    int32_t lineDirPos = 5;
};

// 1..3 two-way with 1..3 passes, 4..6 one-way with 1..3 passes, -999 for any other pass count.
int32_t lineType(int32_t demandedPasses, bool twoWay);

// Whether a line shows a pass-count icon or an arrow, so it gets a "lineDirPos" triple.
inline bool hasDirPos(const LineRecord& l) { return !l.twoWay || l.demandedPasses >= 2; }

}  // namespace puzzle
