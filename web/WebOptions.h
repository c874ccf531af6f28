// The flags a page can give the game, taken from its query string (?lang=ja&start=editor).
#pragma once
#include <optional>
#include <string>
#include <vector>

struct WebOptions {
    std::string lang;                  // "" = from the browser's languages
    std::string start;                 // "", "stage:N", "challenge:N", "editor"
    std::optional<double> now;         // the wall clock at start, seconds since 1970
    std::string platform = "sandbox";  // sandbox | quiet | none
    std::string contentServer;         // https://host[:port]; "" = nothing is fetched
    std::string policyServer;
    std::string renderer = "software";  // software | gl (WebGL)
};

// Reads "--name value" pairs (the page turns its query string into them); false with `error` set on
// an unknown flag, a flag without its value or a value out of range.
bool parseWebOptions(const std::vector<std::string>& args, WebOptions& out, std::string& error);
