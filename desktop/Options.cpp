// Flag parsing for brindlewick.
#include "desktop/Options.h"

#include <cstdlib>
#include <cstring>

#include "game/promo/ContentServer.h"

namespace {
// 9999-12-31T23:59:59Z.
constexpr double kLatestNow = 253402300799.0;
bool needsValue(const std::string& flag) {
    return flag == "--resources" || flag == "--writable" || flag == "--lang" || flag == "--now" ||
           flag == "--platform" || flag == "--log" || flag == "--platform-log" || flag == "--input-script" ||
           flag == "--frames" || flag == "--screenshot" || flag == "--start" || flag == "--content-server" ||
           flag == "--policy-server" || flag == "--ca-file";
}

bool validStart(const std::string& s) {
    if (s == "editor") return true;
    for (const char* prefix : {"stage:", "challenge:"}) {
        size_t n = std::strlen(prefix);
        if (s.rfind(prefix, 0) == 0 && s.size() > n) {
            char* end = nullptr;
            long v = std::strtol(s.c_str() + n, &end, 10);
            return *end == '\0' && v >= 1 && v <= 3099;
        }
    }
    return false;
}
}  // namespace

std::string usageText() {
    return "usage: brindlewick [flags]\n"
           "  --headless                 no window; virtual clock in steps of 1/60 s\n"
           "  --resources DIR            extra resource root searched first (repeatable)\n"
           "  --writable DIR             the writable directory\n"
           "  --lang CODE                the language the platform side reports\n"
           "  --now SECONDS              the wall clock at start, seconds since 1970\n"
           "  --platform sandbox|quiet|none\n"
           "  --log FILE                 every log line\n"
           "  --platform-log FILE        every outgoing platform call, one JSON array per line\n"
           "  --input-script FILE        run a script of input commands, then exit\n"
           "  --frames N                 run N frames (with --screenshot: then write it), then exit\n"
           "  --screenshot FILE.png      write a PNG of the screen (720 x 1280)\n"
           "  --start stage:N|challenge:N|editor\n"
           "  --content-server URL       https:// address of the content server (none: nothing is fetched)\n"
           "  --policy-server URL        https:// address of the terms and privacy pages\n"
           "  --ca-file PATH             also trust this certificate authority (PEM), e.g. a local server's\n"
           "  --help, --version\n";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    if (const char* r = std::getenv("BRINDLEWICK_RESOURCES"); r && *r) o.resources.push_back(r);
    if (const char* w = std::getenv("BRINDLEWICK_WRITABLE"); w && *w) o.writable = w;
    if (const char* c = std::getenv("BRINDLEWICK_CONTENT_SERVER"); c && *c) o.contentServer = c;
    if (const char* p = std::getenv("BRINDLEWICK_POLICY_SERVER"); p && *p) o.policyServer = p;
    if (const char* f = std::getenv("BRINDLEWICK_CA_FILE"); f && *f) o.caFile = f;
    bool resourcesFromFlags = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string v;
        if (needsValue(a)) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
        }
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--resources") {
            // Flags replace the environment's default root.
            if (!resourcesFromFlags) o.resources.clear();
            resourcesFromFlags = true;
            o.resources.push_back(v);
        } else if (a == "--writable") {
            o.writable = v;
        } else if (a == "--lang") {
            o.lang = v;
        } else if (a == "--now") {
            char* end = nullptr;
            double t = std::strtod(v.c_str(), &end);
            // Finite and within years 1970 to 9999: the clock's integer conversions hold for these.
            if (end == v.c_str() || *end != '\0' || !(t >= 0 && t <= kLatestNow)) {
                error = "--now takes seconds since 1970 (0 to 253402300799)";
                return false;
            }
            o.now = t;
        } else if (a == "--platform") {
            if (v != "sandbox" && v != "quiet" && v != "none") {
                error = "--platform takes sandbox, quiet or none";
                return false;
            }
            o.platform = v;
        } else if (a == "--log") {
            o.logFile = v;
        } else if (a == "--platform-log") {
            o.platformLog = v;
        } else if (a == "--input-script") {
            o.inputScript = v;
        } else if (a == "--frames") {
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (*end != '\0' || n < 0) {
                error = "--frames takes a whole number";
                return false;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--screenshot") {
            o.screenshot = v;
        } else if (a == "--start") {
            if (!validStart(v)) {
                error = "--start takes stage:N, challenge:N (N from 1 to 3099) or editor";
                return false;
            }
            o.start = v;
        } else if (a == "--content-server" || a == "--policy-server") {
            (a == "--content-server" ? o.contentServer : o.policyServer) = v;
        } else if (a == "--ca-file") {
            o.caFile = v;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            error = "unknown flag " + a;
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
