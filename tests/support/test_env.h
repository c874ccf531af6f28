// Shared test set-up: a clean engine with the built resource tree and a temporary writable directory.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace bwtest {

// A whole file as text ("" when it cannot be read).
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs a shell command: its exit status, or -1 when it did not exit normally.
inline int exitStatus(const std::string& cmd) {
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A pid that no process has: a child that has already been reaped.
inline pid_t deadPid() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Writes a file whole, making its folder first.
inline void writeText(const std::string& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

// A fresh directory under the system's temporary folder, removed by the destructor.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bwtest-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        char* made = mkdtemp(buf.data());
        path = made ? std::string(made) + "/" : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;  // ends with '/'
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        eng::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { eng::setLogSink(nullptr); }
    bool has(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines)
            if (l == line) ++n;
        return n;
    }
    std::vector<std::string> lines;
};

// Engine state reset around each test: no scenes, schedules, actions or listeners; virtual clock.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance().reset();
        eng::FileUtils::getInstance().setSearchRoots({BW_TEST_RESOURCE_DIR});
        eng::FileUtils::getInstance().setWritablePath(writable.path);
        eng::Clock::setVirtual(1700000000.0);
    }
    void TearDown() override { eng::Director::getInstance().reset(); }
    // Advances the engine by whole frames of 1/60 s.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Clock::advance(1.0 / 60.0);
            eng::Director::getInstance().update(1.0f / 60.0f);
        }
    }
    void seconds(double s) { step(static_cast<int>(s * 60.0 + 0.5)); }
    TempDir writable;
};

}  // namespace bwtest
