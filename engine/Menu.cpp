// Menu touch handling and item looks.
#include "engine/Menu.h"

namespace eng {

MenuItem::MenuItem() { anchor = Vec2(0.5f, 0.5f); }

void MenuItem::activate() {
    if (enabledFlag && callback) {
        // Keep the item alive: the handler may tear the menu down.
        auto self = shared_from_this();
        auto cb = callback;
        cb(this);
    }
}

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(const std::shared_ptr<Node>& normal,
                                                       const std::shared_ptr<Node>& pressed,
                                                       const std::shared_ptr<Node>& disabled, Callback cb) {
    auto item = std::make_shared<MenuItemSprite>();
    item->setNormalImage(normal);
    item->setSelectedImage(pressed);
    item->setDisabledImage(disabled);
    item->callback = std::move(cb);
    item->updateLook();
    return item;
}

void MenuItemSprite::place(const std::shared_ptr<Node>& n) {
    if (!n) return;
    n->setAnchorPoint(Vec2(0, 0));
    n->setPosition(Vec2(0, 0));
    addChild(n);
}

void MenuItemSprite::setNormalImage(const std::shared_ptr<Node>& n) {
    if (normalImage) removeChild(normalImage, true);
    normalImage = n;
    place(n);
    if (n) setContentSize(n->getContentSize());
    updateLook();
}

void MenuItemSprite::setSelectedImage(const std::shared_ptr<Node>& n) {
    if (selectedImage) removeChild(selectedImage, true);
    selectedImage = n;
    place(n);
    updateLook();
}

void MenuItemSprite::setDisabledImage(const std::shared_ptr<Node>& n) {
    if (disabledImage) removeChild(disabledImage, true);
    disabledImage = n;
    place(n);
    updateLook();
}

void MenuItemSprite::updateLook() {
    if (normalImage) normalImage->setVisible(false);
    if (selectedImage) selectedImage->setVisible(false);
    if (disabledImage) disabledImage->setVisible(false);
    if (!enabledFlag) {
        if (disabledImage) {
            disabledImage->setVisible(true);
        } else if (normalImage) {
            normalImage->setVisible(true);
        }
    } else if (isSelectedFlag && selectedImage) {
        selectedImage->setVisible(true);
    } else if (normalImage) {
        normalImage->setVisible(true);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateLook();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLook();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateLook();
}

std::shared_ptr<MenuItemSprite> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                                      Callback cb) {
    return MenuItemSprite::create(Sprite::create(normal), pressed.empty() ? nullptr : Sprite::create(pressed), nullptr,
                                  std::move(cb));
}

std::shared_ptr<MenuItemSprite> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                                      const std::string& disabled, Callback cb) {
    return MenuItemSprite::create(Sprite::create(normal), pressed.empty() ? nullptr : Sprite::create(pressed),
                                  disabled.empty() ? nullptr : Sprite::create(disabled), std::move(cb));
}

std::shared_ptr<MenuItemLabel> MenuItemLabel::create(const std::shared_ptr<Label>& label, Callback cb) {
    auto item = std::make_shared<MenuItemLabel>();
    item->label = label;
    item->callback = std::move(cb);
    if (label) {
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(0, 0));
        item->addChild(label);
        item->setContentSize(label->getContentSize());
        item->normalColor = label->getColor();
    }
    return item;
}

void MenuItemLabel::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    if (label) label->setColor(on ? normalColor : Color3B(126, 126, 126));
}

std::shared_ptr<Menu> Menu::create(const std::vector<std::shared_ptr<MenuItem>>& items) {
    auto m = std::make_shared<Menu>();
    for (auto& it : items) m->addItem(it);
    auto l = TouchListener::create();
    std::weak_ptr<Menu> weak = m;
    l->onTouchBegan = [weak](Touch& t) {
        auto self = weak.lock();
        return self && self->onTouchBegan(t);
    };
    l->onTouchMoved = [weak](Touch& t) {
        if (auto self = weak.lock()) self->onTouchMoved(t);
    };
    l->onTouchEnded = [weak](Touch& t) {
        if (auto self = weak.lock()) self->onTouchEnded(t);
    };
    l->onTouchCancelled = [weak](Touch& t) {
        if (auto self = weak.lock()) self->onTouchCancelled(t);
    };
    m->listener = l;
    EventDispatcher::getInstance().addTouchListener(l, m);
    return m;
}

Menu::Menu() {
    // A menu sits at the centre of the design area by default; its items are placed from there.
    position = Vec2(360, 640);
    ignoreAnchor = true;
    contentSize = Size(720, 1280);
}

void Menu::addItem(const std::shared_ptr<MenuItem>& item, int z) {
    if (item) addChild(item, z);
}

std::shared_ptr<MenuItem> Menu::itemAt(const Vec2& world) {
    Vec2 local = convertToNodeSpace(world);
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto item = std::dynamic_pointer_cast<MenuItem>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch& t) {
    if (!enabledFlag || !visible) return false;
    for (Node* p = parent; p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    auto item = itemAt(t.getLocation());
    if (!item) return false;
    selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch& t) {
    auto item = itemAt(t.getLocation());
    auto cur = selectedItem.lock();
    if (item != cur) {
        if (cur) cur->unselected();
        selectedItem = item;
        if (item) item->selected();
    }
}

void Menu::onTouchEnded(Touch& t) {
    auto cur = selectedItem.lock();
    selectedItem.reset();
    if (cur) {
        cur->unselected();
        cur->activate();
    }
}

void Menu::onTouchCancelled(Touch& t) {
    if (auto cur = selectedItem.lock()) cur->unselected();
    selectedItem.reset();
}

}  // namespace eng
