// Cross-promotion pictures from the cache: a category listing 200 icons of 2048 x 2048, every picture
// already cached, handled as a launch handles it. Prints the peak memory of the process and the
// longest single call on the game thread (handling the document, or one frame after it).
#include <webp/encode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Texture.h"
#include "engine/Worker.h"
#include "game/board/MoreManager.h"

namespace {

constexpr int kIcons = 200;
constexpr int kSide = 2048;

// Peak resident memory so far, in MiB, as the kernel counts it.
double peakMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

// A plain square WebP: a few hundred bytes on disk, 16 MiB once decoded.
std::string squareWebP(int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 0x80);
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeLosslessRGBA(rgba.data(), side, side, side * 4, &out);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return bytes;
}

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

int main() {
    char dirTemplate[] = "/tmp/bw-promo-bench-XXXXXX";
    if (!mkdtemp(dirTemplate)) return 1;
    const std::string dir = std::string(dirTemplate) + "/";
    auto& files = eng::FileUtils::getInstance();
    files.setSearchRoots({BW_BENCH_RESOURCE_DIR});
    files.setWritablePath(dir);
    eng::Clock::setVirtual(1700000000.0);
    // As in a window: a frame never waits for a background job.
    eng::setJobsWaitWhenPolled(false);

    MoreManager* more = MoreManager::getInstance();
    more->imgExt = ".webp";
    more->ownId = "own.game";
    files.createDirectory(MoreManager::cacheDirectory());
    {
        const std::string big = squareWebP(kSide), small = squareWebP(64);
        std::string doc = "{\"RATE\":100,\"PACKAGE\":[";
        for (int i = 0; i < kIcons; ++i) {
            const std::string url = "https://content.test/icon" + std::to_string(i);
            write(more->localFileFor(url + ".webp"), big);
            doc += std::string(i ? "," : "") + "{\"AOS_PACKAGE\":\"com.game" + std::to_string(i) + "\",\"IMG_URL\":\"" +
                   url + "\"}";
        }
        doc += "]";
        for (const char* key :
             {"BG_IMG_URL_ROW", "GOTIT_IMG_URL", "ICONBACK_IMG_URL", "MORE_IMG_URL", "START_IMG_URL", "X_IMG_URL"}) {
            const std::string url = std::string("https://content.test/") + key;
            write(more->localFileFor(url + ".webp"), small);
            doc += std::string(",\"") + key + "\":\"" + url + "\"";
        }
        doc += "}";
        const double before = peakMiB();
        using clock = std::chrono::steady_clock;
        auto t0 = clock::now();
        more->setMoreJson(doc);
        double longest = std::chrono::duration<double>(clock::now() - t0).count();
        // Frames, a millisecond apart, until the check has ended (at most a minute of them).
        int frames = 0;
        for (; frames < 60000 && !more->ready && more->checking(); ++frames) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            auto f0 = clock::now();
            eng::Clock::advance(1.0 / 60.0);
            eng::Director::getInstance().update(1.0f / 60.0f);
            longest = std::max(longest, std::chrono::duration<double>(clock::now() - f0).count());
        }
        std::printf("promo icons: %d cached icons of %d x %d listed, %zu kept, ready %s after %d frames\n", kIcons,
                    kSide, kSide, more->iconList.size(), more->ready ? "yes" : "no", frames);
        std::printf(
            "promo icons: peak memory %.0f MiB (%.0f MiB before the document), longest game-thread call %.0f ms\n",
            peakMiB(), before, longest * 1000.0);
    }
    eng::TextureCache::getInstance().removeAll();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
