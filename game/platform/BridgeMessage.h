// Codes of the numbered messages exchanged with the platform side.
#pragma once

enum BridgeMessage : int {
    OPEN_VIDEO_CHANNEL = 1,
    OPEN_SOCIAL_PAGE = 2,
    OPEN_HELP = 3,
    SHARE_GAME = 4,
    REWARD_CLAIM = 5,
    OPEN_STORE_PAGE = 6,
    OPEN_MORE_GAMES = 7,
    BANNER_ON = 8,
    BANNER_OFF = 9,
    POPUP_AD_ON = 10,
    POPUP_AD_OFF = 11,
    SHOW_INTERSTITIAL = 12,
    SHOW_REWARDED_AD = 13,
    REWARDED_AD_DONE = 14,
    REWARDED_AD_READY = 15,
    PRODUCT_PRICES = 16,
    PURCHASE_GOLD = 17,
    OPEN_REVIEW = 18,
    SIGN_IN = 19,
    SIGN_OUT = 20,
    SHOW_ACHIEVEMENTS = 21,
    SHOW_LEADERBOARDS = 22,
    UNLOCK_ACHIEVEMENT = 23,
    SET_ACHIEVEMENT_STEPS = 24,
    SUBMIT_SCORE = 25,
    LOAD_SAVE_DATA = 27,
    PAUSE_GAME = 28,
    SHOW_MESSAGE = 29,
    INTRO_FINISHED = 30,
    LOG_SCREEN = 31,
    LOG_EVENT = 32,
};

// Gold packs on sale: PURCHASE_GOLD carries a pack from 0 to kGoldPackCount - 1.
constexpr int kGoldPackCount = 6;
