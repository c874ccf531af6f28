// The map file format: names, a reader that holds up against any input, and the compact writer.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/board.h"

namespace puzzle {

// Limits beyond any real board; a file past one of them is treated as unparsable.
constexpr size_t kMaxMapFileBytes = 4u << 20;
constexpr int32_t kMaxPins = 256;
constexpr int32_t kMaxPassesPerEntry = 3;
constexpr int32_t kMaxDirPos = 10;

// "data/map_stage12.json" for round 1, "data/map_stage12_3.json" for round 3.
std::string mapFileName(int32_t stage, int32_t round);
// The stage and round of a name mapFileName gives; false for any other name.
bool parseMapFileName(const std::string& name, int32_t& stage, int32_t& round);
// Where a board that failed the path check is saved instead: "data/ERROR_map_stage5_2.json".
std::string errorMapFileName(int32_t stage, int32_t round);

// The numbers of one map file.
struct MapData {
    int32_t stageNumber = 0;
    int32_t pinNumber = 0;
    int32_t lineNumber = 0;
    int32_t startPin = 0;
    std::vector<Point> pinPoints;  // pinNumber points; coordinates the file lacks read as 0
    PinPairTable map;              // pinNumber x pinNumber; entries the file lacks and the diagonal read as 0
    std::vector<int32_t> answer;   // lineNumber entries; entries the file lacks read as -999
    bool hasLineDirPos = false;
    std::vector<std::array<int32_t, 3>> lineDirPos;  // complete triples only

    // Array lengths as found in the file (the level tool reports mismatches).
    size_t pinPointsLength = 0;
    size_t mapLength = 0;
    size_t answerLength = 0;
    size_t lineDirPosLength = 0;
};

struct MapReadResult {
    bool parsed = false;           // false: unparsable, `data` is empty
    bool mapSizeMismatch = false;  // "map" does not hold pinNumber^2 entries (reading went on)
    std::string error;             // why it did not parse, for the level tool
    MapData data;
};

// Reads a map file's text. Every number must be an integer that fits 32 bits (signed, or
// unsigned as the writer writes negatives); missing keys read as 0 or as empty arrays.
MapReadResult readMap(std::string_view text);

// Compact JSON with the keys in file order and every number written as unsigned 32-bit.
// Pin coordinates are truncated toward zero; "map" is the table row by row.
std::string writeMap(const MapData& data);

}  // namespace puzzle
