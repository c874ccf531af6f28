// The command-line flags: parsing, refusals, and --help naming exactly the flags the parser takes.
#include "desktop/Options.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <regex>
#include <set>

namespace {

// Parses a list of words as argv, with no BRINDLEWICK_* variables in the environment.
bool parse(std::vector<std::string> words, Options& o, std::string& error) {
    // A value set in the caller's shell would reach the parser as a default and change what a test
    // sees. The removal lasts for the rest of the process, so a test that needs one of these
    // variables must set it itself and not go through this helper.
    for (const char* v :
         {"BRINDLEWICK_RESOURCES", "BRINDLEWICK_CONTENT_SERVER", "BRINDLEWICK_POLICY_SERVER", "BRINDLEWICK_CA_FILE"})
        ::unsetenv(v);
    // parseOptions gets a real argv, where element 0 is the program name and the flags start at 1.
    // The vector was passed by value, so the caller's list stays as it was.
    words.insert(words.begin(), "brindlewick");
    std::vector<char*> argv;
    // These pointers lead into the strings of `words`, so nothing may be added to or removed from
    // it between here and the call. No null pointer closes the array; the count alone bounds it.
    for (auto& w : words) argv.push_back(w.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

}  // namespace

TEST(Options, ValuesLandInTheirFields) {
    Options o;
    std::string error;
    // -h and --version stand last and --resources is given twice, so one call covers short flags,
    // switches, values and repetition.
    ASSERT_TRUE(parse({"--headless",
                       "--resources",
                       "a",
                       "--resources",
                       "b",
                       "--writable",
                       "w",
                       "--lang",
                       "ko",
                       "--now",
                       "12.5",
                       "--platform",
                       "quiet",
                       "--log",
                       "l",
                       "--platform-log",
                       "p",
                       "--input-script",
                       "s",
                       "--frames",
                       "3",
                       "--screenshot",
                       "x.png",
                       "--start",
                       "challenge:7",
                       "--content-server",
                       "https://localhost:1",
                       "--ca-file",
                       "ca.pem",
                       "-h",
                       "--version"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    // A repeated --resources adds to the list in the order given, where the other flags here hold
    // a single value.
    EXPECT_EQ(o.resources, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o.writable, "w");
    EXPECT_EQ(o.lang, "ko");
    EXPECT_EQ(o.now, 12.5);
    EXPECT_EQ(o.platform, "quiet");
    EXPECT_EQ(o.logFile, "l");
    EXPECT_EQ(o.platformLog, "p");
    EXPECT_EQ(o.inputScript, "s");
    EXPECT_EQ(o.frames, 3);
    EXPECT_EQ(o.screenshot, "x.png");
    EXPECT_EQ(o.start, "challenge:7");
    EXPECT_EQ(o.contentServer, "https://localhost:1");
    EXPECT_EQ(o.caFile, "ca.pem");
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.version);
}

TEST(Options, NowTakesTheWholeSaneRange) {
    // Both ends belong to the range: 0 and 253402300799 pass here, while -1 and 253402300800 are
    // refused in the bad input test.
    for (const char* v : {"0", "1700000000.25", "253402300799"}) {
        Options o;
        std::string error;
        EXPECT_TRUE(parse({"--now", v}, o, error)) << v << ": " << error;
        EXPECT_EQ(o.now, std::strtod(v, nullptr));
    }
}

TEST(Options, FlagsReplaceTheEnvironmentsResourceRoot) {
    ::setenv("BRINDLEWICK_RESOURCES", "env", 1);
    // The argv is built by hand because parse() would unset the variable this test has just set.
    std::vector<std::string> words = {"brindlewick", "--resources", "a", "--resources", "b"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    Options withFlags, withoutFlags;
    std::string error;
    ASSERT_TRUE(parseOptions(static_cast<int>(argv.size()), argv.data(), withFlags, error));
    // A count of 1 hides the four flag words behind the program name, so the same array serves as
    // a command line without flags.
    ASSERT_TRUE(parseOptions(1, argv.data(), withoutFlags, error));
    ::unsetenv("BRINDLEWICK_RESOURCES");
    // The variable's "env" is dropped once a flag names a root; it is not kept in front of "a" and
    // "b".
    EXPECT_EQ(withFlags.resources, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(withoutFlags.resources, (std::vector<std::string>{"env"}));
}

TEST(Options, BadInputIsRefusedWithAReason) {
    const char* kNowRange = "--now takes seconds since 1970 (0 to 253402300799)";
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown flag --bogus"},
        {{"--writable"}, "--writable needs a value"},
        {{"--headless", "--log"}, "--log needs a value"},
        {{"--now", "soon"}, kNowRange},
        {{"--now", "-1"}, kNowRange},
        {{"--now", "nan"}, kNowRange},
        {{"--now", "inf"}, kNowRange},
        {{"--now", "-inf"}, kNowRange},
        {{"--now", "1e300"}, kNowRange},
        {{"--now", ""}, kNowRange},
        {{"--now", "253402300800"}, kNowRange},
        {{"--now", "12abc"}, kNowRange},
        {{"--platform", "store"}, "--platform takes sandbox, quiet or none"},
        {{"--frames", "2.5"}, "--frames takes a whole number"},
        {{"--start", "stage:0"}, "--start takes stage:N, challenge:N (N from 1 to 3099) or editor"},
        {{"--start", "challenge:3100"}, "--start takes stage:N, challenge:N (N from 1 to 3099) or editor"},
        {{"--start", "menu"}, "--start takes stage:N, challenge:N (N from 1 to 3099) or editor"},
        {{"--content-server", "http://x"}, "a server address must be https://host[:port], not http://x"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.words, o, error)) << c.words[0];
        EXPECT_EQ(error, c.error);
    }
}

TEST(Options, HelpNamesEveryFlagTheParserTakesAndNoOther) {
    const std::string help = usageText();
    std::set<std::string> shown;
    // Two hyphens are required, so the short -h is not collected. The match is greedy, so
    // --platform-log is taken whole and not as --platform.
    const std::regex flag(R"(--[a-z-]+)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), flag); it != std::sregex_iterator(); ++it)
        shown.insert(it->str());
    const auto names = flagNames();
    // Sets make the comparison blind to order and to a flag the help mentions twice.
    EXPECT_EQ(shown, std::set<std::string>(names.begin(), names.end()));
    for (const auto& name : shown) {
        // Each line of help that names a flag with a placeholder takes a value; a switch does not.
        const size_t at = help.find("  " + name);
        ASSERT_NE(at, std::string::npos) << name;
        // The two characters after the name tell the kinds apart: " N" is one space and a
        // placeholder, two spaces are the gap before a switch's description. The search takes the
        // first hit, so --platform must be listed before --platform-log; otherwise `rest` would be
        // "-l" and the flag would be tried without its value.
        const std::string rest = help.substr(at + 2 + name.size(), 2);
        const bool takesValue = rest.size() == 2 && rest[0] == ' ' && rest[1] != ' ';
        Options o;
        std::string error;
        // Flags that check their value get one they accept; "1" does for the rest, as a number or
        // as a path. A new flag with a stricter value needs its own branch here.
        const std::string value = name == "--start"                          ? "editor"
                                  : name == "--platform"                     ? "none"
                                  : name.find("server") != std::string::npos ? "https://localhost"
                                                                             : "1";
        if (takesValue) {
            EXPECT_TRUE(parse({name, value}, o, error)) << name << ": " << error;
        } else {
            EXPECT_TRUE(parse({name}, o, error)) << name << ": " << error;
        }
    }
    EXPECT_NE(help.find("--start stage:N|challenge:N|editor"), std::string::npos) << help;
}
