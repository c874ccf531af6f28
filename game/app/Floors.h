// Connects the floors of the game: the scene flow's makers, what the record tells the screens, and
// where the bridge's received messages go. Each front end calls it once at start, before any scene is built.
#pragma once

namespace app {
void connectFloors();
}  // namespace app
