// The single agreement manager.
#include "game/platform/AgreeManager.h"

AgreeManager* AgreeManager::getInstance() {
    static AgreeManager* instance = new AgreeManager();
    return instance;
}
