// The platform channel in use, the in-process table implementation, and the calls' JSON form.
#include "engine/PlatformCall.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace eng {

std::string platformArgsJson(const std::vector<std::string>& leading, const PlatformArgs& args) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartArray();
    for (const std::string& text : leading) json.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    for (const auto& a : args) {
        if (auto* i = std::get_if<int32_t>(&a))
            json.Int(*i);
        else if (auto* l = std::get_if<int64_t>(&a))
            json.Int64(*l);
        else if (auto* b = std::get_if<bool>(&a))
            json.Bool(*b);
        else if (auto* s = std::get_if<std::string>(&a))
            json.String(s->data(), static_cast<rapidjson::SizeType>(s->size()));
        else
            json.Null();
    }
    json.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}
namespace {
std::shared_ptr<PlatformChannel> gChannel;

std::optional<PlatformValue> callChannel(const std::string& cls, const std::string& method,
                                         const std::string& signature, const PlatformArgs& args) {
    if (!gChannel) {
        return std::nullopt;
    }
    return gChannel->call(cls, method, signature, args);
}
}  // namespace

void setPlatformChannel(std::shared_ptr<PlatformChannel> channel) { gChannel = std::move(channel); }

PlatformChannel* getPlatformChannel() { return gChannel.get(); }

void platformCallVoid(const std::string& cls, const std::string& method, const std::string& signature,
                      const PlatformArgs& args) {
    callChannel(cls, method, signature, args);
}

int32_t platformCallInt(const std::string& cls, const std::string& method, const std::string& signature,
                        const PlatformArgs& args, int32_t def) {
    auto r = callChannel(cls, method, signature, args);
    if (r) {
        if (auto* v = std::get_if<int32_t>(&*r)) return *v;
        if (auto* v = std::get_if<int64_t>(&*r)) return static_cast<int32_t>(*v);
    }
    return def;
}

bool platformCallBool(const std::string& cls, const std::string& method, const std::string& signature,
                      const PlatformArgs& args, bool def) {
    auto r = callChannel(cls, method, signature, args);
    if (r) {
        if (auto* v = std::get_if<bool>(&*r)) return *v;
    }
    return def;
}

std::string platformCallString(const std::string& cls, const std::string& method, const std::string& signature,
                               const PlatformArgs& args, const std::string& def) {
    auto r = callChannel(cls, method, signature, args);
    if (r) {
        if (auto* v = std::get_if<std::string>(&*r)) return *v;
    }
    return def;
}

void TablePlatformChannel::registerMethod(const std::string& cls, const std::string& method,
                                          const std::string& signature, Handler handler) {
    methods[{cls, method, signature}] = std::move(handler);
}

std::optional<PlatformValue> TablePlatformChannel::call(const std::string& cls, const std::string& method,
                                                        const std::string& signature, const PlatformArgs& args) {
    auto it = methods.find({cls, method, signature});
    if (it == methods.end()) {
        return std::nullopt;
    }
    if (observer) {
        observer(method, args);
    }
    // Copy: a handler may register or replace methods while it runs.
    Handler handler = it->second;
    return handler ? handler(args) : PlatformValue{};
}

std::string platformCallJson(const std::string& method, const PlatformArgs& args) {
    return platformArgsJson({method}, args);
}

}  // namespace eng
