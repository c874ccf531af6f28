// Menus of picture and text items with normal, pressed and disabled looks.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    MenuItem();
    virtual void activate();
    virtual void selected() { isSelectedFlag = true; }
    virtual void unselected() { isSelectedFlag = false; }
    virtual void setEnabled(bool on) { enabledFlag = on; }
    bool isEnabled() const { return enabledFlag; }
    bool isSelected() const { return isSelectedFlag; }
    void setCallback(Callback cb) { callback = std::move(cb); }

protected:
    Callback callback;
    bool enabledFlag = true;
    bool isSelectedFlag = false;
};

// Shows one of three sprites: normal, pressed (selected) or disabled (each may be missing).
class MenuItemSprite : public MenuItem {
public:
    static std::shared_ptr<MenuItemSprite> create(const std::shared_ptr<Node>& normal,
                                                  const std::shared_ptr<Node>& pressed,
                                                  const std::shared_ptr<Node>& disabled, Callback cb);
    static std::shared_ptr<MenuItemSprite> create(const std::shared_ptr<Node>& normal,
                                                  const std::shared_ptr<Node>& pressed, Callback cb) {
        return create(normal, pressed, nullptr, std::move(cb));
    }
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    void setNormalImage(const std::shared_ptr<Node>& n);
    void setSelectedImage(const std::shared_ptr<Node>& n);
    void setDisabledImage(const std::shared_ptr<Node>& n);
    const std::shared_ptr<Node>& getNormalImage() const { return normalImage; }
    const std::shared_ptr<Node>& getSelectedImage() const { return selectedImage; }
    const std::shared_ptr<Node>& getDisabledImage() const { return disabledImage; }

protected:
    void updateLook();
    void place(const std::shared_ptr<Node>& n);
    std::shared_ptr<Node> normalImage, selectedImage, disabledImage;
};

// Items from picture files; a missing picture leaves that look empty.
class MenuItemImage : public MenuItemSprite {
public:
    static std::shared_ptr<MenuItemSprite> create(const std::string& normal, const std::string& pressed, Callback cb);
    static std::shared_ptr<MenuItemSprite> create(const std::string& normal, const std::string& pressed,
                                                  const std::string& disabled, Callback cb);
};

class MenuItemLabel : public MenuItem {
public:
    static std::shared_ptr<MenuItemLabel> create(const std::shared_ptr<Label>& label, Callback cb);
    const std::shared_ptr<Label>& getLabel() const { return label; }
    void setEnabled(bool on) override;

private:
    std::shared_ptr<Label> label;
    Color3B normalColor;
};

class Menu : public Node {
public:
    static std::shared_ptr<Menu> create(const std::vector<std::shared_ptr<MenuItem>>& items = {});
    static std::shared_ptr<Menu> createWithArray(const std::vector<std::shared_ptr<MenuItem>>& items) {
        return create(items);
    }
    Menu();
    void addItem(const std::shared_ptr<MenuItem>& item, int z = 0);
    void setEnabled(bool on) { enabledFlag = on; }
    bool isEnabled() const { return enabledFlag; }
    const std::shared_ptr<TouchListener>& getTouchListener() const { return listener; }

private:
    std::shared_ptr<MenuItem> itemAt(const Vec2& world);
    bool onTouchBegan(Touch& t);
    void onTouchMoved(Touch& t);
    void onTouchEnded(Touch& t);
    void onTouchCancelled(Touch& t);
    std::shared_ptr<TouchListener> listener;
    std::weak_ptr<MenuItem> selectedItem;
    bool enabledFlag = true;
};

}  // namespace eng
