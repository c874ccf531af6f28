// The single cross-promotion manager.
#include "game/promo/MoreManager.h"

MoreManager* MoreManager::getInstance() {
    static MoreManager* instance = new MoreManager();
    return instance;
}
