// Game-service identifiers of this deployment: change them here when the game service's console changes.
#pragma once
#include <array>
#include <string_view>

namespace game_service {

// Slots 0-3: stage clears 5, 50, 500, 1000 (step achievements); 4-7: challenge scores 5, 10, 20, 30;
// 8: first paid hint.
inline constexpr std::array<std::string_view, 9> kAchievementIds = {
    "bwgs_achievement_0", "bwgs_achievement_1", "bwgs_achievement_2", "bwgs_achievement_3", "bwgs_achievement_4",
    "bwgs_achievement_5", "bwgs_achievement_6", "bwgs_achievement_7", "bwgs_achievement_8",
};
// Stages cleared.
inline constexpr std::string_view kStageLeaderboardId = "bwgs_leaderboard_0";
// Best challenge score.
inline constexpr std::string_view kChallengeLeaderboardId = "bwgs_leaderboard_1";

// The game service's identifiers are exactly this long; a typo here would silently report nothing.
inline constexpr std::size_t kIdLength = 18;

constexpr bool allIdsWellFormed() {
    for (auto id : kAchievementIds) {
        if (id.size() != kIdLength) return false;
    }
    return kStageLeaderboardId.size() == kIdLength && kChallengeLeaderboardId.size() == kIdLength &&
           kStageLeaderboardId != kChallengeLeaderboardId;
}
static_assert(allIdsWellFormed(), "game-service identifiers must be 18 characters and distinct");

}  // namespace game_service
