// The desktop platform side: the sandbox's answers and timings, quiet's silence, the call log, the language.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "desktop/DesktopPlatform.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Locale.h"
#include "game/platform/Adapter.h"
#include "support/wired_player_test.h"

namespace bwtest {
namespace {

class DesktopSide : public WiredPlayerTest {
protected:
    std::unique_ptr<DesktopPlatform> start(const std::string& mode, const std::string& lang = "en") {
        auto p = std::make_unique<DesktopPlatform>(DesktopPlatformConfig{mode, lang, writable.path + "calls.log"});
        p->install();
        return p;
    }
    // Advances the platform side in frames of 1/60 s.
    void run(DesktopPlatform& platform, double seconds) {
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) platform.update(1.0 / 60.0);
    }
};

TEST_F(DesktopSide, SandboxSendsPricesAndAReadyAdvertisementAtStart) {
    PlayerInfo* p = playerFrom(saveDocument(1, 100));
    auto platform = start("sandbox");
    EXPECT_FALSE(p->rewardAdReady);
    platform->update(1.0 / 60.0);
    EXPECT_EQ(p->pids, (std::array<std::string, 6>{"$0.99", "$1.99", "$3.99", "$9.99", "$16.99", "$34.99"}));
    EXPECT_TRUE(p->rewardAdReady);
}

TEST_F(DesktopSide, SandboxRewardedAdvertisementTimings) {
    PlayerInfo* p = playerFrom(saveDocument(1, 100));
    auto platform = start("sandbox");
    platform->update(0);
    p->rewardAdReady = false;  // what the reward button does when pressed
    Adapter::getInstance()->send(13);
    run(*platform, 0.9);
    EXPECT_EQ(p->gold, 100);
    run(*platform, 0.2);
    EXPECT_EQ(p->gold, 130) << "watched one second after it was shown";
    run(*platform, 29.5);
    EXPECT_FALSE(p->rewardAdReady);
    run(*platform, 1.0);
    EXPECT_TRUE(p->rewardAdReady) << "the next one is ready 30 s after one was watched";
}

TEST_F(DesktopSide, SandboxAnswersPurchasesSignInAndRewardClaims) {
    PlayerInfo* p = playerFrom(saveDocument(1, 100));
    auto platform = start("sandbox");
    platform->update(0);
    Adapter* a = Adapter::getInstance();

    a->send(17, 3);
    EXPECT_EQ(p->gold, 100) << "answered from the frame loop, not inside the game's own call";
    platform->update(0);
    EXPECT_EQ(p->gold, 3700);
    EXPECT_EQ(savedDocument()["gold"].GetInt(), 3700);

    a->send(19);
    platform->update(0);
    EXPECT_TRUE(p->signIn);
    a->send(20);
    platform->update(0);
    EXPECT_FALSE(p->signIn);
    a->send(19, 22);
    platform->update(0);
    EXPECT_TRUE(p->signIn);

    a->send(5, std::string(p->getUUID()));
    platform->update(0);
    EXPECT_TRUE(logs.has("REWARD: -1"));
    EXPECT_EQ(p->gold, 3700);
}

TEST_F(DesktopSide, SandboxShowsMessagesAsANoticeOverTheScreen) {
    auto scene = eng::Scene::create();
    eng::Director::getInstance().runWithScene(scene);
    step();
    auto platform = start("sandbox");
    Adapter::getInstance()->send(29, std::string("You do not have enough gold."));
    auto running = eng::Director::getInstance().getRunningScene();
    ASSERT_TRUE(running);
    auto notice = std::dynamic_pointer_cast<eng::Label>(running->getChildByName("platform-notice"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getString(), "You do not have enough gold.");
    run(*platform, DesktopPlatform::kNoticeSeconds + 0.1);
    EXPECT_FALSE(running->getChildByName("platform-notice"));
}

TEST_F(DesktopSide, QuietAnswersOnlyTheQueries) {
    PlayerInfo* p = playerFrom(saveDocument(1, 100));
    auto platform = start("quiet", "pt");
    Adapter* a = Adapter::getInstance();
    a->send(17, 3);
    a->send(13);
    a->send(19);
    run(*platform, 40);
    EXPECT_EQ(p->gold, 100);
    EXPECT_FALSE(p->signIn);
    EXPECT_FALSE(p->rewardAdReady);
    EXPECT_TRUE(p->pids[0].empty());
    EXPECT_EQ(a->getLanguge(), "pt");
    EXPECT_EQ(a->getVersion(), BW_VERSION);
    EXPECT_TRUE(a->ump_getConsentProcessEnd());
    EXPECT_FALSE(a->ump_getConsentOn());
}

TEST_F(DesktopSide, NoneRegistersNothing) {
    auto platform = start("none");
    Adapter* a = Adapter::getInstance();
    a->send(30);
    EXPECT_EQ(a->getLanguge(), "");
    EXPECT_FALSE(a->ump_getConsentProcessEnd());
    EXPECT_EQ(readText(writable.path + "calls.log"), "");
}

TEST_F(DesktopSide, CallLogHasOneJsonArrayPerOutgoingCall) {
    {
        auto platform = start("quiet");
        Adapter* a = Adapter::getInstance();
        a->send(30);
        a->send(31, "INTRO");
        a->send(17, 3);
        a->send(32, 12, 2);
        a->send(32, "StageEnter", 7);
    }
    EXPECT_EQ(readText(writable.path + "calls.log"),
              "[\"sendInt\",30]\n[\"sendAll\",31,\"INTRO\"]\n[\"sendTwoInt\",17,3]\n"
              "[\"sendThreeInt\",32,12,2]\n[\"sendIntStringInt\",32,\"StageEnter\",7]\n");
}

TEST_F(DesktopSide, LanguageFromTheLocale) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "zhs"},
        {"zh_SG", "zhs"},
        {"zh_TW.UTF-8", "zht"},
        {"zh_HK", "zht"},
        {"pt_BR.UTF-8", "pt"},
        {"ko_KR", "ko"},
        {"en_US.UTF-8", "en"},
        {"in_ID", "in"},
        {"ja_JP.UTF-8", "ja"},
        {"ru_RU", "ru"},
        {"th_TH.UTF-8", "th"},
        {"hi_IN", "hi"},
        {"tr_TR.UTF-8", "tr"},
        {"vi_VN", "vi"},
        {"it_IT@euro", "it"},
        // Only a whole known language subtag counts; case and '-' for '_' do not matter.
        {"kok_IN", "en"},
        {"the_NP", "en"},
        {"hif_FJ", "en"},
        {"kok", "en"},
        {"ko", "ko"},
        {"KO", "ko"},
        {"ko-KR", "ko"},
        {"JA_JP.UTF-8", "ja"},
        {"de-AT", "de"},
        {"sr@latin", "en"},
        {"POSIX", "en"},
        {"C", "en"},
        // Chinese: Taiwan, Hong Kong, Macau, Cantonese and the Hant script are traditional, the rest simplified.
        {"zh_MO", "zht"},
        {"zh", "zhs"},
        {"yue_HK", "zht"},
        {"cmn_TW", "zht"},
        {"cmn_CN", "zhs"},
        {"zh_tw.utf8", "zht"},
        {"zh-Hant", "zht"},
        {"zh-Hans-HK", "zhs"},
        {"zh-HK", "zht"},
        {"zh_CN@pinyin", "zhs"},
    };
    for (auto [locale, lang] : cases) EXPECT_EQ(eng::languageFromLocale(locale), lang) << locale;
}

TEST_F(DesktopSide, LangFlagOverridesTheLocale) {
    // The locale comes from the first of these that is set.
    const char* const vars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* v : vars) {
        if (const char* e = std::getenv(v)) saved.emplace_back(v, e);
        unsetenv(v);
    }
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* flag;
        const char* reported;
        const char* language = "";  // LANGUAGE, read as gettext reads it
    };
    const Case cases[] = {
        {"", "th_TH.UTF-8", "", "th"},
        {"ja_JP.UTF-8", "ru_RU.UTF-8", "", "ja"},
        {"", "hi_IN", "ja", "ja"},
        {"ru_RU.UTF-8", "", "zht", "zht"},
        {"", "", "", "en"},
        {"", "en_US.UTF-8", "", "de", "de_DE:en"},
        {"", "en_US.UTF-8", "", "vi", "kok:tlh:vi_VN:ja"},
        {"", "de_DE.UTF-8", "", "de", "kok:"},
        {"", "de_DE.UTF-8", "", "zht", "zh_TW"},
        {"", "de_DE.UTF-8", "fr", "fr", "ja"},
        {"C", "", "", "en", "ja"},
        {"", "POSIX", "", "en", "ja"},
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        setenv("LANGUAGE", c.language, 1);
        auto platform = start("quiet", c.flag);
        EXPECT_EQ(Adapter::getInstance()->getLanguge(), c.reported)
            << c.lcAll << " " << c.lang << " " << c.flag << " " << c.language;
    }
    for (const char* v : vars) unsetenv(v);
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace
}  // namespace bwtest
