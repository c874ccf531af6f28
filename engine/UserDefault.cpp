// The settings store: one flat JSON object of text and int values in the writable directory.
#include "engine/UserDefault.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/FileUtils.h"
#include "engine/JsonLimits.h"
#include "engine/Log.h"

namespace eng {
namespace {
std::string settingsPath() { return FileUtils::getInstance().getWritablePath() + UserDefault::kFileName; }
}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

void UserDefault::load() {
    if (loaded) return;
    loaded = true;
    strings.clear();
    ints.clear();
    auto& files = FileUtils::getInstance();
    files.removeStaleTemps(files.getWritablePath(), kFileName);
    std::string text;
    // Only a regular file of sane size is read; a FIFO or a device in its place gives the defaults.
    const auto read = files.readRegularFile(settingsPath(), text, kMaxFileBytes);
    if (read == FileUtils::ReadResult::Missing) return;
    rapidjson::Document doc;
    if (read == FileUtils::ReadResult::Ok && jsonNestingWithin(text)) doc.Parse(text.c_str(), text.size());
    // A damaged file reads as no settings at all rather than half of them.
    if (read != FileUtils::ReadResult::Ok || doc.HasParseError() || !doc.IsObject()) {
        log("UserDefault: %s is unreadable, using the defaults", settingsPath().c_str());
        return;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const auto& v = it->value;
        if (v.IsString()) {
            strings[key] = std::string(v.GetString(), v.GetStringLength());
        } else if (v.IsInt()) {
            ints[key] = v.GetInt();
        }
    }
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) {
    load();
    auto it = strings.find(key);
    return it == strings.end() ? def : it->second;
}

int UserDefault::getIntegerForKey(const std::string& key, int def) {
    load();
    auto it = ints.find(key);
    return it == ints.end() ? def : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    load();
    // One value per key in the file, so the other kind goes.
    ints.erase(key);
    strings[key] = value;
    flush();
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    load();
    strings.erase(key);
    ints[key] = value;
    flush();
}

void UserDefault::flush() {
    load();
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    for (const auto& [k, v] : strings) {
        w.Key(k.c_str(), static_cast<rapidjson::SizeType>(k.size()));
        w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
    }
    for (const auto& [k, v] : ints) {
        w.Key(k.c_str(), static_cast<rapidjson::SizeType>(k.size()));
        w.Int(v);
    }
    w.EndObject();
    auto& files = FileUtils::getInstance();
    const std::string path = settingsPath();
    if (!files.writeStringToFile(std::string(buf.GetString(), buf.GetSize()), path)) {
        log("UserDefault: cannot write %s: %s", path.c_str(), files.lastError().c_str());
    }
}

void UserDefault::reset() {
    loaded = false;
    strings.clear();
    ints.clear();
}

}  // namespace eng
