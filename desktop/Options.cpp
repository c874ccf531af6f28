// Flag parsing for brindlewick: one table drives both the parser and --help.
#include "desktop/Options.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "game/app/StartTarget.h"
#include "game/platform/ContentServer.h"
#include "game/puzzle/level_gen.h"

namespace {
// 9999-12-31T23:59:59Z.
constexpr double kLatestNow = 253402300799.0;

// A flag's value is applied by `set`; it returns "" or the reason the value is refused.
using Setter = std::function<std::string(Options&, const std::string&)>;

struct Flag {
    const char* name;
    const char* alias;  // another spelling, or nullptr
    const char* value;  // the value's placeholder in --help; nullptr for a switch
    const char* help;
    Setter set;
};

Setter text(std::string Options::*field) {
    return [field](Options& o, const std::string& v) {
        o.*field = v;
        return std::string();
    };
}

Setter on(bool Options::*field) {
    return [field](Options& o, const std::string&) {
        o.*field = true;
        return std::string();
    };
}

const std::vector<Flag>& flags() {
    static const std::vector<Flag> table = {
        {"--headless", nullptr, nullptr, "no window; virtual clock in steps of 1/60 s", on(&Options::headless)},
        {"--resources", nullptr, "DIR", "resource root searched first, and where the editor saves (repeatable)",
         [](Options& o, const std::string& v) {
             // Flags replace the environment's default root.
             if (!o.resourcesFromFlags) o.resources.clear();
             o.resourcesFromFlags = true;
             o.resources.push_back(v);
             return std::string();
         }},
        {"--writable", nullptr, "DIR", "the writable directory", text(&Options::writable)},
        {"--lang", nullptr, "CODE", "the language the platform side reports", text(&Options::lang)},
        {"--now", nullptr, "SECONDS", "the wall clock at start, seconds since 1970",
         [](Options& o, const std::string& v) {
             char* end = nullptr;
             double t = std::strtod(v.c_str(), &end);
             // Finite and within years 1970 to 9999: the clock's integer conversions hold for these.
             if (end == v.c_str() || *end != '\0' || !(t >= 0 && t <= kLatestNow))
                 return std::string("--now takes seconds since 1970 (0 to 253402300799)");
             o.now = t;
             return std::string();
         }},
        {"--platform", nullptr, "sandbox|quiet|none", "the desktop platform side",
         [](Options& o, const std::string& v) {
             if (v != "sandbox" && v != "quiet" && v != "none") {
                 return std::string("--platform takes sandbox, quiet or none");
             }
             o.platform = v;
             return std::string();
         }},
        {"--log", nullptr, "FILE", "every log line (a window's default: brindlewick.log in the writable directory)",
         text(&Options::logFile)},
        {"--verbose", nullptr, nullptr, "a window's log lines on stderr as well", on(&Options::verbose)},
        {"--platform-log", nullptr, "FILE", "every outgoing platform call, one JSON array per line",
         text(&Options::platformLog)},
        {"--input-script", nullptr, "FILE", "run a script of input commands, then exit", text(&Options::inputScript)},
        {"--frames", nullptr, "N", "run N frames (with --screenshot: then write it), then exit",
         [](Options& o, const std::string& v) {
             char* end = nullptr;
             long n = std::strtol(v.c_str(), &end, 10);
             if (*end != '\0' || n < 0) {
                 return std::string("--frames takes a whole number");
             }
             o.frames = static_cast<int>(n);
             return std::string();
         }},
        {"--screenshot", nullptr, "FILE.png", "write a PNG of the screen (720 x 1280)", text(&Options::screenshot)},
        {"--start", nullptr, "stage:N|challenge:N|editor", "open that scene directly (a developer flag)",
         [](Options& o, const std::string& v) {
             if (!StartTarget::isValid(v))
                 return "--start takes stage:N, challenge:N (N from 1 to " + std::to_string(puzzle::kMaxEditorStage) +
                        ") or editor";
             o.start = v;
             return std::string();
         }},
        {"--content-server", nullptr, "URL", "https:// address of the content server (none: nothing is fetched)",
         text(&Options::contentServer)},
        {"--policy-server", nullptr, "URL", "https:// address of the terms and privacy pages",
         text(&Options::policyServer)},
        {"--ca-file", nullptr, "PATH", "also trust this certificate authority (PEM), e.g. a local server's",
         text(&Options::caFile)},
        {"--help", "-h", nullptr, "print this text and exit", on(&Options::help)},
        {"--version", nullptr, nullptr, "print the version and exit", on(&Options::version)},
    };
    return table;
}

const Flag* findFlag(const std::string& arg) {
    for (const auto& f : flags()) {
        if (arg == f.name || (f.alias && arg == f.alias)) return &f;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> flagNames() {
    std::vector<std::string> names;
    for (const auto& f : flags()) names.push_back(f.name);
    return names;
}

std::string usageText() {
    std::string out = "usage: brindlewick [flags]\n";
    for (const auto& f : flags()) {
        std::string left = std::string("  ") + f.name;
        if (f.alias) left += std::string(", ") + f.alias;
        if (f.value) left += std::string(" ") + f.value;
        // Long placeholders put the help on a line of its own.
        const size_t column = 29;
        if (left.size() + 1 > column) {
            left += "\n" + std::string(column, ' ');
        } else {
            left.resize(column, ' ');
        }
        out += left + f.help + "\n";
    }
    return out;
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    if (const char* r = std::getenv("BRINDLEWICK_RESOURCES"); r && *r) o.resources.push_back(r);
    if (const char* c = std::getenv("BRINDLEWICK_CONTENT_SERVER"); c && *c) o.contentServer = c;
    if (const char* p = std::getenv("BRINDLEWICK_POLICY_SERVER"); p && *p) o.policyServer = p;
    if (const char* f = std::getenv("BRINDLEWICK_CA_FILE"); f && *f) o.caFile = f;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const Flag* flag = findFlag(a);
        if (!flag) {
            error = "unknown flag " + a;
            return false;
        }
        std::string v;
        if (flag->value) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
        }
        if (std::string why = flag->set(o, v); !why.empty()) {
            error = why;
            return false;
        }
    }
    // Flags and environment alike: only https:// addresses.
    for (const auto* server : {&o.contentServer, &o.policyServer}) {
        if (!server->empty() && !content::isServerAddress(*server)) {
            error = "a server address must be https://host[:port], not " + *server;
            return false;
        }
    }
    return true;
}
