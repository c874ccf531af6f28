// Music and sound effects, preloaded at creation and played as the player's switches allow.
#pragma once

class SoundManager {
public:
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
