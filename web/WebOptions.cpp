// The page's flags: the subset of the desktop program's that makes sense in a browser.
#include "web/WebOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
// Accepts an empty value, "editor", or one of the two prefixes followed by a number from 1 to
// 1000.
bool validStart(const std::string& s) {
    if (s.empty() || s == "editor") return true;
    for (const char* mode : {"stage:", "challenge:"}) {
        const std::string m = mode;
        if (s.rfind(m, 0) != 0) continue;
        const std::string n = s.substr(m.size());
        // The length limit comes before atoi, so the number cannot overflow. Leading zeros count
        // towards the four digits: "stage:0012" passes as 12, while "stage:00012" is refused.
        if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos) return false;
        const int v = std::atoi(n.c_str());
        return v >= 1 && v <= 1000;
    }
    return false;
}

// Tests only that the text begins with the lower-case scheme. Empty passes because it is the
// default.
bool validServer(const std::string& s) { return s.empty() || s.rfind("https://", 0) == 0; }
}  // namespace

bool parseWebOptions(const std::vector<std::string>& args, WebOptions& out, std::string& error) {
    // Walks name and value in steps of two, so {"--lang", "ja", "--start"} fails at the third
    // entry. Pairs read before a failure have already been written to `out`, and a repeated flag
    // keeps its last value.
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        const std::string& value = args[i + 1];
        if (name == "--lang") {
            out.lang = value;
        } else if (name == "--start") {
            if (!validStart(value)) {
                error = "--start takes stage:N, challenge:N (1 to 1000) or editor, not " + value;
                return false;
            }
            out.start = value;
        } else if (name == "--now") {
            // strtod sets errno on a range error but does not clear it on success, so a value left
            // by an earlier call would look like a failure.
            errno = 0;
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            // Each test catches something different: strtod leaves *end at the terminator for an
            // empty text, stops at the 's' of "12s", and accepts "inf" and "nan" as numbers.
            if (value.empty() || *end != '\0' || errno != 0 || !std::isfinite(v) || v < 0) {
                error = "--now takes seconds since 1970, not " + value;
                return false;
            }
            out.now = v;
        } else if (name == "--platform") {
            if (value != "sandbox" && value != "quiet" && value != "none") {
                error = "--platform takes sandbox, quiet or none, not " + value;
                return false;
            }
            out.platform = value;
        } else if (name == "--renderer") {
            if (value != "software" && value != "gl") {
                error = "--renderer takes software or gl, not " + value;
                return false;
            }
            out.renderer = value;
        } else if (name == "--content-server" || name == "--policy-server") {
            if (!validServer(value)) {
                error = name + " takes an https:// address, not " + value;
                return false;
            }
            (name == "--content-server" ? out.contentServer : out.policyServer) = value;
        } else {
            error = "unknown flag " + name;
            return false;
        }
    }
    return true;
}
