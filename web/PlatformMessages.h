// The text form of the platform bridge in a page: calls leave as JSON arrays, answers come back as
// JSON arrays, the way the JNI library's calls and entry points carry them. Plain C++, no browser.
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/PlatformCall.h"

namespace webbridge {

// ["com/quovana/utils/JNIManager","sendTwoInt","(II)V",17,3]
std::string encodeCall(const std::string& cls, const std::string& method, const std::string& signature,
                       const eng::PlatformArgs& args);

// The page's answer to a call: "null" (or nothing) when it has no such method, else {"value":...}
// with a value of the signature's return type. A value of the wrong type gives the type's default.
std::optional<eng::PlatformValue> decodeResult(const std::string& signature, const std::string& json);

// A message the page sends the game (the JNI entry points' names):
//   ["receive",CODE]  ["receiveII",CODE,INT]  ["receiveIS",CODE,"TEXT"]  ["callbackAchievement","ID"]
//   ["moreSet","IDKEY","TYPE","COUNTRY","OWNID","FIFTH",LAYOUT,NOPAGE]  ["installPackage","NAME"]
struct Message {
    std::string name;
    std::vector<std::variant<int, std::string>> args;
};
// Checks the name and every argument's type and count; nullopt for anything else.
std::optional<Message> decodeMessage(const std::string& json);

}  // namespace webbridge
