// Lines from a pin-pair table and the table of an edited board.
#include "game/puzzle/line_table.h"

namespace puzzle {

std::vector<LineRecord> linesFromTable(const PinPairTable& table) {
    std::vector<LineRecord> lines;
    const int n = table.size();
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            if (a == b || table.at(a, b) == 0) continue;
            LineRecord l;
            l.startPin = a;
            l.endPin = b;
            l.demandedPasses = table.at(a, b);
            if (table.at(a, b) == table.at(b, a)) {
                if (a <= b) continue;
                l.twoWay = true;
            }
            lines.push_back(l);
        }
    }
    return lines;
}

EditedTable tableFromLines(int32_t pinCount, const std::vector<LineRecord>& lines) {
    EditedTable out;
    out.table = PinPairTable(pinCount);
    for (const auto& l : lines) {
        out.allLineNumber += l.demandedPasses;
        if (out.table.contains(l.startPin, l.endPin)) {
            if (l.twoWay) out.table.at(l.endPin, l.startPin) = l.demandedPasses;
            out.table.at(l.startPin, l.endPin) = l.demandedPasses;
        }
        if (hasDirPos(l)) {
            ++out.dirPosCount;
            out.dirPosList.insert(out.dirPosList.end(), {l.startPin, l.endPin, l.lineDirPos});
        }
    }
    return out;
}

int applyLineDirPos(std::vector<LineRecord>& lines, const PinPairTable& table,
                    const std::vector<std::array<int32_t, 3>>& triples) {
    for (size_t k = 0; k < triples.size(); ++k) {
        int32_t i = findLineIndex(lines, &table, triples[k][0], triples[k][1]);
        if (i == kNone) return static_cast<int>(k);
        lines[static_cast<size_t>(i)].lineDirPos = triples[k][2];
    }
    return -1;
}

}  // namespace puzzle
