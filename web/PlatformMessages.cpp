// JSON forms of the page's platform calls and messages.
#include "web/PlatformMessages.h"

#include <rapidjson/document.h>

#include <climits>
#include <cstring>
#include <map>

namespace webbridge {
namespace {
// Each message's argument types: 'i' an int, 's' a string.
const std::map<std::string, std::string>& messageShapes() {
    static const std::map<std::string, std::string> shapes = {
        {"receive", "i"},       {"receiveII", "ii"},     {"receiveIS", "is"}, {"callbackAchievement", "s"},
        {"moreSet", "sssssii"}, {"installPackage", "s"},
    };
    return shapes;
}

// Takes the single character after the first ')': "(II)V" gives 'V' and "(I)Ljava/lang/String;"
// gives 'L'. A signature with no ')' or with nothing after it counts as void.
char returnType(const std::string& signature) {
    const auto close = signature.find(')');
    return close == std::string::npos || close + 1 >= signature.size() ? 'V' : signature[close + 1];
}
}  // namespace

std::string encodeCall(const std::string& cls, const std::string& method, const std::string& signature,
                       const eng::PlatformArgs& args) {
    return eng::platformArgsJson({cls, method, signature}, args);
}

std::optional<eng::PlatformValue> decodeResult(const std::string& signature, const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // The text "null" parses without error but is not an object, so it ends here along with empty
    // or broken text.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("value")) return std::nullopt;
    const rapidjson::Value& v = doc["value"];
    switch (returnType(signature)) {
        case 'I':
            // The casts and the typed zero fix which alternative the result holds. IsInt is false
            // for 2.5 and for 3000000000, so both give 0 instead of a truncated number.
            return eng::PlatformValue{v.IsInt() ? static_cast<int32_t>(v.GetInt()) : int32_t{0}};
        case 'J':
            return eng::PlatformValue{v.IsInt64() ? static_cast<int64_t>(v.GetInt64()) : int64_t{0}};
        case 'Z':
            return eng::PlatformValue{v.IsBool() && v.GetBool()};
        case 'L':
            // Any object type is read as a string. Passing the length keeps characters after an
            // embedded NUL.
            return eng::PlatformValue{v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string()};
        default:
            // 'V' and every letter without a case end here. The optional still holds a value,
            // which tells the caller that the method exists.
            return eng::PlatformValue{};
    }
}

std::optional<Message> decodeMessage(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray() || doc.Empty() || !doc[0].IsString()) return std::nullopt;
    Message m;
    m.name.assign(doc[0].GetString(), doc[0].GetStringLength());
    auto shape = messageShapes().find(m.name);
    // The extra one is the name itself: "receiveII" has the shape "ii", so its array must have 3
    // elements. This check also keeps shape->second[i - 1] in range in the loop below.
    if (shape == messageShapes().end() || doc.Size() != shape->second.size() + 1) return std::nullopt;
    for (rapidjson::SizeType i = 1; i < doc.Size(); ++i) {
        const rapidjson::Value& v = doc[i];
        if (shape->second[i - 1] == 'i') {
            if (!v.IsInt()) return std::nullopt;
            m.args.emplace_back(v.GetInt());
        } else {
            // A string with a NUL inside would be cut short on the way to the game's C strings.
            if (!v.IsString() || std::strlen(v.GetString()) != v.GetStringLength()) return std::nullopt;
            m.args.emplace_back(std::string(v.GetString(), v.GetStringLength()));
        }
    }
    return m;
}

}  // namespace webbridge
