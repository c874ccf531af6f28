// Fuzz target: any bytes as the save file. Loading never crashes; what loads saves and loads back to
// the same record, and the record the save writes reads back unchanged (a stable round trip).
#include <filesystem>

#include "fuzz/fuzz_env.h"
#include "game/player/PlayerInfo.h"

namespace {
std::string readAll(const std::string& path) {
    std::string text;
    eng::FileUtils::getInstance().readFile(path, text);
    return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::init();
    fuzzenv::freshWritable();
    const std::string dir = eng::FileUtils::getInstance().getWritablePath();
    const std::string path = dir + PlayerInfo::kSaveFileName;
    eng::FileUtils::getInstance().writeStringToFile(std::string(reinterpret_cast<const char*>(data), size), path);

    PlayerInfo::releaseInstance();
    PlayerInfo* p = PlayerInfo::getInstance();
    p->getUUID();
    p->save();
    // An unreadable input is kept aside, never lost.
    const std::string aside = path + PlayerInfo::kSetAsideSuffix + "1";
    if (std::filesystem::exists(aside) && readAll(aside) != std::string(reinterpret_cast<const char*>(data), size))
        __builtin_trap();

    const std::string first = readAll(path);
    PlayerInfo::releaseInstance();
    p = PlayerInfo::getInstance();
    if (p->toDocument() != first) __builtin_trap();
    const int64_t version = p->saveVersion;
    p->save();
    PlayerInfo::releaseInstance();
    p = PlayerInfo::getInstance();
    // The second save differs from the first by its version only (which stops at the top).
    if (p->saveVersion != (version == INT64_MAX ? version : version + 1)) __builtin_trap();
    p->saveVersion = version;
    if (p->toDocument() != first) __builtin_trap();
    PlayerInfo::releaseInstance();
    return 0;
}
