// The level editor's modes and number fields, shared by the editor and the builder of its controls.
#pragma once

struct MapToolModes {
    // What a touch on the board does.
    enum CreateTeyp : int {
        NOPE = 0,
        ONE_ROOP = 1,
        TWO_ROOP = 2,
        THREE_ROOP = 3,
        ONE_NONROOP = 4,
        TWO_NONROOP = 5,
        THREE_NONROOP = 6,
        DELETE = 7,
        MOVING_PIN = 8,
        LINE_DIR_MOVE = 9,
    };
    enum NumberTeyp : int { STAGE_NO = 0, ROUND_NO = 1, MIN_L = 2, MAX_L = 3, MIN_S = 4, MAX_S = 5, NO_FIELD = 6 };

    static constexpr int kModeCount = LINE_DIR_MOVE + 1;
    static constexpr int kFieldCount = NO_FIELD;
};
