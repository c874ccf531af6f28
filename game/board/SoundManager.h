// Music and sound effects, preloaded at creation and played as the player's switches allow.
#pragma once

class SoundManager {
public:
    // The effects by what they sound for.
    enum Effect : int {
        kPurchaseEffect = 0,
        kClickEffect = 1,
        kPassEffect = 2,
        kHintPaidEffect = 3,
        kClearEffect = 4,
        kResultEffect = 5,
    };

    static SoundManager* getInstance();
    static void releaseInstance();
    void onBgm();
    void offBgm();
    // Effects 0..5; other numbers play nothing.
    void onEffect(int effect);
    bool isMusicPlaying() const { return musicPlaying; }

private:
    SoundManager();
    bool musicPlaying = false;
};
