// Fuzz target: the map reader, the table-to-lines step and the path check on whatever a file holds.
// On the small boards it reads, the fast check must agree with the reference check in every result.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/puzzle/line_table.h"
#include "game/puzzle/map_format.h"
#include "game/puzzle/path_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    puzzle::MapReadResult read = puzzle::readMap(text);
    if (!read.parsed) return 0;
    // What was read must survive the writer and read back the same.
    std::string again = puzzle::writeMap(read.data);
    puzzle::MapReadResult back = puzzle::readMap(again);
    if (!back.parsed || puzzle::writeMap(back.data) != again) __builtin_trap();
    // Small boards only: the reference search is exponential by nature.
    if (read.data.pinNumber <= 8) {
        auto lines = puzzle::linesFromTable(read.data.map);
        int64_t passes = 0;
        for (auto& l : lines) passes += l.demandedPasses;
        if (passes <= 16) {
            const puzzle::SearchBudget none{0, 0};
            auto ref = puzzle::mapCheck(read.data.pinNumber, read.data.map, lines, puzzle::SearchKind::Reference, none);
            auto fast = puzzle::mapCheck(read.data.pinNumber, read.data.map, lines, puzzle::SearchKind::Fast, none);
            if (ref.ok != fast.ok || ref.startPin != fast.startPin || ref.endPin != fast.endPin ||
                ref.lineNumber != fast.lineNumber || ref.answer != fast.answer || ref.checkMessage != fast.checkMessage)
                __builtin_trap();
        }
    }
    return 0;
}
