// A label with a width to keep: a gold count that grows shrinks to its plate, a short one keeps its size.
#include <gtest/gtest.h>

#include <string>

#include "engine/Label.h"
#include "support/test_env.h"

namespace {

using LabelFit = bwtest::EngineTest;

TEST_F(LabelFit, CountsShrinkToTheirWidthAndNoFurther) {
    auto l = eng::Label::createWithSystemFont("100", "", 36, eng::Size(200, 100), eng::TextHAlignment::RIGHT,
                                              eng::TextVAlignment::BOTTOM);
    l->setBold(true);
    l->setFitWidth(120);
    struct Case {
        const char* text;
        bool shrinks;
    };
    const Case cases[] = {{"100", false}, {"123456789", true}, {"1030", false}, {"1234567890123456789012345", true}};
    for (const Case& c : cases) {
        l->setString(c.text);
        ASSERT_TRUE(l->getTexture()) << c.text;
        EXPECT_EQ(l->getShownFontSize() < 36, c.shrinks) << c.text << " at " << l->getShownFontSize();
        // A text too long even at the smallest readable size keeps that size instead of vanishing.
        if (l->getShownFontSize() > 12) {
            EXPECT_LE(l->getTexture()->getPixelsWide(), 120) << c.text;
        }
        EXPECT_GE(l->getShownFontSize(), 12) << c.text;
        EXPECT_EQ(l->getFontSize(), 36) << c.text;
        // One line: a count never wraps in its box.
        EXPECT_LT(l->getTexture()->getPixelsHigh(), 2 * l->getShownFontSize()) << c.text;
    }
}

}  // namespace
