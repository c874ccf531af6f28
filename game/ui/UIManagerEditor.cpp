// The editor's operations, handed over to its screen.
#include "engine/Menu.h"
#include "game/ui/UIManager.h"

void UIManager::mapToolReleaseUI() { editorScreen_.release(); }

void UIManager::mapToolUIInit() {
    auto editor = mapToolNode.lock();
    if (!editor) return;
    editorScreen_.build(editor, mapToolControls);
    // The hint-icon helpers shared with the play screen drive the editor's icon while the editor is up.
    playHud_.useHintIcon(editorScreen_.hintIcon());
}

void UIManager::openMapToolSavePopUp() { editorScreen_.openSavePopUp(); }
void UIManager::closeMapToolSavePopUp() { editorScreen_.closeSavePopUp(); }
void UIManager::openMapToolRandPopUp() { editorScreen_.openRandPopUp(); }
void UIManager::closeMapToolRandPopUp() { editorScreen_.closeRandPopUp(); }
void UIManager::lineCreateBtnChange(int mode) { editorScreen_.highlightMode(mode); }
void UIManager::onMapToolNumberInsert(int field) { editorScreen_.highlightField(field); }

std::shared_ptr<eng::MenuItemLabel> UIManager::getNumberInsertStr(int field) const {
    return editorScreen_.numberItem(field);
}

void UIManager::setNumberInsertStr(int field, const std::string& text) { editorScreen_.setFieldText(field, text); }
void UIManager::setMapToolAnswerBtn(bool saved) { editorScreen_.setAnswerSaved(saved); }

void UIManager::setMapToolPinLineStr(const std::string& pinText, const std::string& lineText) {
    editorScreen_.setCounts(pinText, lineText);
}

void UIManager::setMapToolSavePopUpText(const std::string& title, const std::string& message) {
    editorScreen_.setSavePopUpText(title, message);
}

void UIManager::setMapToolRandPopUpText(const std::string& title, const std::string& message) {
    editorScreen_.setRandPopUpText(title, message);
}

void UIManager::setMapToolChecking(bool on) { editorScreen_.setChecking(on); }
