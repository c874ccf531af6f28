// Command-line flags of the desktop program and the headless runner.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::vector<std::string> resources;  // in search order; the first is the write root
    bool resourcesFromFlags = false;     // set once --resources replaced the environment's root
    std::string writable;                // "" = eng::defaultWritablePath()
    std::string lang;
    std::optional<double> now;
    std::string platform = "sandbox";
    std::string logFile;   // "" = brindlewick.log in the writable folder (a window) or none
    bool verbose = false;  // a window's log also on stderr
    std::string platformLog;
    std::string inputScript;
    int frames = -1;
    std::string screenshot;
    std::string start;          // "", "stage:N", "challenge:N", "editor"
    std::string contentServer;  // https://host[:port]; "" = nothing is fetched
    std::string policyServer;   // https://host[:port] of the policy pages
    std::string caFile;         // an extra certificate authority to trust (PEM)
    bool help = false;
    bool version = false;
};

// Parses argv (environment defaults included); on error returns false and sets `error`.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// The --help text, made from the same table the parser reads.
std::string usageText();
// Every long flag the parser knows, in --help order.
std::vector<std::string> flagNames();
