// The terms agreement: whether the screen is due, the policy version check, the stored agreement.
#pragma once
#include <cstdint>
#include <string>

class AgreeManager {
public:
    // The single manager, made on first use; it lives until the process ends.
    static AgreeManager* getInstance();
    virtual ~AgreeManager() = default;

    // The start-up decision: true when the agreement screen must come first.
    bool is_AgreeSceneView();
    // Starts the policy version check on the content server (nothing without a content server).
    void cdn_connect();
    // Handles the server's policy version document.
    void json_proc(const std::string& text);
    // Stores the agreement when the player confirms it.
    void cdn_data_save();
    // The start time in decimal seconds.
    std::string get_nowTimeString() const;
    // Open the terms page and the privacy page on the policy web server.
    void click_service_policy();
    void click_personal_policy();

    // The platform class's three methods; lookup failures give "" or do nothing.
    std::string agm_getDeviceLanguage();
    std::string agm_getPackageName();
    void agm_openUrl(const std::string& url);

    // The policy page's address for a path ("/terms" or "/personal"); "" without a policy server.
    std::string policyPageUrl(const std::string& path) const;

    static constexpr const char* kPlatformClass = "com/quovana/util/AgreeManager";
    static constexpr const char* kKeySaveTime = "AGREE_SAVETIME";
    static constexpr const char* kKeyPolicyVer = "POLICY_VER";
    static constexpr const char* kKeyCheckDay = "CDN_CHKDAY";
    static constexpr const char* kPolicyPath = "/policy_ver_check/policy.json";
    static constexpr int kDefaultPolicyVer = 20220101;
    static constexpr int kDefaultCheckDay = 7;
    static constexpr int64_t kSecondsPerDay = 86400;

    enum AnswerState : uint8_t { NO_ANSWER = 0, ANSWER_HANDLED = 1, DEFAULTS_STORED = 2 };

    std::string packageName;
    std::string systemName;
    bool sceneNeeded = false;
    int savedPolicyVer = 0;
    int savedCheckDay = 0;
    int serverPolicyVer = 0;
    int serverCheckDay = 0;
    int64_t startTime = 0;
    uint8_t answerState = NO_ANSWER;

private:
    AgreeManager() = default;
};
