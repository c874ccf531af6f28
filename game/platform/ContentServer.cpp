// Server addresses and jsoncpp reads that never throw into the game.
#include "game/platform/ContentServer.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace content {
namespace {
std::string gContent;
std::string gPolicy;

std::string trimSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// Deep enough for every real document; a hostile "[[[[..." stops here instead of exhausting the stack.
constexpr int kMaxDepth = 64;
}  // namespace

bool isServerAddress(const std::string& base) {
    std::string b = trimSlash(base);
    if (b.size() <= 8 || !sameText(b.substr(0, 8), "https://")) return false;
    for (unsigned char c : b) {
        if (c <= 0x20 || c == 0x7f || c == '?' || c == '#') return false;
    }
    return true;
}

void setContentServer(const std::string& base) { gContent = isServerAddress(base) ? trimSlash(base) : ""; }
const std::string& getContentServer() { return gContent; }
void setPolicyServer(const std::string& base) { gPolicy = isServerAddress(base) ? trimSlash(base) : ""; }
const std::string& getPolicyServer() { return gPolicy; }

bool parseDocument(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = kMaxDepth;
    builder["rejectDupKeys"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (const std::exception&) {
        // jsoncpp throws when the nesting limit is passed.
        out = Json::Value();
        return false;
    }
}

std::string textMember(const Json::Value& obj, const char* key, const std::string& def) {
    if (!obj.isObject()) return def;
    const Json::Value* v = obj.find(key, key + std::char_traits<char>::length(key));
    if (!v) return def;
    if (v->isString()) return v->asString();
    if (v->isBool()) return v->asBool() ? "true" : "false";
    if (v->isInt64()) return std::to_string(v->asInt64());
    if (v->isUInt64()) return std::to_string(v->asUInt64());
    if (v->isDouble()) return std::to_string(v->asDouble());
    return def;
}

int intMember(const Json::Value& obj, const char* key, int def) {
    if (!obj.isObject()) return def;
    const Json::Value* v = obj.find(key, key + std::char_traits<char>::length(key));
    if (!v) return def;
    if (v->isInt()) return v->asInt();
    if (v->isDouble()) {
        double d = v->asDouble();
        if (std::isfinite(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
        return def;
    }
    if (v->isString()) {
        const std::string s = v->asString();
        if (s.empty()) return def;
        char* end = nullptr;
        errno = 0;
        long long n = std::strtoll(s.c_str(), &end, 10);
        if (*end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) return def;
        return static_cast<int>(n);
    }
    return def;
}

bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::vector<std::string> splitBars(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t bar = s.find('|', start);
        parts.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}

std::string urlEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace content
