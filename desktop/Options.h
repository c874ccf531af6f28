// Command-line flags of the desktop program and the headless runner.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::vector<std::string> resources;
    std::string writable;
    std::string lang;
    std::optional<double> now;
    std::string platform = "sandbox";
    std::string logFile;
    std::string platformLog;
    std::string inputScript;
    int frames = -1;
    std::string screenshot;
    std::string start;  // "", "stage:N", "challenge:N", "editor"
    bool help = false;
    bool version = false;
};

// Parses argv (environment defaults included); on error returns false and sets `error`.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usageText();
