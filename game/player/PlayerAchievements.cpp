// Achievements, leaderboards and the advance of the unlocked stage; every report needs sign-in.
#include <string_view>

#include "engine/Log.h"
#include "engine/SafeMath.h"
#include "game/platform/Adapter.h"
#include "game/player/GameServiceIds.h"
#include "game/player/PlayerInfo.h"

// Moves the unlocked stage forward and reports progress to the platform as Adapter messages, which
// are dropped while signIn is false. Sending a report does not mark an achievement as done;
// setAchievement does that and saves, and later sends skip the slots it has marked.
bool PlayerInfo::setChallengeStageNumber(int n) {
    bool advanced = false;
    if (challengeStageNumber < n) {
        challengeStageNumber = n;
        stageClearNumber = eng::saturatingAdd(stageClearNumber, 1);
        save();
        // The score is the number of stages behind the unlocked one: reaching stage 6 submits 5.
        if (signIn)
            updateLeaderBoards(std::string(game_service::kStageLeaderboardId),
                               eng::saturatingSub(challengeStageNumber, 1));
        advanced = true;
    }
    // Runs even without an advance, so steps missed while signed out are sent on a later call.
    if (signIn) updateStepAchievement();
    return advanced;
}

void PlayerInfo::updateLeaderBoards(const std::string& id, int score) {
    if (!signIn) return;
    if (id != game_service::kStageLeaderboardId && id != game_service::kChallengeLeaderboardId) return;
    if (score > kMaxLeaderboardScore) {
        eng::log(" ReaderBoardsScore >993399");
        score = kMaxLeaderboardScore;
    }
    Adapter::getInstance()->send(SUBMIT_SCORE, id, score);
    eng::log("updateReaderBoards : %s", id.c_str());
}

void PlayerInfo::updateStepAchievement() {
    if (!signIn) return;
    for (size_t i = 0; i < 4; ++i) {
        if (!achievements[i].done) {
            Adapter::getInstance()->send(SET_ACHIEVEMENT_STEPS, achievements[i].id,
                                         eng::saturatingSub(challengeStageNumber, 1));
        }
    }
}

void PlayerInfo::updateAchievement(const std::string& id) {
    if (!signIn) return;
    for (const auto& slot : achievements) {
        if (slot.id == id) {
            // Step slots are reported by updateStepAchievement instead; an id found in no slot is
            // still sent.
            if (slot.done || slot.isStep) return;
            break;
        }
    }
    Adapter::getInstance()->send(UNLOCK_ACHIEVEMENT, id);
}

void PlayerInfo::setAchievement(const char* id) {
    if (id != nullptr) {
        for (auto& slot : achievements) {
            if (slot.id != id) continue;
            // A step slot is accepted only once its goal is met: with a goal of 50, a call at 49
            // clears changes nothing and ends in the log line below.
            if (!slot.isStep || stageClearNumber >= slot.goal) {
                slot.done = true;
                save();
                return;
            }
            break;
        }
    }
    eng::log("setAchievement:: achiID != achievementsID");
}

bool PlayerInfo::checkAchievement(const std::string& id) const {
    for (const auto& slot : achievements) {
        if (slot.id == id) return slot.done;
    }
    return false;
}

bool PlayerInfo::stepAchievement(const std::string& id) const {
    for (const auto& slot : achievements) {
        if (slot.id == id) return slot.isStep;
    }
    return false;
}
