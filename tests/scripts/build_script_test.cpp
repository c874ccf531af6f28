// scripts/build: the job count it hands to the build comes from -j N, else CMAKE_BUILD_PARALLEL_LEVEL,
// else the cores; a count that is no whole number above 0 is refused before anything runs.
#include <gtest/gtest.h>

#include <string>

#include "support/test_env.h"

namespace {

// Runs scripts/build with a stand-in cmake on the PATH that only notes how it was called.
struct ScriptRun {
    int status;
    std::string calls;
};

ScriptRun buildScript(const bwtest::TempDir& dir, const std::string& env, const std::string& args) {
    bwtest::writeText(dir.path + "bin/cmake", "#!/bin/sh\necho \"$*\" >> " + dir.path + "calls.txt\n");
    bwtest::exitStatus("chmod +x " + dir.path + "bin/cmake");
    bwtest::writeText(dir.path + "calls.txt", "");
    const int status = bwtest::exitStatus("env -u CMAKE_BUILD_PARALLEL_LEVEL PATH=" + dir.path + "bin:$PATH " + env +
                                          " BW_BUILD_DIR=" + dir.path + "build " + BW_SOURCE_DIR + "scripts/build " +
                                          args + " >/dev/null 2>&1");
    return {status, bwtest::readText(dir.path + "calls.txt")};
}

TEST(BuildScript, HandsTheJobCountToTheBuild) {
    bwtest::TempDir dir;
    // The cores as the script counts them (nproc: the ones this process may run on).
    bwtest::exitStatus("nproc > " + dir.path + "cores.txt");
    const std::string cores = bwtest::linesOf(bwtest::readText(dir.path + "cores.txt")).at(0);
    struct Case {
        const char* what;
        std::string env, args, jobs;
    };
    const Case cases[] = {
        {"-j N", "", "-j 3", "-j 3"},
        {"-jN", "", "-j7 -DBW_WERROR=ON", "-j 7"},
        {"--jobs N", "", "--jobs 2", "-j 2"},
        {"the environment", "CMAKE_BUILD_PARALLEL_LEVEL=5", "", "-j 5"},
        {"-j before the environment", "CMAKE_BUILD_PARALLEL_LEVEL=5", "-j 4", "-j 4"},
        {"the cores", "", "", "-j " + cores},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScriptRun run = buildScript(dir, c.env, c.args);
        ASSERT_EQ(run.status, 0) << run.calls;
        const auto calls = bwtest::linesOf(run.calls);
        ASSERT_EQ(calls.size(), 2u) << run.calls;
        EXPECT_NE(calls[1].find("--build " + dir.path + "build " + c.jobs), std::string::npos) << calls[1];
        // What is not a job count still reaches the configure step (as its own word: the temp
        // folder's random name may hold "-j" too).
        EXPECT_EQ((calls[0] + " ").find(" -j"), std::string::npos) << calls[0];
    }
    EXPECT_NE(bwtest::linesOf(buildScript(dir, "", "-j7 -DBW_WERROR=ON").calls)[0].find("-DBW_WERROR=ON"),
              std::string::npos);
    for (const char* bad : {"-j x", "-j 0", "-j", "--jobs -3"}) {
        SCOPED_TRACE(bad);
        const ScriptRun run = buildScript(dir, "", bad);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.calls, "");
    }
}

}  // namespace
