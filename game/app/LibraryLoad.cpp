// The JNI library takes the whole game in; when it is loaded, the floors are connected before the
// platform side can call in. Programs with a main() connect them in AppDelegate instead.
#include "game/app/Floors.h"

namespace {
// Runs while the library loads; connectFloors uses only singletons made on first use.
const bool kFloorsConnected = [] {
    app::connectFloors();
    return true;
}();
}  // namespace
