// The page's flags: what a query string may set, and what it is refused.
#include <gtest/gtest.h>

#include "web/WebOptions.h"

namespace {

// Feeds parseWebOptions lists of flags and values, and checks that it either fills the options or
// returns false with a message. A full set comes first, then the defaults left by an empty list,
// then values to refuse and start places to accept.
TEST(WebOptions, KnownFlagsAreTakenAndAnythingElseIsRefused) {
    WebOptions o;
    std::string error;
    ASSERT_TRUE(parseWebOptions({"--lang", "ja", "--start", "stage:12", "--now", "1700000000.5", "--platform", "quiet",
                                 "--content-server", "https://127.0.0.1:8443", "--policy-server", "https://p.example"},
                                o, error))
        << error;
    EXPECT_EQ(o.lang, "ja");
    EXPECT_EQ(o.start, "stage:12");
    ASSERT_TRUE(o.now.has_value());
    EXPECT_DOUBLE_EQ(*o.now, 1700000000.5);
    EXPECT_EQ(o.platform, "quiet");
    EXPECT_EQ(o.contentServer, "https://127.0.0.1:8443");
    EXPECT_EQ(o.policyServer, "https://p.example");

    WebOptions plain;
    ASSERT_TRUE(parseWebOptions({}, plain, error));
    EXPECT_EQ(plain.platform, "sandbox");
    EXPECT_FALSE(plain.now.has_value());
    EXPECT_TRUE(plain.start.empty());
    EXPECT_EQ(plain.renderer, "software");
    WebOptions gl;
    ASSERT_TRUE(parseWebOptions({"--renderer", "gl"}, gl, error));
    EXPECT_EQ(gl.renderer, "gl");

    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    // Stages run from 1 to 1000, so 0 and 1001 fall just outside. The number must be the whole
    // text after the colon: stage:1x is refused, not read as stage 1.
    const Case refused[] = {
        {{"--lang"}, "a flag without its value"},
        {{"--frames", "3"}, "a desktop flag a page has no use for"},
        {{"--start", "stage:0"}, "a stage below the first"},
        {{"--start", "stage:1001"}, "a stage past the last"},
        {{"--start", "challenge:"}, "no number"},
        {{"--start", "stage:1x"}, "not a number"},
        {{"--start", "menu"}, "no such place"},
        {{"--now", "soon"}, "not a number"},
        {{"--now", "-5"}, "before 1970"},
        {{"--now", "inf"}, "not finite"},
        {{"--now", "1e999"}, "out of range"},
        {{"--platform", "store"}, "no such platform side"},
        {{"--renderer", "vulkan"}, "no such renderer"},
        {{"--content-server", "http://127.0.0.1"}, "not https"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        // New for each case, so a message left by an earlier refusal cannot pass for this one's.
        WebOptions r;
        std::string e;
        EXPECT_FALSE(parseWebOptions(c.args, r, e));
        EXPECT_FALSE(e.empty());
    }
    // The accepted side of the limits: editor needs no number, and stage:1000 is the last stage
    // itself.
    for (const char* start : {"editor", "challenge:1", "stage:1000"}) {
        WebOptions r;
        EXPECT_TRUE(parseWebOptions({"--start", start}, r, error)) << start << ": " << error;
    }
}

}  // namespace
