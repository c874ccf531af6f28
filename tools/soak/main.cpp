// bw-soak: the whole game played through in one process, and a monkey that hammers it with input.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/soak/Soak.h"

namespace {

const char* kUsage =
    "usage: bw-soak stages [FROM TO] [--menu-every N] [--work DIR] [--log FILE] [--resources DIR]\n"
    "       bw-soak monkey --seed S (--minutes M | --replay --steps N) [--work DIR] [--log FILE]\n"
    "                      [--resources DIR]\n"
    "  stages   plays stages FROM to TO (default 1 to 1000) from the main menu by touch\n"
    "  monkey   seeded random input on every screen; a failure names the seed and the step\n";

// The whole text must be a number: "12" passes, "12x" and the empty text don't. Null is refused,
// which covers a flag at the end of the line. A minus sign is accepted, so callers check the range
// themselves.
bool wholeNumber(const char* s, long long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return *end == '\0';
}

// Returns the exit status 2, so `main` can return the call directly. An empty reason prints the
// usage alone.
int usage(const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "bw-soak: %s\n", why.c_str());
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

}  // namespace

namespace soak {
std::string makeTempFolder(const std::string& prefix) {
    // `mkdtemp` replaces the six X's with characters that make the name unique and creates the
    // folder.
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // `mkdtemp` writes into its argument and needs a terminating zero, hence the modifiable copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    return made ? std::string(made) + "/" : std::string();
}
}  // namespace soak

// Collects all arguments first and checks them per command afterwards, so flags and plain numbers
// may come in any order after the command. Wrong arguments end with status 2; otherwise the chosen
// run's result is the exit status.
int main(int argc, char** argv) {
    // Local time is the same everywhere, so the daily gift comes at the same step of every run.
    setenv("TZ", "UTC", 1);
    // `localtime_r` need not read TZ by itself, so the new zone is applied here before any run
    // starts.
    tzset();
    if (argc < 2) return usage("");
    std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::printf("%s", kUsage);
        return 0;
    }
    std::vector<long long> numbers;
    std::string work, log, resources;
    // -1 means the flag was not given; it can't be confused with a value because negative numbers
    // are refused below.
    long long seed = -1, steps = -1, menuEvery = 10;
    double minutes = -1;
    bool replay = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` onto the value, so the loop doesn't read it again as an argument. Returns null
        // when the flag is the last argument.
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)flag;
            return argv[++i];
        };
        long long n;
        if (a == "--work" || a == "--log" || a == "--resources") {
            const char* v = value(a.c_str());
            if (!v) return usage(a + " needs a value");
            (a == "--work" ? work : a == "--log" ? log : resources) = v;
        } else if (a == "--seed" || a == "--steps" || a == "--menu-every") {
            const char* v = value(a.c_str());
            if (!wholeNumber(v, n) || n < 0) return usage(a + " takes a whole number");
            (a == "--seed" ? seed : a == "--steps" ? steps : menuEvery) = n;
        } else if (a == "--minutes") {
            const char* v = value(a.c_str());
            char* end = nullptr;
            minutes = v ? std::strtod(v, &end) : -1;
            // Text after the number is refused, as in "5m". An empty value converts to 0 and fails
            // the test for a positive number.
            if (!v || *end != '\0' || minutes <= 0) return usage("--minutes takes a positive number");
        } else if (a == "--replay") {
            replay = true;
        } else if (wholeNumber(a.c_str(), n)) {
            numbers.push_back(n);
        } else {
            return usage("unknown argument " + a);
        }
    }
    if (command == "stages") {
        soak::StagesConfig c;
        // Plain numbers are taken by position, FROM and then TO. A single number or more than two
        // is refused, and none keeps the defaults.
        if (numbers.size() == 2) {
            c.from = static_cast<int>(numbers[0]);
            c.to = static_cast<int>(numbers[1]);
        } else if (!numbers.empty()) {
            return usage("stages takes FROM and TO, or neither");
        }
        if (c.from < 1 || c.to > 1000 || c.from > c.to) return usage("stages run within 1 to 1000, FROM <= TO");
        c.menuEvery = static_cast<int>(menuEvery);
        c.workDir = work;
        c.logFile = log;
        c.resources = resources;
        return soak::runStages(c);
    }
    if (command == "monkey") {
        if (seed < 0) return usage("monkey needs --seed");
        if (!numbers.empty()) return usage("monkey takes no plain numbers");
        soak::MonkeyConfig c;
        c.seed = static_cast<uint64_t>(seed);
        c.replay = replay;
        c.steps = steps;
        if (replay && steps < 0) return usage("--replay needs --steps N (the failing step + 1)");
        if (!replay && minutes <= 0 && steps < 0) return usage("monkey needs --minutes or --steps");
        // When only --steps is given, `minutes` is still -1; the huge value takes its place so
        // that the time doesn't end the run first.
        c.minutes = minutes > 0 ? minutes : 1e9;
        c.workDir = work;
        c.logFile = log;
        c.resources = resources;
        return soak::runMonkey(c);
    }
    return usage("unknown command " + command);
}
