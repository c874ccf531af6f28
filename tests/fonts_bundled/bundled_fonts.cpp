// The bundled resolver: a family is the resource fonts/web/<family without spaces>[Bold].ttf.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/FileUtils.h"
#include "engine/FontFind.h"
#include "engine/Label.h"
#include "support/test_env.h"

namespace {

class BundledFonts : public bwtest::EngineTest {
protected:
    void SetUp() override {
        bwtest::EngineTest::SetUp();
        // Real faces under the bundled names, in a resource root searched first.
        std::filesystem::create_directories(tree.path + "fonts/web");
        for (auto [from, to] :
             {std::pair{"comfortaa/Comfortaa-Regular.ttf", "Comfortaa.ttf"},
              std::pair{"comfortaa/Comfortaa-Bold.ttf", "ComfortaaBold.ttf"}, std::pair{"tlwg/Waree.ttf", "Waree.ttf"}})
            std::filesystem::create_symlink(std::string("/usr/share/fonts/truetype/") + from,
                                            tree.path + "fonts/web/" + to);
        eng::FileUtils::getInstance().setSearchRoots({tree.path, BW_TEST_RESOURCE_DIR});
    }
    bwtest::TempDir tree;
};

TEST_F(BundledFonts, FamiliesMapToTheirResourceFiles) {
    struct Case {
        const char* family;
        bool bold;
        const char* path;
    };
    const Case cases[] = {
        {"Comfortaa", false, "fonts/web/Comfortaa.ttf"},
        {"Comfortaa", true, "fonts/web/ComfortaaBold.ttf"},
        // One weight bundled serves both.
        {"Waree", true, "fonts/web/Waree.ttf"},
        {"Noto Sans CJK JP", false, ""},
    };
    for (const Case& c : cases) {
        eng::FontFile f = eng::findFontFamily(c.family, c.bold, "");
        EXPECT_EQ(f.path, c.path) << c.family;
        EXPECT_EQ(f.index, 0) << c.family;
    }
    // Labels open the bundled files and draw with them.
    EXPECT_EQ(eng::Label::systemFontFor("Score", true).path, "fonts/web/ComfortaaBold.ttf");
    EXPECT_EQ(eng::Label::systemFontFor("ทอง").path, "fonts/web/Waree.ttf");
    auto label = eng::Label::createWithSystemFont("ทอง 1030", "", 25, eng::Size(200, 100));
    EXPECT_TRUE(label->getTexture());
}

}  // namespace
