// What a bench of the real game sets up first: a writable folder of its own under the temporary
// directory, a quiet log, the built resource tree, a virtual clock and no sound device.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace benchenv {

inline void prepareEngine(const std::string& folder, double now) {
    const std::string dir = (std::filesystem::temp_directory_path() / folder).string() + "/";
    std::filesystem::create_directories(dir);
    eng::setLogToStderr(false);
    eng::FileUtils::getInstance().setSearchRoots({BW_BENCH_RESOURCE_DIR});
    eng::FileUtils::getInstance().setWritablePath(dir);
    eng::Clock::setVirtual(now);
    eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
}

}  // namespace benchenv
