// The SDL2_mixer audio backend: chunks for effects, one music stream. The device is opened, and the
// first sounds loaded, on a thread of their own: probing for a sound server and converting the
// sounds takes longer than the window's first frame.
#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Worker.h"

namespace eng {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
// Enough that short effects overlapping in a busy moment do not cut each other off.
constexpr int kMixChannels = 16;

// True on the thread that opens the device.
thread_local bool tOnOpener = false;

// ALSA writes its own errors straight to stderr (eight lines when there is no sound card). We say
// in one log line what happened, so its messages are dropped. Looked up at run time: SDL may use
// ALSA or not, and we add no build dependency for a handler that only silences.
extern "C" void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
#ifdef __EMSCRIPTEN__
    return;  // the browser's Web Audio: no ALSA, and no dlopen
#else
    static bool done = false;
    if (done) return;
    done = true;
    // Kept open for good: the handler must stay in place while SDL uses the library.
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(dropAlsaMessage);
#endif
}

// Opens the audio subsystem and the mixer's device; on failure says why and leaves SDL audio closed.
bool openDevice(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

class MixerAudioBackend : public AudioBackend {
public:
    ~MixerAudioBackend() override {
        settle();
        if (state != State::Open) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks) Mix_FreeChunk(chunk);
        for (auto& [path, music] : musics) Mix_FreeMusic(music);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // When audio was SDL's only user, release its global state too (the leak checker sees it).
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }

    void preload(const std::string& fullPath) override { preloadSound({fullPath, false}); }
    void preloadMusic(const std::string& fullPath) override { preloadSound({fullPath, true}); }

    // Waits for the opener; what it had to say is logged here, on the caller's thread, so the log
    // keeps the same order whenever the opener finished.
    void settle() override {
        if (opener.joinable()) opener.join();
        for (const std::string& line : pendingLog) warn("%s", line.c_str());
        pendingLog.clear();
    }

    void playMusic(const std::string& fullPath, bool loop) override {
        settle();
        if (!open()) return;
        Mix_Music* music = musicFor(fullPath);
        if (!music) return;
        if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
            log("audio: cannot play %s: %s", fullPath.c_str(), Mix_GetError());
            return;
        }
        currentMusic = fullPath;
    }

    void stopMusic(bool release) override {
        settle();
        if (state != State::Open) return;
        Mix_HaltMusic();
        if (release && !currentMusic.empty()) {
            if (auto it = musics.find(currentMusic); it != musics.end()) {
                Mix_FreeMusic(it->second);
                musics.erase(it);
            }
        }
        currentMusic.clear();
    }

    // SDL2_mixer cannot resample a chunk on the fly, so pitch is ignored: effects play at 1.0.
    void playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override {
        settle();
        if (!open()) return;
        Mix_Chunk* chunk = chunkFor(fullPath);
        if (!chunk) return;
        Mix_VolumeChunk(chunk, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            // Every channel busy: add more rather than stop one that is playing.
            allocated *= 2;
            Mix_AllocateChannels(allocated);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0) return;
        // Set every time: a channel keeps the panning of whatever played on it before.
        float p = std::clamp(pan, -1.0f, 1.0f);
        auto left = static_cast<Uint8>(p <= 0.0f ? 255 : static_cast<int>(255.0f * (1.0f - p) + 0.5f));
        auto right = static_cast<Uint8>(p >= 0.0f ? 255 : static_cast<int>(255.0f * (1.0f + p) + 0.5f));
        Mix_SetPanning(channel, left, right);
    }

    void unloadEffect(const std::string& fullPath) override {
        settle();
        if (state != State::Open) return;
        auto it = chunks.find(fullPath);
        if (it == chunks.end()) return;
        // Freeing a chunk halts the channels playing it first.
        Mix_FreeChunk(it->second);
        chunks.erase(it);
    }

private:
    enum class State { Unopened, Open, Failed };
    struct Preload {
        std::string path;
        bool music = false;
    };

    // The first preload starts the opener; later ones queue behind it until it is done.
    void preloadSound(Preload p) {
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            // Without threads the device opens in line, at the first sound.
            if (!openerStarted && state == State::Unopened && threadsAvailable()) {
                openerStarted = true;
                queued.push_back(std::move(p));
                opener = std::thread([this] { openAndLoadQueued(); });
                return;
            }
            if (openerStarted && openerBusy) {
                queued.push_back(std::move(p));
                return;
            }
        }
        settle();
        if (open()) load(p);
    }

    void load(const Preload& p) {
        if (p.music)
            musicFor(p.path);
        else
            chunkFor(p.path);
    }

    // The opener's thread. Until it is joined only it touches the mixer and the fields below the
    // queue; it ends once it finds the queue empty.
    void openAndLoadQueued() {
        tOnOpener = true;
        const bool opened = open();
        for (;;) {
            Preload next;
            {
                std::lock_guard<std::mutex> lock(queueMutex);
                if (queued.empty() || !opened) {
                    queued.clear();
                    openerBusy = false;
                    return;
                }
                next = std::move(queued.front());
                queued.erase(queued.begin());
            }
            load(next);
        }
    }

    // Logged now on the caller's thread, or later by settle() when the opener is running.
    void say(std::string line) {
        if (tOnOpener) {
            pendingLog.push_back(std::move(line));
        } else {
            warn("%s", line.c_str());
        }
    }

    // Opens the device once. Without a sound device the game plays on SDL's dummy driver, silently
    // but with every call working; only if even that fails do calls become no-ops.
    bool open() {
        if (state == State::Unopened) {
            state = State::Failed;
            silenceAlsa();
            Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // formats missing here just fail to load later
            std::string why;
            if (!openDevice(why)) {
                SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
                std::string dummyWhy;
                const bool opened = openDevice(dummyWhy);
                SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the driver is chosen; the next opener chooses anew
                if (!opened) {
                    say("audio: no sound device (" + why + "), and no silent one (" + dummyWhy + ")");
                    return false;
                }
                say("audio: no sound device (" + why + "); playing silently");
            }
            allocated = Mix_AllocateChannels(kMixChannels);
            state = State::Open;
        }
        return state == State::Open;
    }

    Mix_Chunk* chunkFor(const std::string& path) {
        if (auto it = chunks.find(path); it != chunks.end()) return it->second;
        // We close the stream ourselves: some mixer versions leak it when a file is not a sound.
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!chunk) {
            say("audio: cannot load " + path + ": " + Mix_GetError());
            return nullptr;
        }
        chunks[path] = chunk;
        return chunk;
    }

    Mix_Music* musicFor(const std::string& path) {
        if (auto it = musics.find(path); it != musics.end()) return it->second;
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) {
            say("audio: cannot load " + path + ": " + Mix_GetError());
            return nullptr;
        }
        musics[path] = music;
        return music;
    }

    std::thread opener;
    std::mutex queueMutex;
    std::vector<Preload> queued;  // guarded by queueMutex
    bool openerStarted = false;   // guarded by queueMutex
    bool openerBusy = true;       // guarded by queueMutex; false once the opener ended
    std::vector<std::string> pendingLog;

    State state = State::Unopened;
    int allocated = kMixChannels;
    std::map<std::string, Mix_Chunk*> chunks;
    std::map<std::string, Mix_Music*> musics;
    std::string currentMusic;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudioBackend() { return std::make_unique<MixerAudioBackend>(); }

}  // namespace eng
