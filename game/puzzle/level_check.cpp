// Checks of a map file for the level tool.
#include "game/puzzle/level_check.h"

#include "game/puzzle/line_table.h"

namespace puzzle {

namespace {

std::string count(size_t found, long long expected, const char* key, const char* what) {
    return std::string("\"") + key + "\" has " + std::to_string(found) + " " + what + ", expected " +
           std::to_string(expected);
}

}  // namespace

std::vector<std::string> checkMapText(std::string_view text) { return checkMapData(readMap(text)); }

std::vector<std::string> checkMapData(const MapReadResult& read) {
    std::vector<std::string> problems;
    if (!read.parsed) {
        problems.push_back("unparsable: " + read.error);
        return problems;
    }
    const MapData& d = read.data;
    const long long n = d.pinNumber;
    if (d.pinPointsLength != static_cast<size_t>(2 * n))
        problems.push_back(count(d.pinPointsLength, 2 * n, "pinPoints", "numbers"));
    if (read.mapSizeMismatch) problems.push_back(count(d.mapLength, n * n, "map", "entries"));
    if (d.answerLength != static_cast<size_t>(d.lineNumber))
        problems.push_back(count(d.answerLength, d.lineNumber, "answer", "entries"));
    if (d.lineDirPosLength % 3 != 0) problems.push_back("\"lineDirPos\" ends with an incomplete triple");

    std::vector<LineRecord> lines = linesFromTable(d.map);
    if (lines.empty()) problems.push_back("the board has no line");
    long long passes = 0;
    for (const auto& l : lines) passes += l.demandedPasses;
    if (passes != d.lineNumber)
        problems.push_back("\"lineNumber\" is " + std::to_string(d.lineNumber) + " but the lines demand " +
                           std::to_string(passes) + " passes");
    int bad = applyLineDirPos(lines, d.map, d.lineDirPos);
    if (bad >= 0) {
        const auto& t = d.lineDirPos[static_cast<size_t>(bad)];
        problems.push_back("\"lineDirPos\" names no line from pin " + std::to_string(t[0]) + " to pin " +
                           std::to_string(t[1]));
    }
    if (!lines.empty()) {
        std::string replay = replayAnswer(d, lines);
        if (!replay.empty()) problems.push_back(replay);
    }
    return problems;
}

std::string replayAnswer(const MapData& d, const std::vector<LineRecord>& lines) {
    const int32_t n = d.pinNumber;
    if (d.startPin < 0 || d.startPin >= n) return "\"startPin\" " + std::to_string(d.startPin) + " names no pin";
    std::vector<int32_t> passes(lines.size(), 0);
    int32_t head = d.startPin;
    for (size_t k = 0; k < d.answer.size(); ++k) {
        const int32_t to = d.answer[k];
        const std::string step = "answer step " + std::to_string(k + 1) + " (pin " + std::to_string(head) + " to " +
                                 (to == kNone ? std::string("none") : std::to_string(to)) + ")";
        const int32_t i = findPlayableLineIndex(lines, &d.map, n, head, to);
        if (i == kNone) return step + " follows no line that may be passed that way";
        if (passes[static_cast<size_t>(i)] >= lines[static_cast<size_t>(i)].demandedPasses)
            return step + " passes a line that needs no more passes";
        ++passes[static_cast<size_t>(i)];
        head = to;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (passes[i] < lines[i].demandedPasses)
            return "the answer leaves the line from pin " + std::to_string(lines[i].startPin) + " to pin " +
                   std::to_string(lines[i].endPin) + " with " + std::to_string(passes[i]) + " of " +
                   std::to_string(lines[i].demandedPasses) + " passes";
    }
    return "";
}

}  // namespace puzzle
