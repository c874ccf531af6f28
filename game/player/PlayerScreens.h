// What the player record tells the screens, each at the one point where it happens. The top floor
// sets them at start; unset, the record tells nobody.
#pragma once
#include <functional>
#include <string>

struct PlayerScreens {
    // The message shown when gold runs short.
    std::function<std::string()> notEnoughGoldText;
    // Gold changed by a purchase, a reward or an advertisement: the gold label on show follows.
    std::function<void()> goldLabelChanged;
    // A reward answer came (amount 0 for a failed one).
    std::function<void(int amount)> rewardPopupOpened;
    // A pack was bought.
    std::function<void()> goldPurchased;
    // A newer record was restored from the platform side.
    std::function<void()> recordRestored;
    // Music was switched on or off.
    std::function<void(bool on)> musicSwitched;
    // Sign-in changes; told before the record stores the new value, with the old one.
    std::function<void(bool wasSignedIn)> signInButtonChanged;
};

void setPlayerScreens(PlayerScreens screens);
const PlayerScreens& playerScreens();
