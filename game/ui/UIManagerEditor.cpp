// The editor's screen: pictures, mode and file buttons, number fields, counters and the two result popups.
#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "game/ui/UIManager.h"

namespace {
constexpr float kLabelFontSize = 35.0f;
constexpr float kButtonFontSize = 32.0f;
constexpr float kPopUpTitleSize = 50.0f;
constexpr float kSaveMessageSize = 30.0f;
constexpr float kRandMessageSize = 25.0f;
constexpr uint8_t kBoardAreaOpacity = 112;
constexpr uint8_t kDimmerOpacity = 200;
constexpr int kPopUpZ = 7;
constexpr int kHintIconZ = 4;
constexpr float kToggleScale = 0.1f;
const eng::Vec2 kMenuCentre(360, 640);
const eng::Size kLabelBox(300, 300);
const eng::Size kRandMessageBox(550, 300);
const eng::Color3B kGreen(0, 255, 0);
const eng::Color3B kRed(255, 0, 0);
const char* const kCheckingText = "checking...";
constexpr float kCheckingSize = 30.0f;
const eng::Size kCheckingBox(400, 50);
const eng::Vec2 kCheckingAt(370, 960);

// A missing picture gives an empty sprite, so the layout and later look-ups still find a node.
std::shared_ptr<eng::Sprite> picture(const std::string& file) {
    auto s = eng::Sprite::create(file);
    return s ? s : eng::Sprite::create();
}

// The few labels too wide for their places in the system face take a narrower one at the same size.
const char* const kNarrowFont = "fonts/narrow.ttf";
bool needsNarrowFace(const std::string& text) {
    return text == "Stage No." || text == "LINE_DIR_MOVE" || text == "THREE_ROOP" || text == "THREE_NONROOP";
}

std::shared_ptr<eng::Label> boxLabel(const std::string& text, float size, const eng::Size& box,
                                     const eng::Color3B& colour) {
    auto l = needsNarrowFace(text) ? eng::Label::createWithTTF(text, kNarrowFont, size, box,
                                                               eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER)
                                   : eng::Label::createWithSystemFont(text, "", size, box, eng::TextHAlignment::CENTER,
                                                                      eng::TextVAlignment::CENTER);
    l->setColor(colour);
    return l;
}

// Menu items are laid out at screen positions; the menu itself sits at the centre.
std::shared_ptr<eng::MenuItemLabel> textItem(const std::string& text, const eng::Color3B& colour, const eng::Vec2& at,
                                             eng::MenuItem::Callback cb) {
    auto label = needsNarrowFace(text) ? eng::Label::createWithTTF(text, kNarrowFont, kButtonFontSize)
                                       : eng::Label::createWithSystemFont(text, "", kButtonFontSize);
    label->setColor(colour);
    auto item = eng::MenuItemLabel::create(label, std::move(cb));
    item->setPosition(at - kMenuCentre);
    return item;
}

// Wraps an editor handler so a button pressed after the editor is gone does nothing.
eng::MenuItem::Callback onEditor(const std::weak_ptr<MapToolControls>& editor,
                                 std::function<void(MapToolControls&)> fn) {
    return [editor, fn = std::move(fn)](eng::Node*) {
        if (auto e = editor.lock()) fn(*e);
    };
}

std::shared_ptr<eng::Node> buildResultPopUp(const std::weak_ptr<MapToolControls>& editor, int which,
                                            const std::shared_ptr<eng::Label>& title,
                                            const std::shared_ptr<eng::Label>& message) {
    auto root = eng::Node::create();
    auto dimmer = picture("popup/bg_back.webp");
    dimmer->setAnchorPoint(eng::Vec2(0, 0));
    dimmer->setPosition(0, 0);
    dimmer->setOpacity(kDimmerOpacity);
    root->addChild(dimmer);
    auto panel = picture("popup/result/result_popup.webp");
    panel->setPosition(360, 640);
    root->addChild(panel);
    title->setPosition(360, 915);
    root->addChild(title);
    message->setPosition(360, 640);
    root->addChild(message);
    auto close = eng::MenuItemSprite::create(picture("popup/result/result_bt_retry.webp"),
                                             picture("popup/result/result_bt_retry.webp"),
                                             onEditor(editor, [which](MapToolControls& e) { e.undoBtn(which); }));
    close->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    close->setPosition(eng::Vec2(535, 455) - kMenuCentre);
    root->addChild(eng::Menu::create({close}));
    return root;
}

void attach(const std::shared_ptr<eng::Node>& popUp, const std::shared_ptr<eng::Node>& editor) {
    if (!popUp || !editor || popUp->getParent()) return;
    editor->addChild(popUp, kPopUpZ);
}

void detach(const std::shared_ptr<eng::Node>& popUp) {
    if (popUp && popUp->getParent()) popUp->removeFromParentAndCleanup(true);
}

void setLabel(const std::weak_ptr<eng::Label>& handle, const std::string& text) {
    if (auto l = handle.lock()) l->setString(text);
}
}  // namespace

void UIManager::mapToolReleaseUI() {
    detach(mapToolSavePopUp);
    detach(mapToolRandPopUp);
    mapToolSavePopUp.reset();
    mapToolRandPopUp.reset();
}

void UIManager::mapToolUIInit() {
    auto editor = mapToolNode.lock();
    if (!editor) return;
    std::weak_ptr<MapToolControls> weak = mapToolControls;

    auto place = [&](const std::string& file, eng::Vec2 at, eng::Vec2 anchor) {
        auto s = picture(file);
        s->setPosition(at);
        s->setAnchorPoint(anchor);
        editor->addChild(s);
        return s;
    };
    auto label = [&](const std::string& text, eng::Vec2 at) {
        auto l = boxLabel(text, kLabelFontSize, kLabelBox, eng::Color3B::BLACK);
        l->setPosition(at);
        editor->addChild(l);
        return l;
    };

    place("inGame/ingame_bg.webp", {360, 640}, {0.5f, 0.5f});
    place("inGame/ui_bottom.webp", {360, 159}, {0.5f, 1.0f});
    place("main/main_top.webp", {360, 1280}, {0.5f, 1.0f});
    auto board = place("createMapBg.webp", {360, 570}, {0.5f, 0.5f});
    board->setOpacity(kBoardAreaOpacity);
    mapToolBoardArea = board;
    label("Stage No.", {75, 1175});
    label("Round.", {75, 1100});
    place("inGame/ingame_top_mini_i_timegage01.webp", {360, 960}, {0.5f, 0.5f});
    place("inGame/ingame_top_mini__time.webp", {115, 960}, {0.5f, 0.5f});
    label("MinL    MaxL", {575, 1150});
    label("MinS    MaxS", {575, 1230});
    mapToolPinLabel = label("PIN : ", {100, 210});
    mapToolLineLabel = label("LINE : ", {460, 210});

    std::vector<std::shared_ptr<eng::MenuItem>> items;
    auto toggle = eng::MenuItemSprite::create(picture("createMapBg.webp"), picture("createMapBg.webp"),
                                              onEditor(weak, [](MapToolControls& e) { e.createBgBtn(nullptr); }));
    toggle->setScale(kToggleScale);
    toggle->setPosition(eng::Vec2(660, 960) - kMenuCentre);
    items.push_back(toggle);

    struct Button {
        const char* text;
        eng::Vec2 at;
        void (MapToolControls::*handler)(eng::Node*);
    };
    const Button buttons[] = {
        {"< GAME SCENE", {135, 1240}, &MapToolControls::gotoMainScene},
        {">", {260, 1175}, &MapToolControls::nextStageBtn},
        {"<", {160, 1175}, &MapToolControls::beforeStageBtn},
        {">", {260, 1100}, &MapToolControls::nextRoundBtn},
        {"<", {160, 1100}, &MapToolControls::beforeRoundBtn},
        {"SAVE", {360, 1215}, &MapToolControls::saveBtn},
        {"LOAD", {360, 1140}, &MapToolControls::loadBtn},
        {"REMOVE", {360, 1065}, &MapToolControls::deleteBtn},
        {"RANDOM", {585, 1065}, &MapToolControls::randomBtn},
    };
    for (const auto& b : buttons) {
        auto handler = b.handler;
        items.push_back(textItem(b.text, eng::Color3B::WHITE, b.at,
                                 onEditor(weak, [handler](MapToolControls& e) { (e.*handler)(nullptr); })));
    }

    struct Mode {
        const char* text;
        eng::Vec2 at;
    };
    // Indexed by the creation mode each selects.
    const Mode modes[kMapToolModeCount] = {
        {"NOPE", {75, 130}},          {"ONE_ROOP", {275, 130}},
        {"TWO_ROOP", {275, 80}},      {"THREE_ROOP", {275, 30}},
        {"ONE_NONROOP", {540, 130}},  {"TWO_NONROOP", {540, 80}},
        {"THREE_NONROOP", {540, 30}}, {"DELETE", {75, 80}},
        {"MOVING PIN", {135, 1010}},  {"LINE_DIR_MOVE", {585, 1010}},
    };
    for (int m = 0; m < kMapToolModeCount; ++m) {
        auto item = textItem(modes[m].text, eng::Color3B::GRAY, modes[m].at,
                             onEditor(weak, [m](MapToolControls& e) { e.lineTeypBtn(m); }));
        mapToolModeBtns[m] = item;
        items.push_back(item);
    }

    struct Field {
        const char* text;
        eng::Vec2 at;
    };
    // Indexed by the number field each edits.
    const Field fields[kMapToolFieldCount] = {
        {"1", {210, 1175}},  {"1", {210, 1100}}, {"10", {525, 1110}},
        {"15", {630, 1110}}, {"0", {525, 1190}}, {"0", {630, 1190}},
    };
    for (int f = 0; f < kMapToolFieldCount; ++f) {
        auto item = textItem(fields[f].text, eng::Color3B::BLACK, fields[f].at,
                             onEditor(weak, [f](MapToolControls& e) { e.numberInsertBtn(f); }));
        mapToolNumberItems[f] = item;
        items.push_back(item);
    }

    auto answer = textItem("ANSWER", eng::Color3B::GRAY, {360, 1010},
                           onEditor(weak, [](MapToolControls& e) { e.savePopUp_answerBtn(nullptr); }));
    answer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    mapToolAnswerBtn = answer;
    items.push_back(answer);

    auto menu = eng::Menu::create(items);
    mapToolMenu = menu;
    editor->addChild(menu);

    auto hint = picture("inGame/ingame_hint.webp");
    hint->setOpacity(0);
    editor->addChild(hint, kHintIconZ);
    mapToolHintIcon = hint;
    // The hint-icon helpers shared with the play screen drive this icon while the editor is up.
    inGame.hintIcon = hint;

    // The empty gauge bar is where the editor says a check is running.
    auto checking = boxLabel(kCheckingText, kCheckingSize, kCheckingBox, eng::Color3B::WHITE);
    checking->setPosition(kCheckingAt);
    checking->setVisible(false);
    editor->addChild(checking, kHintIconZ);
    mapToolCheckLabel = checking;

    // Kept across openings; a new editor build makes new ones after mapToolReleaseUI.
    auto saveTitle = boxLabel("TEST", kPopUpTitleSize, kLabelBox, eng::Color3B::WHITE);
    auto saveMessage = boxLabel("", kSaveMessageSize, kLabelBox, kRed);
    mapToolSaveTitle = saveTitle;
    mapToolSaveMessage = saveMessage;
    mapToolSavePopUp = buildResultPopUp(weak, 0, saveTitle, saveMessage);
    auto randTitle = boxLabel("", kPopUpTitleSize, kLabelBox, eng::Color3B::WHITE);
    auto randMessage = boxLabel("", kRandMessageSize, kRandMessageBox, kGreen);
    mapToolRandTitle = randTitle;
    mapToolRandMessage = randMessage;
    mapToolRandPopUp = buildResultPopUp(weak, 1, randTitle, randMessage);
}

void UIManager::openMapToolSavePopUp() { attach(mapToolSavePopUp, mapToolNode.lock()); }
void UIManager::closeMapToolSavePopUp() { detach(mapToolSavePopUp); }
void UIManager::openMapToolRandPopUp() { attach(mapToolRandPopUp, mapToolNode.lock()); }
void UIManager::closeMapToolRandPopUp() { detach(mapToolRandPopUp); }

void UIManager::lineCreateBtnChange(int mode) {
    for (int m = 0; m < kMapToolModeCount; ++m) {
        auto item = mapToolModeBtns[m].lock();
        if (!item || !item->getLabel()) continue;
        eng::Color3B colour = eng::Color3B::GRAY;
        if (m == mode) colour = mode == MapToolModes::DELETE ? kRed : kGreen;
        item->getLabel()->setColor(colour);
    }
}

void UIManager::onMapToolNumberInsert(int field) {
    for (int f = 0; f < kMapToolFieldCount; ++f) {
        auto item = mapToolNumberItems[f].lock();
        if (!item || !item->getLabel()) continue;
        item->getLabel()->setColor(f == field ? kGreen : eng::Color3B::BLACK);
    }
}

std::shared_ptr<eng::MenuItemLabel> UIManager::getNumberInsertStr(int field) const {
    if (field < 0 || field >= kMapToolFieldCount) return nullptr;
    return mapToolNumberItems[field].lock();
}

void UIManager::setNumberInsertStr(int field, const std::string& text) {
    auto item = getNumberInsertStr(field);
    if (!item || !item->getLabel()) return;
    item->getLabel()->setString(text);
    // The item's box follows the text, so a longer number stays centred and touchable.
    item->setContentSize(item->getLabel()->getContentSize());
}

void UIManager::setMapToolAnswerBtn(bool saved) {
    auto item = mapToolAnswerBtn.lock();
    if (item && item->getLabel()) item->getLabel()->setColor(saved ? kGreen : kRed);
}

void UIManager::setMapToolPinLineStr(const std::string& pinText, const std::string& lineText) {
    setLabel(mapToolPinLabel, pinText);
    setLabel(mapToolLineLabel, lineText);
}

void UIManager::setMapToolSavePopUpText(const std::string& title, const std::string& message) {
    setLabel(mapToolSaveTitle, title);
    setLabel(mapToolSaveMessage, message);
}

void UIManager::setMapToolRandPopUpText(const std::string& title, const std::string& message) {
    setLabel(mapToolRandTitle, title);
    setLabel(mapToolRandMessage, message);
}

void UIManager::setMapToolChecking(bool on) {
    if (auto l = mapToolCheckLabel.lock()) l->setVisible(on);
}

eng::Rect UIManager::mapToolBoardBox() const {
    auto area = mapToolBoardArea.lock();
    return area ? area->getBoundingBox() : eng::Rect();
}

void UIManager::setMapToolBoardOpacity(int opacity) {
    if (auto area = mapToolBoardArea.lock()) area->setOpacity(static_cast<uint8_t>(opacity));
}

void UIManager::placeMapToolHintIcon(eng::Vec2 point) {
    if (auto icon = mapToolHintIcon.lock()) icon->setPosition(point);
}
