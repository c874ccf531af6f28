// Labels in a box: a text far longer than its box is drawn only inside the box when asked to, and
// the part shown is the part of the rendered text that lies there.
#include "engine/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "support/test_env.h"

namespace {

// Keeps each textured quad's source rectangle and corners.
class QuadRecorder : public eng::Renderer {
public:
    struct Quad {
        eng::Rect src;
        std::vector<eng::Vec2> corners;
    };
    void beginFrame(eng::Color4B) override {}
    void drawTexturedQuad(eng::Texture&, const eng::Rect& src, const eng::Vec2 corners[4], eng::Color4B) override {
        quads.push_back({src, {corners, corners + 4}});
    }
    void drawSolidQuad(const eng::Vec2[4], eng::Color4B) override {}
    void setClip(std::optional<eng::Rect>) override {}
    void endFrame() override {}
    std::vector<Quad> quads;
};

class LabelBoxTest : public bwtest::EngineTest {};

TEST_F(LabelBoxTest, ALongTextIsDrawnOnlyInsideItsBoxWhenClipped) {
    const eng::Size box(200, 100);
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "price ";
    auto label = eng::Label::createWithSystemFont(longText, "", 25, box, eng::TextHAlignment::CENTER,
                                                  eng::TextVAlignment::CENTER);
    ASSERT_TRUE(label->getTexture());
    const float textHigh = static_cast<float>(label->getTexture()->getPixelsHigh());
    ASSERT_GT(textHigh, box.height * 2) << "the fixture must overflow its box";
    label->setAnchorPoint(eng::Vec2(0, 0));

    struct Case {
        bool clip;
        float bottom, top, srcY, srcHigh;
    } cases[] = {
        // Unclipped it spills above and below the box by the same amount.
        {false, (box.height - textHigh) / 2, (box.height + textHigh) / 2, 0, textHigh},
        // Clipped: the box, showing the rows of the rendered text that lie in it (its middle).
        {true, 0, box.height, (textHigh - box.height) / 2, box.height},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        label->setClipToBox(c.clip);
        QuadRecorder r;
        label->draw(r, eng::AffineTransform(), eng::Color4B(255, 255, 255, 255));
        ASSERT_EQ(r.quads.size(), 1u);
        const auto& q = r.quads[0];
        EXPECT_FLOAT_EQ(q.corners[0].y, c.bottom);
        EXPECT_FLOAT_EQ(q.corners[2].y, c.top);
        EXPECT_FLOAT_EQ(q.src.origin.y, c.srcY);
        EXPECT_FLOAT_EQ(q.src.size.height, c.srcHigh);
    }
}

}  // namespace
