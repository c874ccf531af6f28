// bw-maps solve: the path check on a file's board, printed as one JSON object.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "commands.h"
#include "game/puzzle/line_table.h"
#include "game/puzzle/map_format.h"
#include "game/puzzle/path_check.h"

namespace maps {

// Reads one map file, runs the path check on its board and prints the outcome to standard output
// as a single JSON line, while usage and read errors go to standard error. The exit status
// separates the cases: 0 when the check holds, 1 when it fails with the JSON still printed, and 2
// when there was no board to check.
int solveCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fputs("usage: bw-maps solve FILE\n", stderr);
        return 2;
    }
    std::string text, error;
    if (!readMapFile(args[0], text, error)) {
        std::fprintf(stderr, "bw-maps: %s: %s\n", args[0].c_str(), error.c_str());
        return 2;
    }
    puzzle::MapReadResult read = puzzle::readMap(text);
    if (!read.parsed) {
        std::fprintf(stderr, "bw-maps: %s: unparsable: %s\n", args[0].c_str(), read.error.c_str());
        return 2;
    }
    const puzzle::MapData& d = read.data;
    puzzle::PathCheckResult r = puzzle::mapCheck(d.pinNumber, d.map, puzzle::linesFromTable(d.map));

    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("ok");
    w.Bool(r.ok);
    w.Key("startPin");
    w.Int(r.startPin);
    w.Key("endPin");
    w.Int(r.endPin);
    w.Key("answer");
    w.StartArray();
    // The array is opened and closed either way, so a failed check prints "answer":[] whatever
    // r.answer holds.
    if (r.ok)
        for (int32_t p : r.answer) w.Int(p);
    w.EndArray();
    w.Key("checkMessage");
    w.String(r.checkMessage.c_str(), static_cast<rapidjson::SizeType>(r.checkMessage.size()));
    w.EndObject();
    std::printf("%s\n", buf.GetString());
    return r.ok ? 0 : 1;
}

}  // namespace maps
