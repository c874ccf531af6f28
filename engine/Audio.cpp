// The game-facing audio engine and the recording backend used when there is no sound device.
#include "engine/Audio.h"

#include <utility>

#include "engine/FileUtils.h"

namespace eng {

void RecordingAudioBackend::record(Event e) {
    if (events.size() >= kKeptEvents) events.pop_front();
    events.push_back(std::move(e));
}

void RecordingAudioBackend::preload(const std::string& fullPath) { record({"preload", fullPath, false}); }

void RecordingAudioBackend::preloadMusic(const std::string& fullPath) { record({"preloadMusic", fullPath, false}); }

void RecordingAudioBackend::playMusic(const std::string& fullPath, bool loop) { record({"music", fullPath, loop}); }

void RecordingAudioBackend::stopMusic(bool release) { record({"stopMusic", "", false}); }

void RecordingAudioBackend::playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) {
    record({"effect", fullPath, loop});
}

void RecordingAudioBackend::unloadEffect(const std::string& fullPath) { record({"unload", fullPath, false}); }

namespace {
// "" when the name leads to no file, so a missing sound never reaches the backend.
std::string resolve(const std::string& name) {
    auto& files = FileUtils::getInstance();
    std::string full = files.fullPathForFilename(name);
    return !full.empty() && files.isFileExist(full) ? full : std::string();
}
}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    if (!instance.backend) instance.backend = std::make_unique<RecordingAudioBackend>();
    return instance;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    backend = b ? std::move(b) : std::make_unique<RecordingAudioBackend>();
}

void AudioEngine::preload(const std::string& name) {
    if (auto full = resolve(name); !full.empty()) backend->preload(full);
}

void AudioEngine::preloadMusic(const std::string& name) {
    if (auto full = resolve(name); !full.empty()) backend->preloadMusic(full);
}

void AudioEngine::playMusic(const std::string& name, bool loop) {
    if (auto full = resolve(name); !full.empty()) backend->playMusic(full, loop);
}

void AudioEngine::stopMusic(bool release) { backend->stopMusic(release); }

void AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    if (auto full = resolve(name); !full.empty()) backend->playEffect(full, loop, pitch, pan, gain);
}

void AudioEngine::unloadEffect(const std::string& name) {
    if (auto full = resolve(name); !full.empty()) backend->unloadEffect(full);
}

}  // namespace eng
