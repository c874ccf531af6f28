// Audio: names resolved through the resource roots, missing sounds silent, the mixer backend's channels.
#include "engine/Audio.h"

#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/FileUtils.h"
#include "support/test_env.h"

namespace {

// A valid PCM WAV: 16-bit mono at 22050 Hz, a quiet square wave of the given length.
void writeWav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 1000 : -1000));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoots = eng::FileUtils::getInstance().getSearchRoots();
        std::filesystem::create_directories(first.path + "sound");
        std::filesystem::create_directories(second.path + "sound");
        std::ofstream(first.path + "sound/hit.wav") << "x";
        std::ofstream(second.path + "sound/hit.wav") << "x";
        std::ofstream(second.path + "sound/music.wav") << "x";
        eng::FileUtils::getInstance().setSearchRoots({first.path, second.path});
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        rec = backend.get();
        audio().setBackend(std::move(backend));
    }
    void TearDown() override {
        audio().setBackend(nullptr);
        eng::FileUtils::getInstance().setSearchRoots(savedRoots);
    }
    static eng::AudioEngine& audio() { return eng::AudioEngine::getInstance(); }
    bwtest::TempDir first, second;
    eng::RecordingAudioBackend* rec = nullptr;
    std::vector<std::string> savedRoots;
};

TEST_F(AudioTest, NamesReachTheBackendAsFullPathsFromTheFirstRoot) {
    audio().preload("sound/hit.wav");
    audio().playMusic("sound/music.wav", true);
    audio().playEffect("sound/hit.wav", false, 1.5f, -0.5f, 0.25f);
    audio().stopMusic(true);
    audio().unloadEffect("sound/hit.wav");

    struct Expected {
        const char* kind;
        std::string path;
        bool loop;
    };
    const Expected expected[] = {
        {"preload", first.path + "sound/hit.wav", false}, {"music", second.path + "sound/music.wav", true},
        {"effect", first.path + "sound/hit.wav", false},  {"stopMusic", "", false},
        {"unload", first.path + "sound/hit.wav", false},
    };
    ASSERT_EQ(rec->events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec->events[i].kind, expected[i].kind);
        EXPECT_EQ(rec->events[i].path, expected[i].path);
        EXPECT_EQ(rec->events[i].loop, expected[i].loop);
    }
}

TEST_F(AudioTest, TheRecordKeepsOnlyTheLatestCalls) {
    // A headless game plays for hours on this backend: its record must not grow with it.
    const size_t kept = eng::RecordingAudioBackend::kKeptEvents;
    audio().playMusic("sound/music.wav", true);
    for (size_t i = 0; i < kept + 10; ++i) audio().playEffect("sound/hit.wav", i % 2 == 1);
    ASSERT_EQ(rec->events.size(), kept);
    // The music call and the first ten effects have gone; the rest stay in order (effect i loops
    // when i is odd, and the first kept is effect 10).
    for (size_t k = 0; k < kept; ++k) {
        ASSERT_EQ(rec->events[k].kind, "effect") << k;
        ASSERT_EQ(rec->events[k].loop, k % 2 == 1) << k;
    }
}

TEST_F(AudioTest, MissingSoundsAreSilent) {
    for (const std::string& name :
         {std::string("sound/none.wav"), std::string(""), first.path + "sound/absent.wav", std::string("sound")}) {
        SCOPED_TRACE(name);
        audio().preload(name);
        audio().playMusic(name, true);
        audio().playEffect(name, true);
        audio().unloadEffect(name);
    }
    EXPECT_TRUE(rec->events.empty());
    // Stopping needs no file and still reaches the backend.
    audio().stopMusic();
    ASSERT_EQ(rec->events.size(), 1u);
    EXPECT_EQ(rec->events[0].kind, "stopMusic");
}

TEST_F(AudioTest, WithoutABackendNothingCrashes) {
    audio().setBackend(nullptr);
    ASSERT_NE(audio().getBackend(), nullptr);
    audio().playEffect("sound/hit.wav");
    auto* fallback = dynamic_cast<eng::RecordingAudioBackend*>(audio().getBackend());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->events.size(), 1u);
}

// The mixer backend against SDL's dummy driver (real mixing, no sound card) or no driver at all.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        hadDriver = old != nullptr;
        if (old) savedDriver = old;
        writeWav(dir.path + "long.wav", 3.0);
        std::ofstream(dir.path + "broken.wav") << "not a sound";
    }
    void TearDown() override {
        if (hadDriver) {
            ::setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
    }
    bwtest::TempDir dir;
    bool hadDriver = false;
    std::string savedDriver;
};

TEST_F(MixerTest, EffectsOverlapWithoutStoppingEachOther) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = eng::makeMixerAudioBackend();
    const std::string path = dir.path + "long.wav";
    backend->preload(path);
    backend->settle();  // the device opens in the background
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "SDL has no dummy audio driver here";

    // More effects than the first allocation of channels: all of them keep playing.
    for (int i = 0; i < 24; ++i) backend->playEffect(path, false, 1.0f, (i % 3) - 1.0f, 0.5f);
    EXPECT_EQ(Mix_Playing(-1), 24);

    backend->playMusic(path, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    backend->stopMusic(true);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    backend->playMusic(path, false);  // released music loads again
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // Unloading halts what plays that sound; an unreadable file plays nothing.
    backend->unloadEffect(path);
    EXPECT_EQ(Mix_Playing(-1), 0);
    backend->playEffect(dir.path + "broken.wav", false, 1.0f, 0.0f, 1.0f);
    backend->playEffect(dir.path + "missing.wav", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 0);
    backend->playEffect(path, true, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 1);

    backend.reset();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);  // the device was closed
}

TEST_F(MixerTest, NoDeviceFallsBackToTheSilentDriverWithOneLogLine) {
    ::setenv("SDL_AUDIODRIVER", "bw-no-such-driver", 1);
    bwtest::LogCapture logs;
    auto backend = eng::makeMixerAudioBackend();
    const std::string path = dir.path + "long.wav";
    backend->preload(path);
    backend->settle();
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the silent device is open";
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    backend->playEffect(path, true, 2.0f, 1.0f, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 1);
    backend->playMusic(path, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    backend->stopMusic(true);
    backend->unloadEffect(path);
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0].rfind("audio: no sound device (", 0), 0u) << logs.lines[0];
    EXPECT_NE(logs.lines[0].find("playing silently"), std::string::npos) << logs.lines[0];

    // The fallback is not left behind for whoever opens audio next.
    backend.reset();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "bw-no-such-driver");
}

// Preloads queued while the device opens in the background: each sound is loaded once, a file that
// is not a sound is reported (as an effect and as music), and every line reaches the log on the caller's thread.
TEST_F(MixerTest, PreloadsQueuedBehindTheOpeningDeviceAreLoadedAndReportedOnTheCallersThread) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::pair<std::string, std::thread::id>> lines;
    eng::setLogSink([&lines](const std::string& l) { lines.emplace_back(l, std::this_thread::get_id()); });
    {
        auto backend = eng::makeMixerAudioBackend();
        const std::string path = dir.path + "long.wav";
        const std::string broken = dir.path + "broken.wav";
        for (const std::string& p : {path, broken, path}) backend->preload(p);
        // Music queues the same way, but is only opened for streaming.
        backend->preloadMusic(broken);
        backend->preloadMusic(path);
        backend->playEffect(path, true, 1.0f, 0.0f, 1.0f);
        if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
            eng::setLogSink(nullptr);
            GTEST_SKIP() << "SDL has no dummy audio driver here";
        }
        EXPECT_EQ(Mix_Playing(-1), 1);
        backend->playMusic(path, true);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        // Once the opener is done, a preload loads at once, on this thread.
        backend->preload(dir.path + "missing.wav");
        backend->settle();
    }
    eng::setLogSink(nullptr);
    int brokenLines = 0, missingLines = 0;
    for (const auto& [line, thread] : lines) {
        EXPECT_EQ(thread, std::this_thread::get_id()) << line;
        if (line.rfind("audio: cannot load " + dir.path + "broken.wav", 0) == 0) ++brokenLines;
        if (line.rfind("audio: cannot load " + dir.path + "missing.wav", 0) == 0) ++missingLines;
    }
    EXPECT_EQ(brokenLines, 2);  // once as an effect, once as music
    EXPECT_EQ(missingLines, 1);
}

}  // namespace
