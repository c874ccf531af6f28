// Save file reading for the soak's checks (the game's own reader is what is under test).
#include "tools/soak/Record.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace soak {

// Turns a save file into a SavedRecord for the soak's checks: readSavedRecord loads the whole file
// and parseSavedRecord picks out the fields. Text that is broken or not an object comes back with
// parses unset and the reason in problem. Fields that are absent or of another type keep their
// defaults and are not reported.
SavedRecord parseSavedRecord(const std::string& text) {
    SavedRecord r;
    r.present = true;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        r.problem = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at offset " +
                    std::to_string(doc.GetErrorOffset());
        return r;
    }
    if (!doc.IsObject()) {
        r.problem = "not a JSON object";
        return r;
    }
    r.parses = true;
    auto number = [&doc](const char* key, int64_t& out) {
        auto it = doc.FindMember(key);
        if (it != doc.MemberEnd() && it->value.IsInt64()) out = it->value.GetInt64();
    };
    number("saveVersion", r.saveVersion);
    number("gold", r.gold);
    number("challengeStageNumber", r.challengeStageNumber);
    number("stageClearNumber", r.stageClearNumber);
    if (auto it = doc.FindMember("achiCheck"); it != doc.MemberEnd() && it->value.IsArray()) {
        // Bounded by both lengths, so extra entries are ignored and absent ones keep their
        // defaults. An entry that is not a boolean reads as false.
        for (rapidjson::SizeType i = 0; i < it->value.Size() && i < r.achiCheck.size(); ++i)
            r.achiCheck[i] = it->value[i].IsBool() && it->value[i].GetBool();
    }
    return r;
}

SavedRecord readSavedRecord(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return SavedRecord{};
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return parseSavedRecord(ss.str());
}

}  // namespace soak
