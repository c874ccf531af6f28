// What every fuzz target sets up once: a private writable folder on a memory file system when there
// is one, quiet logs, silent audio, no network, a virtual clock; and a reader for the input's bytes.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PlatformCall.h"

namespace fuzzenv {

// A folder of this process's own under /dev/shm (saves fsync on every write), else under TMPDIR.
inline const std::string& scratch() {
    static const std::string dir = [] {
        std::string base =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        std::string tmpl = base + "/bw-fuzz-XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        // Gone again when the run ends, so runs do not fill the memory file system.
        static std::string made;
        made = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return tmpl + "/";
    }();
    return dir;
}

inline std::shared_ptr<eng::FakeHttpClient>& http() {
    static std::shared_ptr<eng::FakeHttpClient> client;
    return client;
}

// Called at the top of every input; the first call sets the engine up.
inline void init(const std::vector<std::string>& roots = {}) {
    static bool done = false;
    if (done) return;
    done = true;
    eng::setLogToStderr(false);
    eng::setLogSink(nullptr);
    auto& files = eng::FileUtils::getInstance();
    files.setSearchRoots(roots);
    files.setWritablePath(scratch() + "writable/");
    eng::Clock::setVirtual(1700000000.0);
    eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
    http() = std::make_shared<eng::FakeHttpClient>();
    eng::setHttpClient(http());
    eng::setPlatformChannel(nullptr);
}

// Empties the writable folder, so one input's files never meet the next input.
inline void freshWritable() {
    const std::string dir = eng::FileUtils::getInstance().getWritablePath();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
}

// Takes values off the front of the input; past its end everything reads as zero or empty.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : p(data), left(size) {}
    uint8_t byte() {
        if (!left) return 0;
        --left;
        return *p++;
    }
    int32_t int32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return static_cast<int32_t>(v);
    }
    // A hostile int: mostly edge values, otherwise any.
    int32_t hostileInt() {
        static const int32_t edges[] = {
            0, 1, -1, 5, 6, 17, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1, 993399, 1 << 30};
        uint8_t pick = byte();
        if (pick < 128) return edges[pick % (sizeof edges / sizeof edges[0])];
        return int32();
    }
    // Text up to a length given by the next byte pair (zero bytes included).
    std::string text() {
        size_t n = (size_t{byte()} << 8) | byte();
        n = std::min(n, left);
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return s;
    }
    std::string rest() {
        std::string s(reinterpret_cast<const char*>(p), left);
        p += left;
        left = 0;
        return s;
    }
    bool empty() const { return left == 0; }

private:
    const uint8_t* p;
    size_t left;
};

}  // namespace fuzzenv
