// The built-in resource root is found from where the executable stands, installed or in a build tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/ResourceRoot.h"
#include "support/test_env.h"

TEST(ResourceRoot, FoundBesideTheExecutable) {
    bwtest::TempDir dir;
    const std::string p = dir.path;
    // An installed prefix, a build tree, a build tree whose tree lacks data/, a stray resources/ folder
    // outside any build, and an install beside a build tree (the installed tree wins).
    for (const char* tree : {"usr/share/brindlewick/data", "build/resources/data", "empty/resources/fonts",
                             "stray/resources/data", "both/share/brindlewick/data", "both/resources/data"})
        std::filesystem::create_directories(p + tree);
    for (const char* cache : {"build/CMakeCache.txt", "empty/CMakeCache.txt", "both/CMakeCache.txt"})
        bwtest::writeText(p + cache, "");
    struct Case {
        std::string exe, root;
    };
    const Case cases[] = {
        {p + "usr/bin/brindlewick", p + "usr/share/brindlewick/"},
        {p + "build/desktop/brindlewick", p + "build/resources/"},
        {p + "build/tools/soak/bw-soak", p + "build/resources/"},
        {p + "empty/desktop/brindlewick", ""},
        {p + "stray/desktop/brindlewick", ""},
        {p + "both/bin/brindlewick", p + "both/share/brindlewick/"},
        {p + "nowhere/bin/brindlewick", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(builtinResourceRoot(c.exe), c.root) << c.exe;
}

TEST(ResourceRoot, TheRunningTestFindsTheBuildsTree) {
    std::string exe = executablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(std::filesystem::equivalent(exe, "/proc/self/exe"));
    std::string root = builtinResourceRoot(exe);
    ASSERT_FALSE(root.empty());
    EXPECT_TRUE(std::filesystem::equivalent(root, std::string(BW_BINARY_DIR) + "resources"));
}
