// bw-maps: works on map files without a window (check, solve, generate, render).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "commands.h"
#include "game/puzzle/map_format.h"

namespace {

// Entry point of the tool, together with the file loader that its commands share. The first
// argument selects a command, which gets the remaining arguments and whose return value becomes
// the exit status. Requested help goes to stdout with status 0, while a missing or unknown command
// prints this same text to stderr and returns 2.
const char* kUsage =
    "usage: bw-maps COMMAND ARGS...\n"
    "\n"
    "  check [--geometry] FILE...\n"
    "                  checks format and sizes, and that the stored answer replays from \"startPin\"\n"
    "                  as a legal stroke completing every line; with --geometry also that the board\n"
    "                  can be played by touch (centred, spacing, line clearance and angles, icons);\n"
    "                  one line per failing file; exit 0 only when every file passes, 1 when one\n"
    "                  fails, 2 on bad usage\n"
    "  solve FILE      runs the path check on the file's board and prints one JSON object\n"
    "                  {\"ok\":..,\"startPin\":..,\"endPin\":..,\"answer\":[..],\"checkMessage\":\"..\"};\n"
    "                  exit 0 when solved, 1 when the board has no stroke, 2 when the file cannot be read\n"
    "  generate --seed N [--stages A-B] [--out ROOT] [--report] [--quiet]\n"
    "                  writes the map files of stages A..B (default 1-1000) under ROOT/data\n"
    "  render FILE --png OUT [--answer]\n"
    "  render --sheet A-B --png OUT [--round R] [--root DIR]\n"
    "                  draws a board, or a sheet of small boards, to a PNG\n"
    "  --help          this text\n"
    "  --version       the tool's version\n";

}  // namespace

namespace maps {

// Reads in blocks and tests the size after each one, so an oversized file is given up at most one
// block past the limit. An empty file counts as success. After a failure partway through, `text`
// may still hold what was read so far.
bool readMapFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    text.clear();
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        // The last block is usually short and puts the stream in a failed state, but gcount still
        // tells how many bytes arrived. They must be appended before the loop condition sees that
        // state.
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > puzzle::kMaxMapFileBytes) {
            error = "larger than " + std::to_string(puzzle::kMaxMapFileBytes) + " bytes";
            return false;
        }
    }
    // Reaching the end sets the eof and fail bits in normal use, so only bad() tells a real read
    // error apart.
    if (in.bad()) {
        error = "read error";
        return false;
    }
    return true;
}

}  // namespace maps

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string cmd = args.front();
    // The name is taken off so that a command sees only its own arguments.
    args.erase(args.begin());
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (cmd == "--version") {
        std::printf("bw-maps %s\n", BW_MAPS_VERSION);
        return 0;
    }
    if (cmd == "check") return maps::checkCommand(args);
    if (cmd == "solve") return maps::solveCommand(args);
    if (cmd == "generate") return maps::generateCommand(args);
    if (cmd == "render") return maps::renderCommand(args);
    std::fprintf(stderr, "bw-maps: unknown command \"%s\"\n%s", cmd.c_str(), kUsage);
    return 2;
}
