// Lines from a pin-pair table and back, and the two line lookups (board building and play).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/puzzle/board.h"

namespace puzzle {

// The lines of a table in visiting order: rows a = 0.., columns b = 0.., diagonal and zeros skipped;
// an equal pair gives one two-way line from the higher pin, an unequal entry a one-way line a -> b.
std::vector<LineRecord> linesFromTable(const PinPairTable& table);

// First line from a to b; failing that, when the table holds the pair as two-way, first line from b
// to a; else -999. Works on any sequence of records with startPin and endPin.
template <class Lines>
int32_t findLineIndex(const Lines& lines, const PinPairTable* table, int32_t a, int32_t b) {
    if (a == kNone) return kNone;
    int32_t i = 0;
    for (const auto& l : lines) {
        if (l.startPin == a && l.endPin == b) return i;
        ++i;
    }
    if (!table || table->get(a, b) != table->get(b, a)) return kNone;
    i = 0;
    for (const auto& l : lines) {
        if (l.startPin == b && l.endPin == a) return i;
        ++i;
    }
    return kNone;
}

// The stroke's lookup: like findLineIndex, but pins outside 0..pinCount-1 find nothing and
// without a table only the forward line is found.
template <class Lines>
int32_t findPlayableLineIndex(const Lines& lines, const PinPairTable* table, int32_t pinCount, int32_t from,
                              int32_t to) {
    if (from == kNone) return kNone;
    if (from < 0 || to < 0 || from >= pinCount || to >= pinCount) return kNone;
    int32_t i = 0;
    for (const auto& l : lines) {
        if (l.startPin == from && l.endPin == to) return i;
        ++i;
    }
    if (!table || table->get(from, to) != table->get(to, from)) return kNone;
    i = 0;
    for (const auto& l : lines) {
        if (l.startPin == to && l.endPin == from) return i;
        ++i;
    }
    return kNone;
}

// The table, total passes and "lineDirPos" triples of an edited board.
struct EditedTable {
    PinPairTable table;
    int32_t allLineNumber = 0;
    int32_t dirPosCount = 0;
    std::vector<int32_t> dirPosList;  // 3 x dirPosCount: start pin, end pin, icon position
};

// Builds the table from lines in order (a later line on the same pair overwrites); lines naming
// pins outside 0..pinCount-1 still count their passes but write no entry.
EditedTable tableFromLines(int32_t pinCount, const std::vector<LineRecord>& lines);

// Sets lineDirPos of the line each (start, end, position) triple names, in order. Returns the index
// of the first triple naming no line (the rest are left alone), or -1 when all were applied.
int applyLineDirPos(std::vector<LineRecord>& lines, const PinPairTable& table,
                    const std::vector<std::array<int32_t, 3>>& triples);

}  // namespace puzzle
