// Popup backdrops that do not fade what is laid on them.
#include "game/ui/PopupBackdrop.h"

namespace ui {

std::shared_ptr<eng::Sprite> popupBackdrop(const std::string& file) {
    auto back = eng::Sprite::create(file);
    if (!back) {
        back = eng::Sprite::create();
        back->setContentSize(eng::Size(720, 1280));
    }
    back->setCascadeOpacityEnabled(false);
    back->setAnchorPoint(eng::Vec2(0, 0));
    back->setPosition(eng::Vec2(0, 0));
    back->setOpacity(0);
    return back;
}

}  // namespace ui
