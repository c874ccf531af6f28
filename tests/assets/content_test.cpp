// The text files, the default save record, the sounds and the skeleton files of the built tree.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Skeleton.h"
#include "game/player/PlayerInfo.h"
#include "support/test_env.h"

namespace {

const std::string kRoot = BW_TEST_RESOURCE_DIR;
const std::vector<std::string> kLanguages = {"de", "en", "es", "fr", "hi", "id", "it",  "ja",
                                             "ko", "pt", "ru", "th", "tr", "vi", "zhs", "zht"};
// Languages written without spaces between words: text 4 runs into text 5 without one.
const std::vector<std::string> kUnspaced = {"ja", "th", "zhs", "zht"};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Split the way the game reads its text table: at '\n', empty pieces skipped.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

TEST(AssetTexts, EveryLanguageHasTenSentencesWithUnixLineEnds) {
    for (const std::string& lang : kLanguages) {
        std::string text = readAll(kRoot + "tex/" + lang + ".txt");
        ASSERT_FALSE(text.empty()) << lang;
        EXPECT_EQ(text.find('\r'), std::string::npos) << lang;
        std::vector<std::string> lines = pieces(text);
        ASSERT_GE(lines.size(), 10u) << lang;
        for (size_t i = 0; i < 10; ++i) EXPECT_NE(lines[i].find_first_not_of(' '), std::string::npos) << lang << i;
        // Text 4 runs straight into text 5.
        if (std::find(kUnspaced.begin(), kUnspaced.end(), lang) == kUnspaced.end()) {
            EXPECT_EQ(lines[4].back(), ' ') << lang;
        }
        EXPECT_NE(lines[5].front(), ' ') << lang;
        // Translations, not copies of the English file.
        if (lang != "en") {
            EXPECT_NE(text, readAll(kRoot + "tex/en.txt")) << lang;
        }
    }
}

class AssetTextFit : public bwtest::EngineTest {};

// Each text rendered the way the popups render it fits the box they give it.
TEST_F(AssetTextFit, EveryTextFitsItsPopupBox) {
    struct Box {
        int text;
        float size, w, h;
    };
    const Box boxes[] = {
        {0, 25, 400, 100}, {1, 25, 400, 100}, {2, 25, 500, 100}, {3, 35, 500, 100},
        {7, 25, 400, 100}, {8, 25, 400, 100}, {9, 25, 400, 100},
    };
    for (const std::string& lang : kLanguages) {
        std::vector<std::string> t = pieces(readAll(kRoot + "tex/" + lang + ".txt"));
        ASSERT_GE(t.size(), 10u) << lang;
        auto rendered = [](const std::string& s, float size, float w, float h) {
            auto l = eng::Label::createWithSystemFont(s, "", size, eng::Size(w, h), eng::TextHAlignment::CENTER,
                                                      eng::TextVAlignment::CENTER);
            return l->getTexture();
        };
        for (const Box& b : boxes) {
            auto tex = rendered(t[static_cast<size_t>(b.text)], b.size, b.w, b.h);
            ASSERT_TRUE(tex) << lang << " text " << b.text;
            EXPECT_LE(tex->getPixelsWide(), b.w) << lang << " text " << b.text;
            EXPECT_LE(tex->getPixelsHigh(), b.h) << lang << " text " << b.text;
        }
        // The review body (texts 4 and 5) sits 60 below its title's centre: they must not overlap.
        auto title = rendered(t[3], 35, 500, 100);
        auto body = rendered(t[4] + t[5], 25, 500, 200);
        ASSERT_TRUE(title && body) << lang;
        EXPECT_LE(body->getPixelsWide(), 500) << lang;
        EXPECT_LE(body->getPixelsHigh() / 2.0 + title->getPixelsHigh() / 2.0, 60.0 + 4.0) << lang;
    }
}

class AssetSaveRecord : public bwtest::EngineTest {};

TEST_F(AssetSaveRecord, DefaultRecordHoldsFirstStartValues) {
    std::string text = readAll(kRoot + "data/playerInfomation.json");
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsObject());
    for (const char* key : {"saveVersion", "gold", "bestScore", "challengeStageNumber", "lastContactDay",
                            "lastContactYear", "review", "stageClearNumber"})
        EXPECT_TRUE(doc.HasMember(key) && doc[key].IsUint()) << key;
    for (const char* key : {"Bgm", "Effect", "signIn"}) EXPECT_TRUE(doc.HasMember(key) && doc[key].IsBool()) << key;
    for (const char* key : {"name", "uuid"}) EXPECT_TRUE(doc.HasMember(key) && doc[key].IsString()) << key;
    ASSERT_TRUE(doc.HasMember("achiCheck") && doc["achiCheck"].IsArray());
    EXPECT_EQ(doc["achiCheck"].Size(), 9u);
    ASSERT_TRUE(doc.HasMember("tutorial") && doc["tutorial"].IsArray());
    EXPECT_EQ(doc["tutorial"].Size(), 3u);
    EXPECT_STREQ(doc["uuid"].GetString(), "");

    // With no save file the game adopts the default record.
    PlayerInfo::releaseInstance();
    PlayerInfo* p = PlayerInfo::getInstance();
    EXPECT_FALSE(p->saveFileFound);
    EXPECT_EQ(p->gold, 1000);
    EXPECT_TRUE(p->Bgm);
    EXPECT_TRUE(p->Effect);
    EXPECT_EQ(p->review, 1);
    EXPECT_EQ(p->challengeStageNumber, 1);
    EXPECT_EQ(p->bestScore, 0);
    EXPECT_FALSE(p->signIn);
    for (bool seen : p->tutorial) EXPECT_FALSE(seen);
    PlayerInfo::releaseInstance();
}

struct Wav {
    int rate = 0, channels = 0, bits = 0, format = 0;
    std::vector<int16_t> samples;
};

Wav readWav(const std::string& path) {
    Wav w;
    std::string b = readAll(path);
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
    };
    auto u16 = [&](size_t at) { return static_cast<int>(u32(at) & 0xFFFF); };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        size_t len = u32(at + 4);
        if (at + 8 + len > b.size()) break;
        if (id == "fmt ") {
            w.format = u16(at + 8);
            w.channels = u16(at + 10);
            w.rate = static_cast<int>(u32(at + 12));
            w.bits = u16(at + 22);
        } else if (id == "data") {
            w.samples.resize(len / 2);
            std::memcpy(w.samples.data(), b.data() + at + 8, w.samples.size() * 2);
        }
        at += 8 + len + (len & 1);
    }
    return w;
}

TEST(AssetSounds, MusicLoopsWithoutASeamAndEffectsAreShort) {
    for (int i = 1; i <= 7; ++i) {
        std::string name = "sound/wav/sound_" + std::to_string(i) + ".wav";
        Wav w = readWav(kRoot + name);
        ASSERT_EQ(w.format, 1) << name;  // PCM
        EXPECT_EQ(w.bits, 16) << name;
        ASSERT_GT(w.rate, 0) << name;
        ASSERT_FALSE(w.samples.empty()) << name;
        double seconds = static_cast<double>(w.samples.size()) / w.rate / w.channels;
        int peak = 0, biggestStep = 0;
        for (size_t s = 0; s < w.samples.size(); ++s) {
            peak = std::max(peak, std::abs(static_cast<int>(w.samples[s])));
            if (s > 0) biggestStep = std::max(biggestStep, std::abs(w.samples[s] - w.samples[s - 1]));
        }
        EXPECT_GT(peak, 3000) << name << " is nearly silent";
        if (i == 1) {
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 40.0);
            // Going from the last sample back to the first is no bigger a step than the music makes anyway.
            int seam = std::abs(w.samples.front() - w.samples.back());
            EXPECT_LE(seam, biggestStep) << "the loop clicks";
        } else {
            EXPECT_LE(seconds, 3.0) << name;
            EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 500) << name;
            EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 500) << name;
        }
    }
}

class AssetSkeletons : public bwtest::EngineTest {};

TEST_F(AssetSkeletons, SkeletonFilesLoadAndHoldEveryNamedAnimation) {
    struct Case {
        const char* json;
        const char* atlas;
        std::vector<std::string> animations;
    };
    const Case cases[] = {
        {"spine/brindlewick.json",
         "spine/brindlewick.atlas",
         {"7.pin", "2.ingame_clear", "1.everyday", "4.result_colorpaper", "3.result_clear", "5.result_next",
          "6.reward_result", "8.round"}},
        {"spine/tutorial.json", "spine/tutorial.atlas", {"tutorial_1", "tutorial_2", "tutorial_3"}},
    };
    const std::vector<std::string> loops = {"7.pin",      "1.everyday", "5.result_next", "6.reward_result",
                                            "tutorial_1", "tutorial_2", "tutorial_3"};
    for (const Case& c : cases) {
        bwtest::LogCapture log;
        auto skel = eng::SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1.0f);
        ASSERT_TRUE(skel) << c.json;
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        for (const std::string& name : c.animations) {
            ASSERT_TRUE(skel->setAnimation(0, name, false)) << name;
            float d = skel->getAnimationDuration();
            bool loops_ = std::find(loops.begin(), loops.end(), name) != loops.end();
            // Effects played once stay short; loops may run longer.
            EXPECT_GE(d, 0.5f) << name;
            EXPECT_LE(d, loops_ ? 6.0f : 2.0f) << name;
            // Something is shown while it plays.
            skel->update(d / 2);
            int shown = 0;
            for (const auto& child : skel->getChildren())
                if (child->isVisible() && child->getOpacity() > 0) ++shown;
            EXPECT_GT(shown, 0) << name;
        }
        EXPECT_EQ(skel->getAnimationNames().size(), c.animations.size()) << c.json;
    }
}

TEST_F(AssetSkeletons, OnceEffectsAreGoneOrRestingAtTheirEnd) {
    // Confetti and the clear burst leave nothing on screen; the medal stays.
    auto skel = eng::SkeletonAnimation::createWithJsonFile("spine/brindlewick.json", "spine/brindlewick.atlas", 1.0f);
    ASSERT_TRUE(skel);
    auto visible = [&] {
        int n = 0;
        for (const auto& child : skel->getChildren())
            if (child->isVisible() && child->getOpacity() > 0) ++n;
        return n;
    };
    for (const char* gone : {"4.result_colorpaper", "2.ingame_clear", "8.round"}) {
        ASSERT_TRUE(skel->setAnimation(0, gone, false));
        skel->update(10.0f);
        EXPECT_EQ(visible(), 0) << gone;
    }
    ASSERT_TRUE(skel->setAnimation(0, "3.result_clear", false));
    skel->update(10.0f);
    ASSERT_TRUE(skel->getPart("medal"));
    EXPECT_EQ(skel->getPart("medal")->getOpacity(), 255);
}

}  // namespace
