// Map file reading (checked against every malformed input) and compact writing.
#include "game/puzzle/map_format.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace puzzle {

namespace {

// An integer in 32 bits: signed as is, unsigned as its two's-complement pattern.
bool readInt32(const rapidjson::Value& v, int32_t& out) {
    if (v.IsInt()) {
        out = v.GetInt();
        return true;
    }
    if (v.IsUint()) {
        out = static_cast<int32_t>(v.GetUint());
        return true;
    }
    return false;
}

class Reader {
public:
    explicit Reader(const rapidjson::Value& root) : root(root) {}

    // A missing key reads as 0.
    bool number(const char* key, int32_t& out) {
        out = 0;
        auto it = root.FindMember(key);
        if (it == root.MemberEnd()) return true;
        if (!readInt32(it->value, out)) return fail(std::string("\"") + key + "\" is not a 32-bit integer");
        return true;
    }

    // A missing key reads as an empty array.
    bool array(const char* key, std::vector<int32_t>& out) {
        out.clear();
        auto it = root.FindMember(key);
        if (it == root.MemberEnd()) return true;
        if (!it->value.IsArray()) return fail(std::string("\"") + key + "\" is not an array");
        out.reserve(it->value.Size());
        for (const auto& e : it->value.GetArray()) {
            int32_t n = 0;
            if (!readInt32(e, n))
                return fail(std::string("\"") + key + "\" holds a value that is not a 32-bit integer");
            out.push_back(n);
        }
        return true;
    }

    bool has(const char* key) const { return root.HasMember(key); }

    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }

    std::string error;

private:
    const rapidjson::Value& root;
};

MapReadResult unparsable(std::string why) {
    MapReadResult r;
    r.error = std::move(why);
    return r;
}

std::string roundSuffix(int32_t stage, int32_t round) {
    std::string s = "map_stage" + std::to_string(stage);
    if (round != 1) s += "_" + std::to_string(round);
    return s + ".json";
}

int32_t truncToInt(float f) {
    if (std::isnan(f)) return 0;
    double t = std::trunc(static_cast<double>(f));
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(t);
}

}  // namespace

std::string mapFileName(int32_t stage, int32_t round) { return "data/" + roundSuffix(stage, round); }

bool parseMapFileName(const std::string& name, int32_t& stage, int32_t& round) {
    const std::string prefix = "data/map_stage", suffix = ".json";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const char* p = name.data() + prefix.size();
    const char* end = name.data() + name.size() - suffix.size();
    auto [afterStage, e1] = std::from_chars(p, end, stage);
    if (e1 != std::errc()) return false;
    round = 1;
    if (afterStage != end) {
        if (*afterStage != '_') return false;
        auto [afterRound, e2] = std::from_chars(afterStage + 1, end, round);
        if (e2 != std::errc() || afterRound != end) return false;
    }
    // Only the one spelling mapFileName gives ("_1", leading zeros or signs are other files).
    return mapFileName(stage, round) == name;
}

std::string errorMapFileName(int32_t stage, int32_t round) { return "data/ERROR_" + roundSuffix(stage, round); }

MapReadResult readMap(std::string_view text) {
    if (text.size() > kMaxMapFileBytes)
        return unparsable("file larger than " + std::to_string(kMaxMapFileBytes) + " bytes");

    rapidjson::Document doc;
    // The iterative parser keeps deep nesting off the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (doc.HasParseError()) return unparsable("not valid JSON");
    if (!doc.IsObject()) return unparsable("not a JSON object");

    Reader in(doc);
    MapData d;
    std::vector<int32_t> points, map, answer, dirPos;
    if (!in.number("stageNumber", d.stageNumber) || !in.number("pinNumber", d.pinNumber) ||
        !in.number("lineNumber", d.lineNumber) || !in.number("startPin", d.startPin) ||
        !in.array("pinPoints", points) || !in.array("map", map) || !in.array("answer", answer) ||
        !in.array("lineDirPos", dirPos))
        return unparsable(in.error);

    const int32_t n = d.pinNumber;
    if (n < 0 || n > kMaxPins) return unparsable("\"pinNumber\" outside 0.." + std::to_string(kMaxPins));
    // Every pass needs an ordered pair of distinct pins holding at most three passes.
    const int64_t maxPasses = static_cast<int64_t>(kMaxPassesPerEntry) * n * (n > 0 ? n - 1 : 0);
    if (d.lineNumber < 0 || d.lineNumber > maxPasses)
        return unparsable("\"lineNumber\" outside 0.." + std::to_string(maxPasses));
    // -999 ("none") is what an editor that never ran the path check writes.
    if (d.startPin != kNone && (d.startPin < 0 || d.startPin >= (n > 0 ? n : 1)))
        return unparsable("\"startPin\" names no pin");

    d.pinPointsLength = points.size();
    d.mapLength = map.size();
    d.answerLength = answer.size();
    d.lineDirPosLength = dirPos.size();
    d.hasLineDirPos = in.has("lineDirPos");

    d.pinPoints.resize(static_cast<size_t>(n));
    for (size_t k = 0; k < points.size() && k / 2 < static_cast<size_t>(n); ++k) {
        float v = static_cast<float>(points[k]);
        if (k % 2 == 0)
            d.pinPoints[k / 2].x = v;
        else
            d.pinPoints[k / 2].y = v;
    }

    d.map = PinPairTable(n);
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            size_t k = static_cast<size_t>(i) * n + j;
            if (k >= map.size() || i == j) continue;
            if (map[k] < 0 || map[k] > kMaxPassesPerEntry) return unparsable("\"map\" entry outside 0..3");
            d.map.at(i, j) = map[k];
        }
    }
    MapReadResult r;
    r.mapSizeMismatch = map.size() != static_cast<size_t>(n) * n;

    d.answer.assign(static_cast<size_t>(d.lineNumber), kNone);
    for (size_t k = 0; k < answer.size() && k < d.answer.size(); ++k) {
        if (answer[k] != kNone && (answer[k] < 0 || answer[k] >= n)) return unparsable("\"answer\" names no pin");
        d.answer[k] = answer[k];
    }

    for (size_t k = 0; k + 2 < dirPos.size(); k += 3) {
        if (dirPos[k + 2] < 0 || dirPos[k + 2] > kMaxDirPos) return unparsable("\"lineDirPos\" position outside 0..10");
        d.lineDirPos.push_back({dirPos[k], dirPos[k + 1], dirPos[k + 2]});
    }

    r.parsed = true;
    r.data = std::move(d);
    return r;
}

std::string writeMap(const MapData& d) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    auto u = [&](int32_t v) { w.Uint(static_cast<uint32_t>(v)); };
    w.StartObject();
    w.Key("stageNumber");
    u(d.stageNumber);
    w.Key("pinNumber");
    u(d.pinNumber);
    w.Key("lineNumber");
    u(d.lineNumber);
    w.Key("startPin");
    u(d.startPin);
    w.Key("pinPoints");
    w.StartArray();
    for (const auto& p : d.pinPoints) {
        u(truncToInt(p.x));
        u(truncToInt(p.y));
    }
    w.EndArray();
    w.Key("map");
    w.StartArray();
    for (int32_t v : d.map.raw()) u(v);
    w.EndArray();
    w.Key("answer");
    w.StartArray();
    for (int32_t v : d.answer) u(v);
    w.EndArray();
    w.Key("lineDirPos");
    w.StartArray();
    for (const auto& t : d.lineDirPos)
        for (int32_t v : t) u(v);
    w.EndArray();
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

}  // namespace puzzle
