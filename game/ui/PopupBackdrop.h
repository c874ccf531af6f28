// The full-screen backdrop a popup hangs from: its opacity fades only its own picture.
#pragma once
#include <memory>
#include <string>

#include "engine/Sprite.h"

namespace ui {

// At (0, 0) with anchor (0, 0) and opacity 0; an untextured node of the design size when the
// picture is missing.
std::shared_ptr<eng::Sprite> popupBackdrop(const std::string& file);

}  // namespace ui
