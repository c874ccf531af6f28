// bw-maps generate: writes the map files of a range of stages from a seed.
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "game/puzzle/level_gen.h"
#include "game/puzzle/line_table.h"
#include "game/puzzle/map_format.h"

namespace maps {

namespace {

// Generates the maps of a stage range from a seed and writes them below ROOT/data. The arguments
// are parsed and the folder is checked before any stage is generated. Each stage is then generated
// whole, its rounds are written in order from 1, and higher-numbered files left on disk are
// removed. A failure ends the run at that stage and leaves the stages already written in place.
// Progress and errors go to stderr, so stdout carries only the report lines.
bool parseRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    char* end = nullptr;
    errno = 0;
    const long a = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str()) return false;
    long b = a;
    if (dash != std::string::npos) {
        // The first number must end exactly at the dash, which refuses "3x-5". It also refuses
        // "-5", where the dash is at index 0 but strtol has read past it.
        if (end != text.c_str() + dash) return false;
        const char* rest = text.c_str() + dash + 1;
        b = std::strtol(rest, &end, 10);
        if (errno != 0 || end == rest) return false;
    }
    // The limits are tested on the long values, before the casts to int. A lone "7" gives 7 to 7,
    // while "5-3" is refused; the outputs stay untouched on failure.
    if (*end != '\0' || a < 1 || b < a || b > puzzle::kStageCount) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// Base 0 lets strtoull take decimal, hex and octal, so "0x10" is 16 and "010" is 8. A leading
// minus is refused first because strtoull would wrap it to a large unsigned value. The seed is set
// only on success.
bool parseSeed(const std::string& text, uint64_t& seed) {
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0') return false;
    seed = v;
    return true;
}

// Writes through a temporary file so an interrupted run never leaves half a map.
bool writeFile(const std::string& path, const std::string& text, std::string& error) {
    // The temporary file sits beside its target because rename cannot move a file across file
    // systems.
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = tmp + ": " + std::strerror(errno);
        return false;
    }
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The close is checked as well, since buffered bytes may reach the disk only then. It is a
    // statement of its own so that the file is closed even after a short write.
    const bool closed = std::fclose(f) == 0;
    // The rename runs only when both the write and the close succeeded, so the old file stays in
    // place until a full new one can replace it.
    if (!wrote || !closed || std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Shows progress on stderr in one of two forms, chosen once at construction: a bar redrawn in
// place on a terminal, or plain lines for a log when stderr is redirected.
class Progress {
public:
    Progress(int total, bool quiet) : total(total), quiet(quiet), bar(isatty(STDERR_FILENO) != 0) {}

    void step(int done, int stage) {
        if (quiet) return;
        if (bar) {
            const int width = 40;
            const int filled = total ? done * width / total : width;
            // The precision takes the first `filled` marks of the 40 and the width pads the rest
            // with spaces. At 250 of 1000 stages that is 10 marks and 30 spaces, and the carriage
            // return lets the next call overwrite them.
            std::fprintf(stderr, "\r[%.*s%*s] %d/%d stage %d", filled, "########################################",
                         width - filled, "", done, total, stage);
            if (done == total) std::fputc('\n', stderr);
            std::fflush(stderr);
        } else {
            // A line is printed only when the tenth changes or the run ends. With 1000 stages that
            // is every 100th; with 3 stages the tenths are 3, 6 and 10, so each stage prints.
            const int tenth = total ? done * 10 / total : 10;
            if (tenth != lastTenth || done == total) {
                std::fprintf(stderr, "generated %d of %d stages (stage %d)\n", done, total, stage);
                lastTenth = tenth;
            }
        }
    }

private:
    int total;
    bool quiet;
    bool bar;
    int lastTenth = 0;
};

const char* kGenerateUsage =
    "usage: bw-maps generate --seed N [--stages A-B] [--out ROOT] [--report] [--quiet]\n"
    "  writes ROOT/data/map_stageS.json and ROOT/data/map_stageS_R.json for stages A..B (default 1-1000,\n"
    "  ROOT default \"resources\"), removing later rounds left from an older run; --report prints one\n"
    "  line per round: stage, round, pins, passes, lines, stuck share\n";

}  // namespace

int generateCommand(const std::vector<std::string>& args) {
    uint64_t seed = 0;
    bool haveSeed = false, report = false, quiet = false;
    int first = 1, last = puzzle::kStageCount;
    std::string root = "resources";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last matches none of its branches and ends in
        // the usage text.
        const bool hasValue = i + 1 < args.size();
        if (a == "--seed" && hasValue) {
            if (!parseSeed(args[++i], seed)) {
                std::fprintf(stderr, "bw-maps generate: bad seed \"%s\"\n", args[i].c_str());
                return 2;
            }
            haveSeed = true;
        } else if (a == "--stages" && hasValue) {
            if (!parseRange(args[++i], first, last)) {
                std::fprintf(stderr, "bw-maps generate: bad stage range \"%s\" (1..%d)\n", args[i].c_str(),
                             puzzle::kStageCount);
                return 2;
            }
        } else if (a == "--out" && hasValue) {
            root = args[++i];
        } else if (a == "--report") {
            report = true;
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            std::fputs(kGenerateUsage, stderr);
            return 2;
        }
    }
    if (!haveSeed) {
        std::fputs(kGenerateUsage, stderr);
        return 2;
    }
    if (!root.empty() && root.back() != '/') root += '/';
    // The data folder must already exist; it is not created here. An empty root is left without a
    // slash, so it means "data" in the current directory.
    if (!fileExists(root + "data")) {
        std::fprintf(stderr, "bw-maps generate: %sdata: no such folder\n", root.c_str());
        return 2;
    }

    Progress progress(last - first + 1, quiet);
    int files = 0;
    for (int stage = first; stage <= last; ++stage) {
        const puzzle::StageResult r = puzzle::generateStage(seed, stage);
        if (!r.ok) {
            std::fprintf(stderr, "\nbw-maps generate: stage %d: %s\n", stage, r.error.c_str());
            return 1;
        }
        int32_t round = 1;
        for (const auto& g : r.rounds) {
            std::string error;
            if (!writeFile(root + puzzle::mapFileName(stage, round), puzzle::writeMap(g.data), error)) {
                std::fprintf(stderr, "\nbw-maps generate: %s\n", error.c_str());
                return 1;
            }
            if (report)
                std::printf("%d\t%d\t%d\t%d\t%zu\t%.3f\n", stage, round, g.data.pinNumber, g.data.lineNumber,
                            puzzle::linesFromTable(g.data.map).size(), g.stuck);
            ++files;
            ++round;
        }
        // `round` is now one past the last round written. If the stage has 2 rounds and files for
        // 3 and 4 remain, both are removed and the loop ends at 5. The first number without a file
        // stops the search, so files beyond a gap stay.
        for (;; ++round) {
            const std::string stale = root + puzzle::mapFileName(stage, round);
            if (!fileExists(stale)) break;
            std::remove(stale.c_str());
        }
        progress.step(stage - first + 1, stage);
    }
    if (!quiet)
        std::fprintf(stderr, "wrote %d map files for stages %d to %d (seed %" PRIu64 ")\n", files, first, last, seed);
    return 0;
}

}  // namespace maps
