// The player record: construction values, the save file (load, restore, atomic save) and the setters.
#include "game/player/PlayerInfo.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/JsonLimits.h"
#include "engine/Log.h"
#include "engine/SafeMath.h"
#include "engine/Utf8.h"
#include "game/player/GameServiceIds.h"
#include "game/player/PlayerScreens.h"
#include "game/player/Uuid.h"

namespace {
PlayerInfo* gInstance = nullptr;

// Integers are written unsigned; a negative value comes back through its two's-complement form.
int32_t readInt32(const rapidjson::Value& v) {
    if (v.IsInt()) return v.GetInt();
    if (v.IsUint()) return static_cast<int32_t>(v.GetUint());
    return 0;
}

int32_t intKey(const rapidjson::Value& doc, const char* key) {
    auto it = doc.FindMember(key);
    return it == doc.MemberEnd() ? 0 : readInt32(it->value);
}

// The document's save count; false when it is a number no count of saves can be (negative, past
// the signed 64-bit range, or not whole), which makes the whole document unreadable.
bool versionOf(const rapidjson::Value& doc, int64_t& v) {
    v = 0;
    auto it = doc.FindMember("saveVersion");
    if (it == doc.MemberEnd() || !it->value.IsNumber()) return true;
    if (!it->value.IsInt64()) return false;
    v = it->value.GetInt64();
    return v >= 0;
}

// A switch stored as a boolean or as a non-negative integer; anything else leaves it as it is.
void readSwitch(const rapidjson::Value& doc, const char* key, bool& field) {
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd()) return;
    if (it->value.IsBool()) {
        field = it->value.GetBool();
    } else if (it->value.IsUint64()) {
        field = it->value.GetUint64() != 0;
    }
}

// A text of the record as the save and a restore hand it in, cut to the length the record holds.
void readText(const rapidjson::Value& doc, const char* key, std::string& field) {
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd() || !it->value.IsString()) return;
    field = eng::utf8Prefix(std::string_view(it->value.GetString(), it->value.GetStringLength()),
                            PlayerInfo::kMaxRecordTextBytes);
}

void readDocument(PlayerInfo& p, const rapidjson::Value& doc) {
    p.gold = intKey(doc, "gold");
    readText(doc, "name", p.name);
    p.bestScore = intKey(doc, "bestScore");
    p.challengeStageNumber = intKey(doc, "challengeStageNumber");
    p.lastContactDay = intKey(doc, "lastContactDay");
    p.lastContactYear = intKey(doc, "lastContactYear");
    readSwitch(doc, "Bgm", p.Bgm);
    readSwitch(doc, "Effect", p.Effect);
    p.review = intKey(doc, "review");
    {
        auto it = doc.FindMember("signIn");
        p.signIn = it != doc.MemberEnd() && it->value.IsTrue();
    }
    readText(doc, "uuid", p.uuid);
    if (auto it = doc.FindMember("achiCheck"); it != doc.MemberEnd() && it->value.IsArray()) {
        const auto& arr = it->value;
        for (rapidjson::SizeType i = 0; i < arr.Size() && i < p.achievements.size(); ++i) {
            p.achievements[i].done = arr[i].IsTrue();
        }
    }
    if (auto it = doc.FindMember("stageClearNumber");
        it != doc.MemberEnd() && (it->value.IsInt() || it->value.IsUint())) {
        p.stageClearNumber = readInt32(it->value);
    }
    p.tutorial = {false, false, false};
    if (auto it = doc.FindMember("tutorial"); it != doc.MemberEnd() && it->value.IsArray()) {
        const auto& arr = it->value;
        for (rapidjson::SizeType i = 0; i < arr.Size() && i < p.tutorial.size(); ++i) {
            p.tutorial[i] = arr[i].IsTrue();
        }
    }
}

// Only a JSON object nested no deeper than the limit, with a version in range, is a save document;
// anything else is treated as unreadable.
bool parseRecord(rapidjson::Document& doc, std::string_view text, int64_t& version) {
    if (!eng::jsonNestingWithin(text)) return false;
    doc.Parse(text.data(), text.size());
    return !doc.HasParseError() && doc.IsObject() && versionOf(doc, version);
}

// Anything at all at the path, a dangling link or a directory included.
bool somethingAt(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// Moves an unreadable save to the lowest free number above the highest beside it, never over an
// existing file, and keeps only the last few numbered ones. Past the numbers that fit, a
// time-stamped name serves.
bool setAside(const std::string& path) {
    namespace fs = std::filesystem;
    constexpr size_t kDigits = 18;
    constexpr uint64_t kNumbersEnd = 1000000000000000000ULL;  // 10^18: the first with 19 digits
    const fs::path target(path);
    const std::string prefix = target.filename().string() + PlayerInfo::kSetAsideSuffix;
    std::vector<uint64_t> numbers;
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.compare(0, prefix.size(), prefix) != 0 || entry.size() == prefix.size() ||
            entry.size() > prefix.size() + kDigits)
            continue;
        if (entry.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
        numbers.push_back(std::stoull(entry.substr(prefix.size())));
    }
    std::sort(numbers.begin(), numbers.end());
    auto& files = eng::FileUtils::getInstance();
    const std::string base = path + PlayerInfo::kSetAsideSuffix;
    bool moved = false;
    constexpr int kTries = 100;
    uint64_t next = numbers.empty() ? 1 : numbers.back() + 1;
    for (int tries = 0; !moved && tries < kTries && next < kNumbersEnd; ++tries, ++next) {
        if (files.renameNoReplace(path, base + std::to_string(next))) {
            moved = true;
            numbers.push_back(next);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    if (!moved) {
        char stamp[32];
        const time_t now = eng::Clock::nowSeconds();
        tm utc{};
        gmtime_r(&now, &utc);
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        for (int k = 0; !moved && k < kTries; ++k) {
            const std::string name = base + stamp + (k ? "-" + std::to_string(k) : std::string());
            if (files.renameNoReplace(path, name))
                moved = true;
            else if (errno != EEXIST)
                return false;
        }
        if (!moved) return false;
    }
    for (size_t i = 0; i + PlayerInfo::kSetAsideKept < numbers.size(); ++i) {
        fs::remove(base + std::to_string(numbers[i]), ec);
    }
    return true;
}
}  // namespace

PlayerInfo* PlayerInfo::getInstance() {
    if (!gInstance) {
        gInstance = new PlayerInfo();
        gInstance->load();
    }
    return gInstance;
}

void PlayerInfo::releaseInstance() {
    delete gInstance;
    gInstance = nullptr;
}

PlayerInfo::PlayerInfo() {
    static constexpr std::array<int32_t, 4> kStepGoals = {5, 50, 500, 1000};
    for (size_t i = 0; i < achievements.size(); ++i) {
        achievements[i].id = std::string(game_service::kAchievementIds[i]);
        achievements[i].done = false;
        achievements[i].isStep = i < kStepGoals.size();
        achievements[i].goal = i < kStepGoals.size() ? kStepGoals[i] : 0;
    }
}

std::string PlayerInfo::savePath() const { return eng::FileUtils::getInstance().getWritablePath() + kSaveFileName; }

void PlayerInfo::load() {
    uuid.clear();
    shortUuid.clear();

    auto& files = eng::FileUtils::getInstance();
    // Saves cut short by a kill leave their temp files behind; a live writer's are left alone.
    files.removeStaleTemps(files.getWritablePath(), kSaveFileName);
    const std::string path = savePath();
    std::string text;
    // Whatever sits at the path is the save: a FIFO, a device, a folder or a huge file is read as
    // unreadable (without blocking or loading it), never as a first start.
    bool fromSaveFile = somethingAt(path);
    bool readable = true;
    if (fromSaveFile) {
        readable = files.readRegularFile(path, text, kMaxSaveBytes) == eng::FileUtils::ReadResult::Ok;
        saveFileFound = true;
    } else {
        eng::log("NULL FILE");
        files.readRegularFile(kDefaultRecord, text, kMaxSaveBytes);
        saveFileFound = false;
    }

    rapidjson::Document doc;
    int64_t v = 0;
    if (!readable || !parseRecord(doc, text, v)) {
        // Kept on disk until the next save moves it aside, so nothing unreadable is destroyed.
        if (fromSaveFile) unreadableSaveOnDisk = true;
        return;
    }
    if (fromSaveFile) unreadableSaveOnDisk = false;

    eng::log("load(V) :: saveVersion = %lld", static_cast<long long>(v));
    eng::log("load(V) :: save Position= %s", path.c_str());
    if (v < saveVersion) return;
    saveVersion = v;
    readDocument(*this, doc);

    if (uuid.empty()) createUUID();
}

void PlayerInfo::load(const char* document) {
    if (document == nullptr) return;
    rapidjson::Document doc;
    int64_t v = 0;
    if (!parseRecord(doc, document, v)) return;
    eng::log("load(S) :: saveVersion = %lld", static_cast<long long>(v));
    if (v <= saveVersion) return;
    eng::log("load(S) :: change");
    saveVersion = v;
    readDocument(*this, doc);
    if (const auto& restored = playerScreens().recordRestored) restored();
}

std::string PlayerInfo::toDocument() const {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    auto u32 = [](int32_t v) { return static_cast<unsigned>(static_cast<uint32_t>(v)); };
    w.StartObject();
    w.Key("saveVersion");
    w.Uint64(static_cast<uint64_t>(saveVersion));
    w.Key("gold");
    w.Uint(u32(gold));
    w.Key("bestScore");
    w.Uint(u32(bestScore));
    w.Key("name");
    // Cut here too, so no text set in memory can make a save the next start refuses.
    const std::string_view shownName = eng::utf8Prefix(name, kMaxRecordTextBytes);
    w.String(shownName.data(), static_cast<rapidjson::SizeType>(shownName.size()));
    w.Key("challengeStageNumber");
    w.Uint(u32(challengeStageNumber));
    w.Key("lastContactDay");
    w.Uint(u32(lastContactDay));
    w.Key("lastContactYear");
    w.Uint(u32(lastContactYear));
    w.Key("Bgm");
    w.Bool(Bgm);
    w.Key("Effect");
    w.Bool(Effect);
    w.Key("review");
    w.Uint(u32(review));
    w.Key("signIn");
    w.Bool(signIn);
    w.Key("uuid");
    const std::string_view shownUuid = eng::utf8Prefix(uuid, kMaxRecordTextBytes);
    w.String(shownUuid.data(), static_cast<rapidjson::SizeType>(shownUuid.size()));
    w.Key("stageClearNumber");
    w.Uint(u32(stageClearNumber));
    w.Key("achiCheck");
    w.StartArray();
    for (const auto& slot : achievements) w.Bool(slot.done);
    w.EndArray();
    w.Key("tutorial");
    w.StartArray();
    for (bool t : tutorial) w.Bool(t);
    w.EndArray();
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

void PlayerInfo::save() {
    // At the top of the range the count stops rather than wrapping to a negative, older-looking one.
    saveVersion = eng::saturatingAdd<int64_t>(saveVersion, 1);
    eng::log("save(S) :: saveVersion = %lld", static_cast<long long>(saveVersion));
    const std::string path = savePath();
    eng::log("save() :: file neme: %s", path.c_str());
    const std::string text = toDocument();

    auto& files = eng::FileUtils::getInstance();
    if (unreadableSaveOnDisk) {
        if (somethingAt(path) && !setAside(path)) {
            // Never overwrite a file we could not keep aside.
            const std::string& why = files.lastError();
            eng::log("SAVE:: ERROR : %s", why.empty() ? std::strerror(errno) : why.c_str());
            return;
        }
        unreadableSaveOnDisk = false;
    }
    if (files.writeStringToFile(text, path)) {
        eng::log("SAVE :: SAVE");
    } else {
        const std::string& why = files.lastError();
        eng::log("SAVE:: ERROR : %s", why.empty() ? std::strerror(errno) : why.c_str());
    }
}

const char* PlayerInfo::getUUID() {
    if (uuid.empty()) createUUID();
    if (shortUuid.size() < 12 && !uuid.empty()) {
        shortUuid = uuid.size() > 12 ? uuid.substr(uuid.size() - 12) : uuid;
    }
    return shortUuid.c_str();
}

void PlayerInfo::createUUID() {
    char out[37] = {};
    player_uuid::M_Create_UUID(out);
    uuid = out;
}

bool PlayerInfo::setBestScore(int score) {
    if (score <= bestScore) return false;
    bestScore = score;
    if (signIn) updateLeaderBoards(std::string(game_service::kChallengeLeaderboardId), score);
    return true;
}

bool PlayerInfo::setLastContactDay(int day) {
    if (day == lastContactDay) return false;
    lastContactDay = day;
    return true;
}

bool PlayerInfo::setLastContactYear(int) { return false; }

void PlayerInfo::setBgm(bool on) {
    if (on == Bgm) return;
    Bgm = on;
    if (const auto& switched = playerScreens().musicSwitched) switched(on);
    save();
}

void PlayerInfo::setEffect(bool on) {
    if (on == Effect) return;
    Effect = on;
    save();
}

void PlayerInfo::setSignIn(bool on) {
    if (on == signIn) return;
    if (const auto& changed = playerScreens().signInButtonChanged) changed(signIn);
    signIn = on;
}

bool PlayerInfo::setReviewCount(int n) {
    int64_t left = static_cast<int64_t>(review) - n;
    if (left < 0) return false;
    // A negative count adds prompts; never past the field's range.
    review = static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
    save();
    return true;
}

void PlayerInfo::reviewCountReset() {
    review = 0;
    save();
}
