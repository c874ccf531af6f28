// The two soak runs: every stage through the menu, and seeded random input.
#pragma once
#include <cstdint>
#include <string>

namespace soak {

struct StagesConfig {
    int from = 1;
    int to = 1000;
    // Every this many stages the player goes back to the menu and picks the next stage from the list.
    int menuEvery = 10;
    // The virtual wall clock at start: late in a day, so the run crosses midnight.
    double now = 1767225540.0;  // 2025-12-31 23:59 UTC
    std::string workDir;        // "" = a fresh temporary folder, removed after a clean run
    std::string logFile;        // every log line of the game
    std::string resources;      // an extra resource root searched first ("" = the built-in tree only)
};
int runStages(const StagesConfig& config);

struct MonkeyConfig {
    uint64_t seed = 1;
    double minutes = 1.0;
    long steps = -1;      // with --replay: run exactly these steps (the failing one last)
    bool replay = false;  // in this process, each step printed, no watchdog
    std::string workDir;  // "" = a fresh temporary folder
    std::string logFile;
    std::string resources;
    double now = 1767225000.0;
};
int runMonkey(const MonkeyConfig& config);

// A fresh folder under the temporary directory ("" when none could be made); ends with '/'.
std::string makeTempFolder(const std::string& prefix);

}  // namespace soak
