// The desktop platform side: answers the game's platform calls the way a phone's would.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/PlatformCall.h"

struct DesktopPlatformConfig {
    std::string mode = "sandbox";  // sandbox | quiet | none
    std::string lang;              // "" = from the environment's locale
    std::string callLog;           // file for every outgoing call, one JSON array per line
};

class DesktopPlatform {
public:
    explicit DesktopPlatform(DesktopPlatformConfig config);
    ~DesktopPlatform();
    // Makes the channel the game uses (none: no class at all).
    void install();
    // Runs once a frame: timed answers of the sandbox.
    void update(double dt);
    const std::shared_ptr<eng::TablePlatformChannel>& channel() const { return table; }

    // The store's price texts the sandbox sends at start.
    static constexpr const char* kSandboxPrices = "$0.99|$1.99|$3.99|$9.99|$16.99|$34.99";
    static constexpr double kRewardedAdRefill = 30.0;
    static constexpr double kRewardedAdLength = 1.0;
    static constexpr double kNoticeSeconds = 2.5;

private:
    void registerJniManager();
    // Sandbox answers: run after the given delay from the frame loop, never inside the game's own call.
    void registerSandbox();
    void later(double delay, std::function<void()> answer);
    void showNotice(const std::string& text);
    struct Pending {
        double due;
        std::function<void()> answer;
    };
    std::vector<Pending> pending;
    double elapsed = 0;
    void logCall(const std::string& method, const eng::PlatformArgs& args);
    DesktopPlatformConfig config;
    std::shared_ptr<eng::TablePlatformChannel> table;
    FILE* callLog = nullptr;
};

// Registers the agreement class "com/quovana/util/AgreeManager" on the table (desktop/DesktopAgree.cpp).
void registerDesktopAgree(eng::TablePlatformChannel& table, const DesktopPlatformConfig& config);
