// Input script parsing and running against the backend's frame loop.
#include "desktop/InputScript.h"

#include <fcntl.h>
#include <rapidjson/reader.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Http.h"
#include "engine/KeyNav.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "game/platform/Adapter.h"

namespace {

bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

std::string needNumbers(const std::vector<std::string>& args, size_t count) {
    if (args.size() != count) return "takes " + std::to_string(count) + " numbers";
    for (auto& a : args) {
        double v;
        if (!parseNumber(a, v)) return "'" + a + "' is not a number";
    }
    return "";
}

double num(const std::string& s) {
    double v = 0;
    parseNumber(s, v);
    return v;
}

bool keyCode(const std::string& name, eng::KeyCode& out) {
    if (name == "back")
        out = eng::KeyCode::BACK;
    else if (name == "backspace")
        out = eng::KeyCode::BACKSPACE;
    else if (name == "enter")
        out = eng::KeyCode::ENTER;
    else if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        out = static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::KEY_0) + (name[0] - '0'));
    else
        return false;
    return true;
}

// The keys of keyboard play, by the names scripts give them.
struct PlayKeyName {
    const char* name;
    eng::PlayKey key;
    eng::KeyMods mods;
};
constexpr PlayKeyName kPlayKeys[] = {
    {"left", eng::PlayKey::LEFT, {}},   {"right", eng::PlayKey::RIGHT, {}},
    {"up", eng::PlayKey::UP, {}},       {"down", eng::PlayKey::DOWN, {}},
    {"space", eng::PlayKey::SPACE, {}}, {"enter", eng::PlayKey::ENTER, {}},
    {"tab", eng::PlayKey::TAB, {}},     {"shift-tab", eng::PlayKey::TAB, {true, false}},
    {"u", eng::PlayKey::U, {}},         {"ctrl-z", eng::PlayKey::Z, {false, true}},
    {"r", eng::PlayKey::R, {}},         {"h", eng::PlayKey::H, {}},
};

const PlayKeyName* playKey(const std::string& name) {
    for (const auto& k : kPlayKeys) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

// Takes the one string a literal holds.
struct StringHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, StringHandler> {
    std::string* out = nullptr;
    bool String(const char* str, rapidjson::SizeType length, bool) {
        out->assign(str, length);
        return true;
    }
    bool Default() { return false; }
};

// Decodes a JSON string literal starting at s[i] == '"'; i ends after the closing quote. The text
// must come out as well-formed UTF-8 (no lone surrogate escapes, no stray bytes).
bool readJsonString(const std::string& s, size_t& i, std::string& out) {
    rapidjson::StringStream in(s.c_str() + i);
    StringHandler handler;
    handler.out = &out;
    rapidjson::Reader reader;
    if (reader.Parse<rapidjson::kParseStopWhenDoneFlag>(in, handler).IsError()) return false;
    i += in.Tell();
    return eng::isValidUtf8(out);
}

}  // namespace

bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error,
                     std::vector<bool>* quoted) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::string w;
        if (quoted) quoted->push_back(c == '"');
        if (c == '"') {
            if (!readJsonString(line, i, w)) {
                error = "malformed string literal";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        words.push_back(w);
    }
    return true;
}

ScriptRunner::ScriptRunner(eng::Backend& b, eng::Application& a) : backend(b), app(a) {
    auto& d = eng::EventDispatcher::getInstance();
    auto point = [](const std::vector<std::string>& args) {
        return eng::Vec2(static_cast<float>(num(args[0])), static_cast<float>(num(args[1])));
    };
    addCommand(
        "wait", [](const auto& args) { return needNumbers(args, 1); },
        [this](const auto& args) { waitSeconds(num(args[0])); });
    addCommand(
        "settle", [](const auto& args) { return needNumbers(args, 1); },
        [this](const auto& args) {
            // Frames paced in real time until no request is in flight.
            auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(num(args[0]));
            while (eng::getHttpClient().inFlight() > 0 && std::chrono::steady_clock::now() < until) {
                if (!frame()) return;
                if (backend.isVirtualTime()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
            frame();
        });
    addCommand(
        "down", [](const auto& args) { return needNumbers(args, 2); },
        [&d, point](const auto& args) { d.touchBegan(0, point(args)); });
    addCommand(
        "move", [](const auto& args) { return needNumbers(args, 2); },
        [&d, point](const auto& args) { d.touchMoved(0, point(args)); });
    addCommand(
        "up", [](const auto& args) { return needNumbers(args, 2); },
        [&d, point](const auto& args) { d.touchEnded(0, point(args)); });
    addCommand(
        "tap", [](const auto& args) { return needNumbers(args, 2); },
        [this, &d, point](const auto& args) {
            d.touchBegan(0, point(args));
            frame();
            d.touchEnded(0, point(args));
        });
    addCommand(
        "drag", [](const auto& args) { return needNumbers(args, 5); },
        [this, &d](const auto& args) {
            eng::Vec2 a(static_cast<float>(num(args[0])), static_cast<float>(num(args[1])));
            eng::Vec2 b(static_cast<float>(num(args[2])), static_cast<float>(num(args[3])));
            double seconds = std::max(0.0, num(args[4]));
            int steps = std::max(1, static_cast<int>(std::lround(seconds / backend.frameSeconds())));
            d.touchBegan(0, a);
            for (int i = 1; i <= steps; ++i) {
                if (!frame()) return;
                d.touchMoved(0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
            }
            frame();
            d.touchEnded(0, b);
        });
    addCommand(
        "key",
        [](const auto& args) {
            eng::KeyCode k;
            if (args.size() != 1 || (!keyCode(args[0], k) && !playKey(args[0]))) {
                return std::string(
                    "takes back, backspace, enter, 0..9, left, right, up, down, space, tab, shift-tab, u, ctrl-z, r "
                    "or h");
            }
            return std::string();
        },
        [&d](const auto& args) {
            // As in a window: keyboard play first, then the engine's key code.
            if (const PlayKeyName* play = playKey(args[0]);
                play && eng::KeyNavigator::getInstance().handle(play->key, play->mods)) {
                return;
            }
            eng::KeyCode k = eng::KeyCode::NONE;
            if (!keyCode(args[0], k)) return;
            d.keyPressed(k);
            d.keyReleased(k);
        });
    addCommand(
        "screenshot",
        [](const auto& args) { return args.size() == 1 ? std::string() : std::string("takes a file name"); },
        [this](const auto& args) {
            if (!backend.screenshot(args[0])) ++screenshotFailures;
        });
    addCommand(
        "quit", [](const auto& args) { return args.empty() ? std::string() : std::string("takes nothing"); },
        [this](const auto&) { stopped = true; });
    addPlatformCommands();
}

namespace {
// A whole decimal 32-bit integer.
bool parseInt32(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

// The platform side's calls into the game, as the JNI entry points make them.
void ScriptRunner::addPlatformCommands() {
    addQuotedCommand(
        "receive",
        [](const auto& args, const auto& quoted) {
            int v = 0;
            if (args.empty() || args.size() > 2 || quoted[0] || !parseInt32(args[0], v))
                return std::string("takes CODE, CODE INT or CODE \"TEXT\"");
            if (args.size() == 2 && !quoted[1] && !parseInt32(args[1], v))
                return std::string("'" + args[1] + "' is neither an integer nor a string literal");
            return std::string();
        },
        [](const auto& args, const auto& quoted) {
            int code = 0;
            parseInt32(args[0], code);
            if (args.size() == 1) {
                Adapter::getInstance()->receive(code);
            } else if (quoted[1]) {
                Adapter::getInstance()->receive(code, args[1].c_str());
            } else {
                int value = 0;
                parseInt32(args[1], value);
                Adapter::getInstance()->receive(code, value);
            }
        });
    addQuotedCommand(
        "achievement",
        [](const auto& args, const auto& quoted) {
            return args.size() == 1 && quoted[0] ? std::string() : std::string("takes one string literal");
        },
        [](const auto& args, const auto&) { Adapter::getInstance()->callBackAchievement(args[0].c_str()); });
}

void ScriptRunner::addCommand(const std::string& name, Check check, Run run) {
    QuotedCheck qc;
    if (check) qc = [check = std::move(check)](const auto& args, const auto&) { return check(args); };
    table[name] = Command{std::move(qc), [run = std::move(run)](const auto& args, const auto&) { run(args); }};
}

void ScriptRunner::addQuotedCommand(const std::string& name, QuotedCheck check, QuotedRun run) {
    table[name] = Command{std::move(check), std::move(run)};
}

bool ScriptRunner::load(const std::string& path, std::string& error) {
    // A script is a file or a pipe (process substitution); a folder would read as an empty script
    // and a device such as /dev/zero would never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot read " + path;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder, not a script" : "is a device, not a script";
        ::close(fd);
        return false;
    }
    std::string text;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            error = "cannot read " + path;
            return false;
        }
        if (n == 0) break;
        if (text.size() + static_cast<size_t>(n) > kMaxScriptBytes) {
            ::close(fd);
            error = "is longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB, too long for a script";
            return false;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return parse(text, error);
}

bool ScriptRunner::parse(const std::string& text, std::string& error) {
    script.clear();
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string why;
        if (!splitScriptLine(line, words, why, &quoted)) {
            error = "line " + std::to_string(n) + ": " + why;
            return false;
        }
        if (words.empty()) continue;
        auto it = table.find(words[0]);
        if (it == table.end()) {
            error = "line " + std::to_string(n) + ": unknown command '" + words[0] + "'";
            return false;
        }
        std::vector<std::string> args(words.begin() + 1, words.end());
        std::vector<bool> argQuoted(quoted.begin() + 1, quoted.end());
        std::string bad = it->second.check ? it->second.check(args, argQuoted) : "";
        if (!bad.empty()) {
            error = "line " + std::to_string(n) + ": " + words[0] + " " + bad;
            return false;
        }
        script.push_back({n, words[0], args, argQuoted});
    }
    return true;
}

bool ScriptRunner::frame() {
    if (!backend.pumpEvents(app)) return false;
    backend.frame();
    return !eng::Director::getInstance().isEnding();
}

void ScriptRunner::waitSeconds(double seconds) {
    if (backend.isVirtualTime()) {
        int frames = static_cast<int>(std::lround(seconds / backend.frameSeconds()));
        for (int i = 0; i < frames; ++i) {
            if (!frame()) return;
        }
        return;
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (!frame()) return;
    }
}

bool ScriptRunner::run() {
    stopped = false;
    for (const auto& c : script) {
        if (stopped || eng::Director::getInstance().isEnding()) break;
        table[c.name].run(c.args, c.quoted);
    }
    return true;
}
