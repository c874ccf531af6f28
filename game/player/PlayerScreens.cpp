#include "game/player/PlayerScreens.h"

#include <utility>

namespace {
PlayerScreens& screens() {
    static PlayerScreens table;
    return table;
}
}  // namespace

void setPlayerScreens(PlayerScreens s) { screens() = std::move(s); }

const PlayerScreens& playerScreens() { return screens(); }
