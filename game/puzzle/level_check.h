// The level tool's check of one map file: format and sizes, and the stored answer replayed as a
// stroke under the play rules.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/map_format.h"

namespace puzzle {

// Problems of a map file's text, in the order found; empty when the file passes.
std::vector<std::string> checkMapText(std::string_view text);

// The same checks on a file already read (sizes as found in the file are in `data`).
std::vector<std::string> checkMapData(const MapReadResult& read);

// Replays `answer` from `startPin` over the board's lines with the stroke's lookup; returns the
// first problem ("" when every step passes a line that still needed a pass and every line ends
// complete).
std::string replayAnswer(const MapData& data, const std::vector<LineRecord>& lines);

}  // namespace puzzle
