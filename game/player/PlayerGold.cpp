// Gold: spending, earning (purchases, rewards, advertisements) and the shop's price texts.
#include <cctype>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "game/platform/Adapter.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerScreens.h"

namespace {
int32_t saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Leading blanks, an optional sign, then the leading digits; 0 when there are none. Saturates.
int32_t parseAmount(const char* s) {
    while (std::isspace(static_cast<unsigned char>(*s))) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    int64_t v = 0;
    constexpr int64_t kCap = int64_t{1} << 40;  // far beyond 32 bits; stops the loop from overflowing
    while (std::isdigit(static_cast<unsigned char>(*s))) {
        if (v < kCap) v = v * 10 + (*s - '0');
        ++s;
    }
    return saturate(negative ? -v : v);
}
}  // namespace

bool PlayerInfo::outGold(int amount) {
    if (amount < 0 || static_cast<int64_t>(gold) - amount < 0) {
        const auto& text = playerScreens().notEnoughGoldText;
        Adapter::getInstance()->send(SHOW_MESSAGE, text ? text() : std::string());
        return false;
    }
    gold -= amount;
    save();
    eng::log("GOLD :: %d", gold);
    return true;
}

void PlayerInfo::refreshGoldLabel() {
    if (const auto& changed = playerScreens().goldLabelChanged) changed();
}

void PlayerInfo::addGold(int amount) {
    gold = saturate(static_cast<int64_t>(gold) + amount);
    save();
    refreshGoldLabel();
}

void PlayerInfo::addGold(const char* amount) {
    if (amount == nullptr) return;
    if (std::strcmp(amount, "-1") == 0) {
        eng::log("REWARD: -1");
        if (const auto& opened = playerScreens().rewardPopupOpened) opened(0);
        return;
    }
    int32_t value = parseAmount(amount);
    gold = saturate(static_cast<int64_t>(gold) + value);
    if (const auto& opened = playerScreens().rewardPopupOpened) opened(value);
}

void PlayerInfo::purchaseGold(int pack) {
    if (pack >= 0 && pack < static_cast<int>(kPackGold.size())) {
        addGold(kPackGold[static_cast<size_t>(pack)]);
        if (const auto& bought = playerScreens().goldPurchased) bought();
    }
    eng::log("gold : %d", gold);
}

void PlayerInfo::receiveAdmobReward() {
    addGold(kRewardedAdGold);
    refreshGoldLabel();
}

void PlayerInfo::setRewardAdMob() { rewardAdReady = true; }

void PlayerInfo::setPids(const char* texts) {
    if (texts == nullptr) return;
    // The platform sends at most kMaxPriceTextChars characters in all; anything past them is cut
    // (never inside a character) before the fields are read, so no label gets a text longer than that.
    const std::string_view all = eng::utf8Prefix(texts, std::string_view(texts).size(), kMaxPriceTextChars);
    // Fields in order, empty ones skipped; fields past the sixth are ignored, missing ones keep their text.
    size_t slot = 0;
    size_t at = 0;
    while (at < all.size() && slot < pids.size()) {
        size_t end = all.find('|', at);
        if (end == std::string_view::npos) end = all.size();
        if (end > at) pids[slot++].assign(all.substr(at, end - at));
        at = end + 1;
    }
}
