// The save file as the soak reads it back: whether it parses and the values the checks compare.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace soak {

struct SavedRecord {
    bool present = false;
    bool parses = false;
    std::string problem;  // why it does not parse
    int64_t saveVersion = 0;
    int64_t gold = 0;
    int64_t challengeStageNumber = 0;
    int64_t stageClearNumber = 0;
    std::array<bool, 9> achiCheck{};
};

// Reads `path`; a missing file is not present, a present one must be a JSON object.
SavedRecord readSavedRecord(const std::string& path);
// The same for a text already read.
SavedRecord parseSavedRecord(const std::string& text);

}  // namespace soak
