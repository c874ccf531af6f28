// Audio: preload, looped music, effects with pitch/pan/gain, unload; a backend does the playing.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // An effect is decoded whole; music is streamed, so preloading it only opens it.
    virtual void preload(const std::string& fullPath) = 0;
    virtual void preloadMusic(const std::string& fullPath) = 0;
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic(bool release) = 0;
    virtual void playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) = 0;
    virtual void unloadEffect(const std::string& fullPath) = 0;
    // Waits for whatever the backend started in the background (opening a device, loading sounds).
    virtual void settle() {}
};

// No device: remembers what was asked, so tests can read it back.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Event {
        std::string kind;  // "preload", "preloadMusic", "music", "stopMusic", "effect", "unload"
        std::string path;
        bool loop = false;
    };
    void preload(const std::string& fullPath) override;
    void preloadMusic(const std::string& fullPath) override;
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic(bool release) override;
    void playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
    void unloadEffect(const std::string& fullPath) override;
    // The latest calls, oldest first; past kKeptEvents the oldest go, so a long headless run (where
    // this backend stands in for the device) holds no more than that.
    static constexpr size_t kKeptEvents = 1000;
    std::deque<Event> events;

private:
    void record(Event e);
};

// SDL2_mixer; silently does nothing when no audio device can be opened.
std::unique_ptr<AudioBackend> makeMixerAudioBackend();

// The game-facing audio engine. Names are resource names, resolved through FileUtils; a name that
// cannot be found is silent.
class AudioEngine {
public:
    static AudioEngine& getInstance();
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() { return backend.get(); }
    void preload(const std::string& name);
    void preloadMusic(const std::string& name);
    void playMusic(const std::string& name, bool loop);
    void stopMusic(bool release = false);
    void playEffect(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                    float gain = 1.0f);
    void unloadEffect(const std::string& name);

private:
    std::unique_ptr<AudioBackend> backend;
};

}  // namespace eng
