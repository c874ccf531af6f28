// A bridge class in an in-process table that records every call it answers as a JSON array.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/PlatformCall.h"

namespace bwtest {

// The bridge class with the five send forms and the queries, every call recorded as a JSON array.
inline std::shared_ptr<eng::TablePlatformChannel> recordingBridge(std::vector<std::string>& calls,
                                                                  const std::string& lang = "en") {
    auto table = std::make_shared<eng::TablePlatformChannel>();
    const char* cls = "com/quovana/utils/JNIManager";
    auto none = [](const eng::PlatformArgs&) { return eng::PlatformValue{}; };
    for (auto [m, s] : std::vector<std::pair<const char*, const char*>>{{"sendInt", "(I)V"},
                                                                        {"sendAll", "(ILjava/lang/String;)V"},
                                                                        {"sendTwoInt", "(II)V"},
                                                                        {"sendThreeInt", "(III)V"},
                                                                        {"sendIntStringInt", "(ILjava/lang/String;I)V"},
                                                                        {"ump_consentRequest", "()V"},
                                                                        {"ump_showPrivacyOptions", "()V"}}) {
        table->registerMethod(cls, m, s, none);
    }
    table->registerMethod(cls, "getLanguge", "()Ljava/lang/String;",
                          [lang](const eng::PlatformArgs&) { return eng::PlatformValue{lang}; });
    table->setObserver(
        [&calls](const std::string& m, const eng::PlatformArgs& a) { calls.push_back(eng::platformCallJson(m, a)); });
    return table;
}

}  // namespace bwtest
