// File access: resource roots in order, reading, the writable directory and failing atomic writes.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "engine/FileUtils.h"
#include "support/test_env.h"

namespace {

void put(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Restores the singleton's roots and writable directory after each test.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoots = files().getSearchRoots();
        savedWritable = files().getWritablePath();
    }
    void TearDown() override {
        files().setSearchRoots(savedRoots);
        files().setWritablePath(savedWritable);
    }
    static eng::FileUtils& files() { return eng::FileUtils::getInstance(); }
    std::vector<std::string> savedRoots;
    std::string savedWritable;
};

TEST_F(FilesTest, RelativeNamesResolveInTheFirstRootHoldingThem) {
    bwtest::TempDir first, second;
    put(first.path + "both.txt", "from first");
    put(second.path + "both.txt", "from second");
    put(second.path + "deep/only_second.txt", "second only");
    std::filesystem::create_directories(first.path + "dir_in_first.txt");  // a directory is not a file
    put(second.path + "dir_in_first.txt", "the file");
    // Roots given without the trailing separator still work.
    files().setSearchRoots({first.path.substr(0, first.path.size() - 1), second.path});

    struct Case {
        const char* name;
        std::string full;
        std::string text;
    };
    const Case cases[] = {
        {"both.txt", first.path + "both.txt", "from first"},
        {"deep/only_second.txt", second.path + "deep/only_second.txt", "second only"},
        {"dir_in_first.txt", second.path + "dir_in_first.txt", "the file"},
        {"nowhere.txt", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files().fullPathForFilename(c.name), c.full);
        EXPECT_EQ(files().isFileExist(c.name), !c.full.empty());
        EXPECT_EQ(files().getStringFromFile(c.name), c.text);
    }

    // Swapping the order swaps the winner.
    files().setSearchRoots({second.path, first.path});
    EXPECT_EQ(files().getStringFromFile("both.txt"), "from second");
}

TEST_F(FilesTest, AbsoluteNamesAreUsedAsTheyAreAndBytesComeBackWhole) {
    bwtest::TempDir root, elsewhere;
    files().setSearchRoots({root.path});
    const std::string bytes("a\0b\xff\n\r", 6);
    put(elsewhere.path + "blob.bin", bytes);
    put(elsewhere.path + "empty.txt", "");

    EXPECT_EQ(files().fullPathForFilename(elsewhere.path + "blob.bin"), elsewhere.path + "blob.bin");
    EXPECT_TRUE(files().isFileExist(elsewhere.path + "blob.bin"));
    EXPECT_FALSE(files().isFileExist(elsewhere.path + "missing.bin"));
    EXPECT_FALSE(files().isFileExist(elsewhere.path));  // a directory
    auto data = files().getDataFromFile(elsewhere.path + "blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);

    // readFile tells an empty file from a missing one.
    std::string out = "stale";
    EXPECT_TRUE(files().readFile(elsewhere.path + "empty.txt", out));
    EXPECT_EQ(out, "");
    out = "stale";
    EXPECT_FALSE(files().readFile(elsewhere.path + "missing.txt", out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(files().readFile(elsewhere.path, out));
}

TEST_F(FilesTest, WritablePathIsCreatedAndEndsWithASeparator) {
    bwtest::TempDir base;
    files().setWritablePath(base.path + "a/b/c");
    EXPECT_EQ(files().getWritablePath(), base.path + "a/b/c/");
    EXPECT_TRUE(std::filesystem::is_directory(base.path + "a/b/c"));

    // A write below the writable directory makes the folders it needs.
    ASSERT_TRUE(files().writeStringToFile("x", files().getWritablePath() + "sub/dir/f.txt")) << files().lastError();
    EXPECT_EQ(slurp(base.path + "a/b/c/sub/dir/f.txt"), "x");
}

TEST_F(FilesTest, WriteReplacesTheFileKeepsItsModeAndLeavesNoTempFile) {
    bwtest::TempDir dir;
    const std::string target = dir.path + "save.json";
    put(target, "old contents that are longer than the new ones");
    ::chmod(target.c_str(), 0640);

    ASSERT_TRUE(files().writeStringToFile("new", target)) << files().lastError();
    EXPECT_EQ(slurp(target), "new");
    EXPECT_EQ(files().lastError(), "");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path), std::set<std::string>{"save.json"});

    const std::vector<uint8_t> bytes = {0, 1, 2, 0xfe, 0xff, 0};
    ASSERT_TRUE(files().writeDataToFile(bytes, target));
    EXPECT_EQ(files().getDataFromFile(target), bytes);
    ASSERT_TRUE(files().writeStringToFile("", target));
    EXPECT_EQ(slurp(target), "");
    EXPECT_EQ(entries(dir.path), std::set<std::string>{"save.json"});
}

// Runs a write in a child process (so limits and identities do not leak into the test program)
// and reports what it returned and the error text.
struct ChildWrite {
    bool ok = true;
    std::string error;
    bool childRan = false;
};

template <typename Prepare>
ChildWrite writeInChild(const std::string& data, const std::string& target, Prepare prepare) {
    ChildWrite result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (!prepare()) ::_exit(3);
        auto& f = eng::FileUtils::getInstance();
        bool ok = f.writeStringToFile(data, target);
        std::string msg = std::string(ok ? "1" : "0") + f.lastError();
        ssize_t w = ::write(fds[1], msg.data(), msg.size());
        ::_exit(w == static_cast<ssize_t>(msg.size()) ? 0 : 4);
    }
    ::close(fds[1]);
    std::string msg;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) msg.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !msg.empty()) {
        result.childRan = true;
        result.ok = msg[0] == '1';
        result.error = msg.substr(1);
    }
    return result;
}

class FailingWriteTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        // Root ignores permissions; the child then writes as an unprivileged user, who must be
        // able to reach the folder.
        ::chmod(base.path.c_str(), 0755);
        dir = base.path + "d/";
        target = dir + "save.json";
        put(target, oldContents);
    }
    void expectOldFileUntouched() {
        EXPECT_EQ(slurp(target), oldContents);
        EXPECT_EQ(entries(dir), std::set<std::string>{"save.json"});
    }
    bwtest::TempDir base;
    std::string dir, target;
    const std::string oldContents = std::string("{\"saveVersion\":7,\"gold\":120}\n\0tail", 34);
};

TEST_F(FailingWriteTest, ReadOnlyDirectoryKeepsTheOldFile) {
    ::chmod(dir.c_str(), 0555);
    ChildWrite r = writeInChild("replacement", target, [] {
        if (::geteuid() != 0) return true;
        const uid_t nobody = 65534;
        return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
    });
    ::chmod(dir.c_str(), 0755);
    ASSERT_TRUE(r.childRan);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, std::strerror(EACCES));
    expectOldFileUntouched();
}

TEST_F(FailingWriteTest, FileSizeLimitMidWriteRemovesTheTempFile) {
    const std::string big(256 * 1024, 'n');
    ChildWrite r = writeInChild(big, target, [] {
        // Over the limit write() fails with EFBIG instead of the process being killed.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{4096, 4096};
        return ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    });
    ASSERT_TRUE(r.childRan);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, std::strerror(EFBIG));
    expectOldFileUntouched();
}

TEST_F(FailingWriteTest, FailedRenameRemovesTheTempFile) {
    // The last step fails: a non-empty directory stands where the file should go.
    const std::string blocked = dir + "blocked";
    put(blocked + "/inside", "keep");
    EXPECT_FALSE(files().writeStringToFile("data", blocked));
    EXPECT_EQ(files().lastError(), std::strerror(EISDIR));
    EXPECT_EQ(slurp(blocked + "/inside"), "keep");
    EXPECT_EQ(entries(dir), (std::set<std::string>{"save.json", "blocked"}));
    // A later write that can succeed clears the error.
    EXPECT_TRUE(files().writeStringToFile("fine", target));
    EXPECT_EQ(files().lastError(), "");
}

TEST_F(FilesTest, RemoveRenameAndCreateDirectoryReportErrors) {
    bwtest::TempDir dir;
    put(dir.path + "a.txt", "A");

    EXPECT_TRUE(files().renameFile(dir.path + "a.txt", dir.path + "b.txt"));
    EXPECT_EQ(slurp(dir.path + "b.txt"), "A");
    EXPECT_FALSE(files().renameFile(dir.path + "a.txt", dir.path + "c.txt"));
    EXPECT_EQ(files().lastError(), std::strerror(ENOENT));

    EXPECT_TRUE(files().removeFile(dir.path + "b.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path + "b.txt"));
    EXPECT_FALSE(files().removeFile(dir.path + "b.txt"));
    EXPECT_EQ(files().lastError(), std::strerror(ENOENT));

    EXPECT_TRUE(files().createDirectory(dir.path + "x/y/z"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path + "x/y/z"));
    EXPECT_TRUE(files().createDirectory(dir.path + "x/y/z/"));  // already there
    put(dir.path + "file", "f");
    EXPECT_FALSE(files().createDirectory(dir.path + "file/sub"));
    EXPECT_EQ(files().lastError(), std::strerror(ENOTDIR));
}

// Sets environment variables for one scope (nullptr unsets) and puts the old values back.
class EnvScope {
public:
    EnvScope(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (auto [name, value] : vars) {
            const char* old = std::getenv(name);
            saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    ~EnvScope() {
        for (auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(DefaultWritablePath, OwnVariableThenXdgThenHome) {
    struct Case {
        const char *own, *xdg, *home;
        std::string expected;
    };
    const Case cases[] = {
        {"/own/dir", "/xdg", "/home/u", "/own/dir/"},
        {"/own/dir/", nullptr, nullptr, "/own/dir/"},
        {"", "/xdg", "/home/u", "/xdg/brindlewick/"},
        {nullptr, "/xdg/", "/home/u", "/xdg/brindlewick/"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/brindlewick/"},
        {nullptr, "", "/home/u/", "/home/u/.local/share/brindlewick/"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/brindlewick/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvScope env{{"BRINDLEWICK_WRITABLE", c.own}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}};
        EXPECT_EQ(eng::defaultWritablePath(), c.expected);
    }
    // Without HOME the account's home folder is used, never a relative path.
    EnvScope env{{"BRINDLEWICK_WRITABLE", nullptr}, {"XDG_DATA_HOME", nullptr}, {"HOME", nullptr}};
    const std::string path = eng::defaultWritablePath();
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("/.local/share/brindlewick/"), std::string::npos) << path;
}

TEST_F(FilesTest, StandardRootsSearchGivenThenWritableMapsThenBuiltIn) {
    bwtest::TempDir given, writable, builtin;
    files().setWritablePath(writable.path);
    const std::string maps = writable.path + "maps/";
    put(builtin.path + "data/m.json", "built-in");
    put(builtin.path + "only_builtin.txt", "b");

    files().useStandardRoots({}, builtin.path);
    EXPECT_EQ(files().getSearchRoots(), (std::vector<std::string>{maps, builtin.path}));
    EXPECT_EQ(files().getWriteRoot(), maps);
    EXPECT_EQ(files().getStringFromFile("data/m.json"), "built-in");
    // A save in the write root wins over the shipped file; removing it brings the shipped one back.
    ASSERT_TRUE(files().createDirectory(maps + "data"));
    ASSERT_TRUE(files().writeStringToFile("saved", maps + "data/m.json")) << files().lastError();
    EXPECT_EQ(files().getStringFromFile("data/m.json"), "saved");
    ASSERT_TRUE(files().removeFile(maps + "data/m.json"));
    EXPECT_EQ(files().getStringFromFile("data/m.json"), "built-in");

    // A named folder comes first and takes the saves.
    put(given.path + "data/m.json", "given");
    files().useStandardRoots({given.path.substr(0, given.path.size() - 1)}, builtin.path);
    EXPECT_EQ(files().getSearchRoots(), (std::vector<std::string>{given.path, maps, builtin.path}));
    EXPECT_EQ(files().getWriteRoot(), given.path);
    EXPECT_EQ(files().getStringFromFile("data/m.json"), "given");
    EXPECT_EQ(files().getStringFromFile("only_builtin.txt"), "b");
}

TEST_F(FilesTest, TheBuiltInTreeIsReadOnly) {
    bwtest::TempDir writable, builtin;
    files().setWritablePath(writable.path);
    put(builtin.path + "data/m.json", "shipped");
    std::filesystem::create_symlink(builtin.path + "data", writable.path + "link");
    files().useStandardRoots({}, builtin.path);
    const std::string builtinName = std::filesystem::path(builtin.path).parent_path().filename().string();

    // Straight in, through "..", through a link, and into a folder not made yet.
    for (const std::string& target :
         {builtin.path + "data/m.json", writable.path + "../" + builtinName + "/data/m.json",
          writable.path + "link/m.json", builtin.path + "new/deeper/file.json"}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(files().writeStringToFile("overwritten", target));
        EXPECT_EQ(files().lastError(), std::strerror(EROFS));
        EXPECT_FALSE(files().removeFile(target));
        EXPECT_FALSE(files().renameFile(target, writable.path + "moved.json"));
    }
    EXPECT_FALSE(files().renameFile(writable.path + "x", builtin.path + "data/m.json"));
    EXPECT_EQ(slurp(builtin.path + "data/m.json"), "shipped");
    // Beside it, writing works; a plain root list makes nothing read-only.
    EXPECT_TRUE(files().writeStringToFile("mine", writable.path + "maps/m.json")) << files().lastError();
    files().setSearchRoots({builtin.path});
    EXPECT_EQ(files().getWriteRoot(), builtin.path);
    EXPECT_TRUE(files().writeStringToFile("test fixture", builtin.path + "data/m.json"));
}

// The change listener (the browser build's sync to IndexedDB) hears each change that happened, once,
// after it is in place, and nothing of a change that failed.
TEST_F(FilesTest, TheChangeListenerHearsEachChangeThatHappenedOnce) {
    bwtest::TempDir dir;
    std::vector<std::string> heard;
    files().setChangeListener([&](const std::string& path) {
        heard.push_back(path);
        EXPECT_TRUE(std::filesystem::exists(path) || path == dir.path + "b.txt") << "told only once it is done";
    });
    const std::string blocked = dir.path + "blocked";
    put(blocked + "/inside", "keep");

    EXPECT_TRUE(files().writeStringToFile("A", dir.path + "a.txt"));
    EXPECT_FALSE(files().writeStringToFile("no", blocked));
    EXPECT_TRUE(files().renameFile(dir.path + "a.txt", dir.path + "b.txt"));
    EXPECT_FALSE(files().renameFile(dir.path + "a.txt", dir.path + "c.txt"));
    EXPECT_TRUE(files().removeFile(dir.path + "b.txt"));
    EXPECT_FALSE(files().removeFile(dir.path + "b.txt"));
    put(dir.path + "e.txt", "E");
    put(dir.path + "f.txt", "F");
    EXPECT_FALSE(files().renameNoReplace(dir.path + "e.txt", dir.path + "f.txt"));
    EXPECT_TRUE(files().renameNoReplace(dir.path + "e.txt", dir.path + "g.txt"));
    files().setChangeListener(nullptr);
    EXPECT_TRUE(files().writeStringToFile("unheard", dir.path + "d.txt"));

    EXPECT_EQ(heard, (std::vector<std::string>{dir.path + "a.txt", dir.path + "b.txt", dir.path + "b.txt",
                                               dir.path + "g.txt"}));
}

}  // namespace
