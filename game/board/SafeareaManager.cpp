// The single safe-area record; never destroyed.
#include "game/board/SafeareaManager.h"

SafeareaManager* SafeareaManager::getInstance() {
    static SafeareaManager* instance = new SafeareaManager();
    return instance;
}
