// The page's platform channel and the entry point of its messages.
#include "web/WebPlatform.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <deque>
#include <memory>

#include "engine/Log.h"
#include "engine/PlatformCall.h"
#include "engine/Scheduler.h"
#include "game/platform/Adapter.h"
#include "web/PlatformMessages.h"

namespace {
// The same key must schedule and unschedule the inbox task, or uninstalling would leave it
// running.
constexpr const char* kScheduleKey = "web-platform";

// web/js/20-platform.js: the call's answer as a JSON text in memory the caller frees, or null.
EM_JS(char*, bw_js_platform_call, (const char* json), { return Module.bwPlatformCall(UTF8ToString(json)); });
EM_JS(void, bw_js_platform_start, (const char* mode, const char* lang, const char* version),
      { Module.bwPlatformStart(UTF8ToString(mode), UTF8ToString(lang), UTF8ToString(version)); });

class WebPlatformChannel : public eng::PlatformChannel {
public:
    // Runs synchronously: the call is encoded, answered by the page and decoded before this
    // returns. The signature is needed twice, once in the outgoing array and once to choose the
    // type of the answer.
    std::optional<eng::PlatformValue> call(const std::string& cls, const std::string& method,
                                           const std::string& signature, const eng::PlatformArgs& args) override {
        // The encoded temporary lives until the end of this statement, so the pointer stays valid
        // while the script reads it.
        char* answer = bw_js_platform_call(webbridge::encodeCall(cls, method, signature, args).c_str());
        if (!answer) return std::nullopt;
        // Copied first, so that the script's buffer can be freed before decoding, whatever
        // decodeResult returns.
        std::string text(answer);
        std::free(answer);
        return webbridge::decodeResult(signature, text);
    }
};

// Filled by bw_platform_receive and emptied by deliverInbox, in order of arrival.
std::deque<webbridge::Message> gInbox;

// The pointer refers to the message's own string and is valid only while the message lives.
// std::get relies on decodeMessage having checked the type at this position.
const char* textAt(const webbridge::Message& m, size_t i) { return std::get<std::string>(m.args[i]).c_str(); }
int intAt(const webbridge::Message& m, size_t i) { return std::get<int>(m.args[i]); }

// The names and argument positions must match the shapes in messageShapes. A name added there
// without a branch here would be dropped silently.
void deliver(const webbridge::Message& m) {
    Adapter& adapter = *Adapter::getInstance();
    if (m.name == "receive") {
        adapter.receive(intAt(m, 0));
    } else if (m.name == "receiveII") {
        adapter.receive(intAt(m, 0), intAt(m, 1));
    } else if (m.name == "receiveIS") {
        adapter.receive(intAt(m, 0), textAt(m, 1));
    } else if (m.name == "callbackAchievement") {
        adapter.callBackAchievement(textAt(m, 0));
    } else if (m.name == "moreSet") {
        adapter.receiveMoreSet(textAt(m, 0), textAt(m, 1), textAt(m, 2), textAt(m, 3), textAt(m, 4), intAt(m, 5),
                               intAt(m, 6));
    } else if (m.name == "installPackage") {
        adapter.receiveInstallPackage(textAt(m, 0));
    }
}

void deliverInbox() {
    // A message may lead to calls that queue more: take the ones waiting now.
    std::deque<webbridge::Message> now;
    // With two messages waiting, both move to `now`; a third that arrives while they are delivered
    // goes into the emptied gInbox and waits for the next run. It also keeps push_back from
    // invalidating the loop's iterators.
    now.swap(gInbox);
    for (const auto& m : now) deliver(m);
}
}  // namespace

void installWebPlatform(const std::string& mode, const std::string& lang) {
    if (mode == "none") {
        eng::setPlatformChannel(nullptr);
        return;
    }
    // The script side starts before the channel is set, so it is ready for the first call.
    bw_js_platform_start(mode.c_str(), lang.c_str(), BW_VERSION);
    eng::setPlatformChannel(std::make_shared<WebPlatformChannel>());
    eng::Scheduler::getInstance().scheduleGlobal([](float) { deliverInbox(); }, kScheduleKey);
}

void uninstallWebPlatform() {
    // Delivery stops first; messages still waiting are then discarded, so a later install does not
    // receive them.
    eng::Scheduler::getInstance().unscheduleGlobal(kScheduleKey);
    eng::setPlatformChannel(nullptr);
    gInbox.clear();
}

// Only checks and queues, so the page may call it even in the middle of a platform call without
// re-entering the game. A null pointer is read as empty text, which fails to decode and is logged.
extern "C" EMSCRIPTEN_KEEPALIVE void bw_platform_receive(const char* json) {
    auto m = webbridge::decodeMessage(json ? json : "");
    if (!m) {
        eng::log("platform: ignored a message the game does not know: %s", json ? json : "");
        return;
    }
    gInbox.push_back(std::move(*m));
}
