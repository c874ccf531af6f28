// The editor's screen: mode and file buttons, number fields, counters, the answer preview's icon and two
// result popups.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "game/ui/MapToolModes.h"
#include "game/ui/SceneControls.h"

namespace eng {
class Label;
class Menu;
class MenuItemLabel;
class Node;
class Sprite;
}  // namespace eng

class EditorScreen {
public:
    static constexpr int kModeCount = MapToolModes::kModeCount;
    static constexpr int kFieldCount = MapToolModes::kFieldCount;

    // Builds every node on `editor`; the buttons call `controls`.
    void build(const std::shared_ptr<eng::Node>& editor, const std::weak_ptr<MapToolControls>& controls);
    // Takes the result popups off the editor and drops them.
    void release();

    void openSavePopUp();
    void closeSavePopUp();
    void openRandPopUp();
    void closeRandPopUp();
    // Gray mode buttons, the chosen one green (red for the delete mode).
    void highlightMode(int mode);
    // Black number fields, the one being edited green (none for 6 and other values).
    void highlightField(int field);
    // The text item of number field 0..5; null for other values.
    std::shared_ptr<eng::MenuItemLabel> numberItem(int field) const;
    std::string fieldText(int field) const;
    // Shows a text in a number field, keeping its touch area on the text.
    void setFieldText(int field, const std::string& text);
    void setAnswerSaved(bool saved);
    void setCounts(const std::string& pinText, const std::string& lineText);
    void setSavePopUpText(const std::string& title, const std::string& message);
    void setRandPopUpText(const std::string& title, const std::string& message);
    void setChecking(bool on);
    // The drawing area's bounds; its backdrop can be hidden.
    eng::Rect boardArea() const;
    void showBoardBackdrop(bool shown);
    void placeHintIcon(eng::Vec2 point);

    // Read-only handles for checks of the built screen.
    std::shared_ptr<eng::Sprite> boardAreaSprite() const { return boardArea_.lock(); }
    std::shared_ptr<eng::Menu> menu() const { return menu_.lock(); }
    std::shared_ptr<eng::Label> pinLabel() const { return pinLabel_.lock(); }
    std::shared_ptr<eng::Label> lineLabel() const { return lineLabel_.lock(); }
    std::shared_ptr<eng::MenuItemLabel> modeButton(int mode) const;
    std::shared_ptr<eng::MenuItemLabel> answerButton() const { return answerBtn_.lock(); }
    std::shared_ptr<eng::Sprite> hintIcon() const { return hintIcon_.lock(); }
    std::shared_ptr<eng::Label> checkLabel() const { return checkLabel_.lock(); }
    const std::shared_ptr<eng::Node>& savePopUp() const { return savePopUp_; }
    const std::shared_ptr<eng::Node>& randPopUp() const { return randPopUp_; }
    std::shared_ptr<eng::Label> saveTitle() const { return saveTitle_.lock(); }
    std::shared_ptr<eng::Label> saveMessage() const { return saveMessage_.lock(); }
    std::shared_ptr<eng::Label> randTitle() const { return randTitle_.lock(); }
    std::shared_ptr<eng::Label> randMessage() const { return randMessage_.lock(); }

private:
    std::weak_ptr<eng::Node> editor_;
    std::weak_ptr<eng::Sprite> boardArea_;
    std::weak_ptr<eng::Menu> menu_;
    std::weak_ptr<eng::Label> pinLabel_;
    std::weak_ptr<eng::Label> lineLabel_;
    std::array<std::weak_ptr<eng::MenuItemLabel>, kModeCount> modeBtns_;
    std::array<std::weak_ptr<eng::MenuItemLabel>, kFieldCount> numberItems_;
    std::weak_ptr<eng::MenuItemLabel> answerBtn_;
    std::weak_ptr<eng::Sprite> hintIcon_;
    std::weak_ptr<eng::Label> checkLabel_;
    // Held while detached; attached to the editor only while open.
    std::shared_ptr<eng::Node> savePopUp_;
    std::shared_ptr<eng::Node> randPopUp_;
    std::weak_ptr<eng::Label> saveTitle_;
    std::weak_ptr<eng::Label> saveMessage_;
    std::weak_ptr<eng::Label> randTitle_;
    std::weak_ptr<eng::Label> randMessage_;
};
