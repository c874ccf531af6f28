// The level tool: the check of hand-made map files, and bw-maps check and solve as programs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/puzzle/level_check.h"

namespace {

// Both build macros are joined to the rest without a separator, so their values have to end in a
// slash.
const std::string kFixtures = std::string(BW_SOURCE_DIR) + "tests/puzzle/fixtures/";
const std::string kTool = std::string(BW_BINARY_DIR) + "tools/maps/bw-maps";

std::string fixtureText(const std::string& name) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(kFixtures + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& p : v) s += p + "\n";
    return s;
}

struct FixtureCase {
    const char* file;
    std::vector<std::string> problems;  // substrings, in order; empty: the file passes
};

TEST(LevelCheck, HandMadeFiles) {
    const std::vector<FixtureCase> cases = {
        {"triangle.json", {}},
        {"one_way_and_two_pass.json", {}},
        {"against_one_way.json", {"answer step 1 (pin 1 to 0) follows no line"}},
        {"ERROR_map_stage5_2.json", {"\"answer\" has 0 entries, expected 3", "answer step 1"}},
        {"short_map.json", {"\"map\" has 7 entries, expected 9"}},
        {"stray_triple.json", {"incomplete triple", "\"lineDirPos\" names no line from pin 1 to pin 1"}},
        {"pass_too_many.json",
         {"\"lineNumber\" is 4 but the lines demand 3 passes",
          "answer step 4 (pin 0 to 1) passes a line that needs no more"}},
        {"unparsable.json", {"unparsable"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto problems = puzzle::checkMapText(fixtureText(c.file));
        // The counts have to match exactly, so one problem too many fails as well. Stopping here
        // also keeps c.problems[i] within bounds.
        ASSERT_EQ(problems.size(), c.problems.size()) << joined(problems);
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
    }
}

TEST(LevelCheck, AnswerMustFinishEveryLine) {
    auto problems = puzzle::checkMapText(
        R"({"pinNumber":3,"lineNumber":3,"startPin":0,"pinPoints":[0,0,1,1,2,2],"map":[0,1,1,1,0,1,1,1,0],"answer":[1,0,2]})");
    // The board is a triangle with one pass per line, and the answer goes from 0 to 1 and straight
    // back over the used line. The line between 1 and 2 stays unpassed too, but after a failed
    // step it is not reported.
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_NE(problems[0].find("answer step 2 (pin 1 to 0) passes a line that needs no more passes"),
              std::string::npos);

    auto unfinished = puzzle::checkMapText(
        R"({"pinNumber":2,"lineNumber":1,"startPin":0,"pinPoints":[0,0,1,1],"map":[0,2,2,0],"answer":[1]})");
    // Entries of 2 both ways make one two-way line that needs 2 passes, so the lineNumber of 1 and
    // the single answer step each give a problem.
    ASSERT_EQ(unfinished.size(), 2u) << joined(unfinished);
    EXPECT_NE(unfinished[0].find("\"lineNumber\" is 1 but the lines demand 2 passes"), std::string::npos);
    EXPECT_NE(unfinished[1].find("leaves the line from pin 1 to pin 0 with 1 of 2 passes"), std::string::npos);
}

struct ToolRun {
    // Stays -1 if the pipe to the tool could not be opened; a tool ended by a signal gives -1 too.
    int status = -1;
    std::string out;
};

ToolRun run(const std::string& args) {
    ToolRun r;
    FILE* p = popen((kTool + " " + args + " 2>/dev/null").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // The output is read to its end before pclose, so the tool never writes into a closed pipe.
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    // pclose returns a wait status, not the exit code itself: on Linux, exit code 1 arrives as
    // 256.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class LevelTool : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "bw-maps is not built at " << kTool;
    }
};

TEST_F(LevelTool, CheckPassesGoodFilesAndNamesEachFailingOne) {
    ToolRun good = run("check " + kFixtures + "triangle.json " + kFixtures + "one_way_and_two_pass.json");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "");

    ToolRun mixed = run("check " + kFixtures + "triangle.json " + kFixtures + "against_one_way.json " + kFixtures +
                        "unparsable.json");
    EXPECT_EQ(mixed.status, 1);
    std::vector<std::string> lines;
    std::istringstream in(mixed.out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u) << mixed.out;
    // rfind with position 0 can match only at the start of the line, which makes this a prefix
    // test.
    EXPECT_EQ(lines[0].rfind(kFixtures + "against_one_way.json: answer step 1", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind(kFixtures + "unparsable.json: unparsable", 0), 0u) << lines[1];

    // A named file that does not exist counts as a failing file and gives 1; naming no file at all
    // gives 2.
    EXPECT_EQ(run("check " + kFixtures + "no_such_file.json").status, 1);
    EXPECT_EQ(run("check").status, 2);
}

TEST_F(LevelTool, SolvePrintsOneJsonObject) {
    // The answer lists the pins after startPin, so the stroke here is 0, 1, 2, 0 and its last
    // entry equals endPin.
    ToolRun tri = run("solve " + kFixtures + "triangle.json");
    EXPECT_EQ(tri.status, 0);
    EXPECT_EQ(tri.out, "{\"ok\":true,\"startPin\":0,\"endPin\":0,\"answer\":[1,2,0],\"checkMessage\":\"\"}\n");

    ToolRun oneWay = run("solve " + kFixtures + "one_way_and_two_pass.json");
    EXPECT_EQ(oneWay.out, "{\"ok\":true,\"startPin\":2,\"endPin\":1,\"answer\":[0,1,2,1],\"checkMessage\":\"\"}\n");

    // The one-way pair of 2 and 1 passes: the search treats it as two-way once the counts meet.
    ToolRun pair = run("solve " + kFixtures + "ERROR_map_stage5_2.json");
    // A board without a solution still prints its object, with status 1. An unparsable file gives
    // status 2 and leaves the standard output empty.
    EXPECT_EQ(pair.status, 1);
    EXPECT_EQ(pair.out, "{\"ok\":false,\"startPin\":1,\"endPin\":0,\"answer\":[],\"checkMessage\":\"No Root\"}\n");

    ToolRun bad = run("solve " + kFixtures + "unparsable.json");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
}

}  // namespace
