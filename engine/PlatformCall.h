// Calls to static methods of the platform side, found by class, method name and JNI signature.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace eng {

// An argument or a result: JNI int, long, boolean or String; monostate for void.
using PlatformValue = std::variant<std::monostate, int32_t, int64_t, bool, std::string>;
using PlatformArgs = std::vector<PlatformValue>;

// One implementation talks real JNI, another is an in-process table (desktop, tests).
class PlatformChannel {
public:
    virtual ~PlatformChannel() = default;
    // Calls the method; nullopt when the class or the method with that signature does not exist.
    virtual std::optional<PlatformValue> call(const std::string& cls, const std::string& method,
                                              const std::string& signature, const PlatformArgs& args) = 0;
};

// The channel used by the game; none set means every lookup fails.
void setPlatformChannel(std::shared_ptr<PlatformChannel> channel);
PlatformChannel* getPlatformChannel();

// Convenience forms: a missing method is a silent no-op and queries give their default.
void platformCallVoid(const std::string& cls, const std::string& method, const std::string& signature,
                      const PlatformArgs& args = {});
int32_t platformCallInt(const std::string& cls, const std::string& method, const std::string& signature,
                        const PlatformArgs& args, int32_t def);
bool platformCallBool(const std::string& cls, const std::string& method, const std::string& signature,
                      const PlatformArgs& args, bool def);
std::string platformCallString(const std::string& cls, const std::string& method, const std::string& signature,
                               const PlatformArgs& args, const std::string& def);

// One platform call as a JSON array: ["sendAll",31,"INTRO"] (the desktop call log, test recorders).
std::string platformCallJson(const std::string& method, const PlatformArgs& args);
// The same array with several texts before the arguments: [class, method, signature, ...] for a page.
std::string platformArgsJson(const std::vector<std::string>& leading, const PlatformArgs& args);

// In-process implementation: methods registered by (class, method, signature).
class TablePlatformChannel : public PlatformChannel {
public:
    using Handler = std::function<PlatformValue(const PlatformArgs&)>;
    using Observer = std::function<void(const std::string& method, const PlatformArgs& args)>;
    void registerMethod(const std::string& cls, const std::string& method, const std::string& signature,
                        Handler handler);
    // Called for every call that found its method, before the handler runs (the desktop call log).
    void setObserver(Observer o) { observer = std::move(o); }
    std::optional<PlatformValue> call(const std::string& cls, const std::string& method, const std::string& signature,
                                      const PlatformArgs& args) override;

private:
    std::map<std::tuple<std::string, std::string, std::string>, Handler> methods;
    Observer observer;
};

}  // namespace eng
