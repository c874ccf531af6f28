// Every shipped text draws with real glyphs in the face chosen for it, and complex scripts are shaped.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopPlatform.h"
#include "engine/Label.h"
#include "engine/Utf8.h"
#include "game/ui/UITextTable.h"
#include "support/test_env.h"

namespace {

const std::string kRoot = BW_TEST_RESOURCE_DIR;
const std::vector<std::string> kLanguages = {"de", "en", "es", "fr", "hi", "id", "it",  "ja",
                                             "ko", "pt", "ru", "th", "tr", "vi", "zhs", "zht"};

class LabelGlyphs : public bwtest::EngineTest {
protected:
    void TearDown() override {
        eng::Label::setLanguage("");
        bwtest::EngineTest::TearDown();
    }
    // The face opened on its own, apart from the label's font cache.
    static std::shared_ptr<TTF_Font> open(const eng::SystemFont& face) {
        if (!TTF_WasInit()) TTF_Init();
        std::string full = eng::FileUtils::getInstance().fullPathForFilename(face.path);
        return {full.empty() ? nullptr : TTF_OpenFontIndex(full.c_str(), 20, face.index), [](TTF_Font* f) {
                    if (f) TTF_CloseFont(f);
                }};
    }
    static float widthOf(const std::string& text) {
        auto l = eng::Label::createWithSystemFont(text, "", 40);
        return l->getTexture() ? l->getContentSize().width : 0.0f;
    }
};

std::vector<std::string> prices() {
    std::vector<std::string> out;
    std::string all = DesktopPlatform::kSandboxPrices;
    for (size_t pos = 0; pos <= all.size();) {
        size_t bar = all.find('|', pos);
        if (bar == std::string::npos) bar = all.size();
        out.push_back(all.substr(pos, bar - pos));
        pos = bar + 1;
    }
    return out;
}

TEST_F(LabelGlyphs, EveryTextAndPriceHasAGlyphForEachCharacterInItsFace) {
    // The face a language's Han characters must take: each Chinese and Japanese its own collection face.
    const std::pair<const char*, long> cjkFace[] = {{"ja", 0}, {"zhs", 2}, {"zht", 3}};
    for (const std::string& lang : kLanguages) {
        eng::Label::setLanguage(lang);
        auto table = splitTextTable(bwtest::readText(kRoot + "tex/" + lang + ".txt"));
        std::vector<std::string> texts(table.begin(), table.end());
        texts.push_back(table[4] + table[5]);
        for (const std::string& p : prices()) texts.push_back(p);
        for (const std::string& text : texts) {
            ASSERT_FALSE(text.empty()) << lang;
            eng::SystemFont face = eng::Label::systemFontFor(text);
            auto font = open(face);
            ASSERT_TRUE(font) << lang << ": cannot open " << face.path << " face " << face.index;
            for (uint32_t cp : eng::decodeUtf8(text)) {
                EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), cp))
                    << lang << ": U+" << std::hex << cp << " missing in " << face.path << " for \"" << text << "\"";
            }
            auto label = eng::Label::createWithSystemFont(text, "", 25, eng::Size(400, 0));
            EXPECT_TRUE(label->getTexture()) << lang << " \"" << text << "\"";
        }
        for (auto [cjk, index] : cjkFace) {
            if (lang != cjk) continue;
            eng::SystemFont face = eng::Label::systemFontFor(table[0]);
            EXPECT_NE(face.path.find(".ttc"), std::string::npos) << lang;
            EXPECT_EQ(face.index, index) << lang;
        }
    }
}

TEST_F(LabelGlyphs, ScriptsPickTheirFaceAndShapingScript) {
    struct Case {
        const char* text;
        eng::TextScript script;
        const char* shaping;
        const char* file;  // part of the chosen face's file name
    };
    // Latin in the game's rounded face (Vietnamese and Turkish too), Cyrillic in the rounded face with
    // upright Cyrillic letters; a mix no rounded face covers falls to one that covers it all.
    const Case cases[] = {
        {"Score 120", eng::TextScript::Latin, "", "Comfortaa"},
        {"Ağaç, Việt, Größe", eng::TextScript::Latin, "", "Comfortaa"},
        {"Видео", eng::TextScript::Cyrillic, "Cyrl", "NanumSquareRound"},
        {"Привет, ağaç, Việt", eng::TextScript::Cyrillic, "Cyrl", "DejaVuSans"},
        {"점수 120", eng::TextScript::Hangul, "Hang", "NanumSquareRound"},
        {"ゴールド 5", eng::TextScript::Kana, "Kana", "NotoSansCJK"},
        {"金币 5", eng::TextScript::Han, "Hani", "NotoSansCJK"},
        {"ทอง 5", eng::TextScript::Thai, "Thai", "Waree"},
        {"गोल्ड 5", eng::TextScript::Devanagari, "Deva", "Lohit-Devanagari"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::scriptOf(c.text), c.script) << c.text;
        eng::SystemFont face = eng::Label::systemFontFor(c.text);
        EXPECT_EQ(face.script, c.shaping) << c.text;
        EXPECT_NE(face.path.find(c.file), std::string::npos) << c.text << ": " << face.path;
    }
    // Prices and counts draw bold: another file of the same family.
    eng::SystemFont bold = eng::Label::systemFontFor("1100", true);
    EXPECT_NE(bold.path.find("Comfortaa-Bold"), std::string::npos) << bold.path;
}

TEST_F(LabelGlyphs, DevanagariAndThaiAreShaped) {
    // A shaped cluster is narrower than its characters set one after another: the vowel sign of कि
    // moves before its consonant, क्ष joins into one conjunct, the marks of กิ่ stack on their consonant.
    const std::vector<std::vector<std::string>> clusters = {
        {"क", "ि"},
        {"क", "्", "ष"},
        {"ก", "ิ", "่"},
    };
    for (const auto& parts : clusters) {
        std::string whole;
        float apart = 0;
        for (const std::string& p : parts) {
            whole += p;
            apart += widthOf(p);
        }
        float shaped = widthOf(whole);
        ASSERT_GT(shaped, 0) << whole;
        EXPECT_LT(shaped, apart * 0.8f) << whole;
    }
    // Stacked, not overlapping: the tone mark over a vowel sign sits higher than over the bare consonant.
    auto inkTop = [](const std::string& text) {
        auto l = eng::Label::createWithSystemFont(text, "", 60);
        const auto& tex = l->getTexture();
        for (int y = 0; y < tex->getPixelsHigh(); ++y)
            for (int x = 0; x < tex->getPixelsWide(); ++x)
                if (tex->getPixels()[(static_cast<size_t>(y) * tex->getPixelsWide() + x) * 4 + 3] > 64) return y;
        return tex->getPixelsHigh();
    };
    EXPECT_LT(inkTop("กิ่"), inkTop("ก่") - 5);
}

}  // namespace
