// A real HTTPS server on 127.0.0.1 for tests (tools/content/https_server.py, certificate made at start),
// plus helpers to run frames until downloads finish and to record platform calls.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/Http.h"
#include "engine/HttpCurl.h"
#include "engine/PlatformCall.h"
#include "support/test_env.h"

// Runs a Python HTTPS server as a child process and gives tests the helpers to download from it.
// Parent and child share one temporary directory: the port comes back through a file there, and so
// do the certificate, the request log and the child's error text. A test calls start(), builds a
// client from fastTestOptions(caFile()), installs it as the engine's client and pumps frames with
// settleFrames(). RecordingPlatform works without the server and replaces the global platform
// channel for as long as it lives.
extern char** environ;

namespace bwtest {

class HttpsServer {
public:
    // Starts the server on the tree; false (with `error`) when it did not come up within 20 s.
    bool start(const std::string& root, bool hostile = false, const std::string& anyPicture = "") {
        std::string script = std::string(BW_SOURCE_DIR) + "tools/content/https_server.py";
        portFile = dir.path + "port";
        logFile = dir.path + "requests.log";
        std::vector<std::string> args = {
            "python3",       script,   "--root",        root,    "--cert-dir",    dir.path + "cert",
            "--port-file",   portFile, "--request-log", logFile, "--max-seconds", "300",
            "--stdin-watch", "--quiet"};
        if (hostile) args.push_back("--hostile");
        if (!anyPicture.empty()) {
            args.push_back("--any-picture");
            args.push_back(anyPicture);
        }
        // The pipe is the stop signal: the child reads it as standard input, and the destructor
        // closes the write end.
        int fds[2];
        if (pipe(fds) != 0) return fail("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        // The child must not keep a copy of the write end, or its input would stay open after the
        // parent closes its own.
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::string errPath = dir.path + "stderr.txt";
        // Standard error goes to a file so that fail() can quote what Python printed.
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // These pointers lead into the strings of args, so args must not change from here until
        // the spawn.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        // Stored before rc is checked, so the destructor closes the write end even when the spawn
        // failed.
        stdinWrite = fds[1];
        if (rc != 0) return fail("cannot start python3");
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            std::string p = readText(portFile);
            // A missing or empty port file means the server is not up yet, so the loop keeps
            // waiting.
            if (!p.empty()) {
                port = std::stoi(p);
                return true;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // waitpid has already reaped the child. Clearing pid keeps the destructor from
                // waiting for, or killing, a process id the system may have reused.
                pid = -1;
                return fail("server exited: " + readText(errPath));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return fail("server did not start: " + readText(errPath));
    }
    ~HttpsServer() {
        if (stdinWrite >= 0) close(stdinWrite);  // the server stops when its input closes
        if (pid <= 0) return;
        // Waits up to 100 times 20 ms, about 2 s, for a normal exit. After that the child is
        // killed, and the blocking waitpid reaps it so no zombie stays behind.
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port); }
    std::string caFile() const { return dir.path + "cert/cert.pem"; }
    // Every request path so far, in order.
    std::vector<std::string> requests() const {
        // The log is read afresh on each call, so an earlier size() can serve as the index of the
        // first later request.
        std::vector<std::string> out;
        std::istringstream in(readText(logFile));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    std::string error;

private:
    // Returns false so that start() can store the reason and leave in one statement.
    bool fail(const std::string& why) {
        error = why;
        return false;
    }
    TempDir dir;
    std::string portFile, logFile;
    pid_t pid = -1;
    int stdinWrite = -1;
    int port = 0;
};

// Runs engine frames until no request is in flight, pacing them in real time; false on timeout.
inline bool settleFrames(const std::function<void()>& frame, double seconds = 20) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (eng::getHttpClient().inFlight() > 0) {
        if (std::chrono::steady_clock::now() > until) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more frame runs after the last completion, so work that follows from it is done before
    // the caller checks. It also runs when nothing was in flight at all.
    frame();
    return true;
}

// Client limits for tests: the real low-speed window (15 s) and totals (30/60 s) would take minutes
// against the slow hostile routes, so they are cut to about a second here.
inline eng::CurlHttpOptions fastTestOptions(const std::string& caFile) {
    eng::CurlHttpOptions o;
    o.caFile = caFile;
    o.lowSpeedSeconds = 1;
    o.totalTimeoutCapMs = 4000;
    return o;
}

// A platform table that records every call that found its method.
struct RecordingPlatform {
    std::shared_ptr<eng::TablePlatformChannel> table = std::make_shared<eng::TablePlatformChannel>();
    std::vector<std::pair<std::string, eng::PlatformArgs>> calls;
    RecordingPlatform() {
        // The observer holds this, so the object must stay where it was built; a copy would still
        // record into the first one.
        table->setObserver([this](const std::string& m, const eng::PlatformArgs& a) { calls.emplace_back(m, a); });
        auto none = [](const eng::PlatformArgs&) { return eng::PlatformValue{}; };
        const char* bridge = "com/quovana/utils/JNIManager";
        table->registerMethod(bridge, "sendInt", "(I)V", none);
        table->registerMethod(bridge, "sendAll", "(ILjava/lang/String;)V", none);
        table->registerMethod(bridge, "sendTwoInt", "(II)V", none);
        table->registerMethod(bridge, "sendThreeInt", "(III)V", none);
        table->registerMethod(bridge, "sendIntStringInt", "(ILjava/lang/String;I)V", none);
        table->registerMethod(bridge, "ump_consentRequest", "()V", none);
        table->registerMethod(bridge, "ump_getConsentProcessEnd", "()Z",
                              [](const eng::PlatformArgs&) { return eng::PlatformValue{true}; });
        table->registerMethod(bridge, "getLanguge", "()Ljava/lang/String;",
                              [](const eng::PlatformArgs&) { return eng::PlatformValue{std::string("en")}; });
        eng::setPlatformChannel(table);
    }
    ~RecordingPlatform() { eng::setPlatformChannel(nullptr); }
    int count(const std::string& method) const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of calls with that method name.
        for (auto& c : calls) n += c.first == method;
        return n;
    }
};

}  // namespace bwtest
