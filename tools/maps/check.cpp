// bw-maps check: one line per failing file, exit 0 only when all pass.
#include <cstdio>

#include "commands.h"
#include "game/puzzle/level_check.h"
#include "game/puzzle/level_geometry.h"
#include "game/puzzle/line_table.h"

namespace maps {

// Validates each named map file and prints one stdout line for every file with problems, the
// problems joined by "; ". A file is read, parsed and checked in turn, and the optional geometry
// pass runs only on one that parsed. A failing file does not stop the ones after it. The result is
// 2 when no file is named, 1 when at least one failed and 0 otherwise.
int checkCommand(const std::vector<std::string>& args) {
    bool geometry = false;
    std::vector<std::string> files;
    for (const auto& a : args) {
        if (a == "--geometry")
            geometry = true;
        else
            files.push_back(a);
    }
    if (files.empty()) {
        std::fputs("usage: bw-maps check [--geometry] FILE...\n", stderr);
        return 2;
    }
    int failed = 0;
    for (const auto& file : files) {
        std::string text, error;
        std::vector<std::string> problems;
        if (!readMapFile(file, text, error)) {
            problems.push_back(error);
        } else {
            const puzzle::MapReadResult read = puzzle::readMap(text);
            problems = puzzle::checkMapData(read);
            if (geometry && read.parsed) {
                // Icons are placed from the file's triples, as the reader places them.
                std::vector<puzzle::LineRecord> lines = puzzle::linesFromTable(read.data.map);
                puzzle::applyLineDirPos(lines, read.data.map, read.data.lineDirPos);
                for (auto& p : puzzle::checkGeometry(read.data.pinPoints, lines)) problems.push_back(std::move(p));
            }
        }
        if (problems.empty()) continue;
        ++failed;
        std::string line = file + ": ";
        // The separator goes before every entry but the first, so problems a and b print as "file:
        // a; b".
        for (size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
        std::printf("%s\n", line.c_str());
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace maps
