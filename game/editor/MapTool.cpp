// The editor's build, drawing, board edits, counters and its simple buttons.
#include "game/editor/MapTool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Director.h"
#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/board/SceneFlow.h"
#include "game/board/SceneLayer.h"
#include "game/board/SpriteManager.h"
#include "game/ui/UIManager.h"

int32_t answerPoint = 0;
bool iscreateBgRect = true;
std::deque<int32_t> _answerDeque;
int32_t count = 0;

namespace {
constexpr int kPinZ = 5;
constexpr int kLineZ = 2;
constexpr int kGuideZ = 5;
constexpr int kMovingRectZ = 6;
constexpr uint8_t kMovingRectOpacity = 130;
constexpr uint8_t kBoardAreaOpacity = 112;
constexpr int kMaxRound = 10;
}  // namespace

std::shared_ptr<eng::Scene> MapTool::createScene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

std::shared_ptr<MapTool> MapTool::create() { return app::createLayer<MapTool>(); }

std::shared_ptr<eng::Node> MapTool::self() { return shared_from_this(); }

bool MapTool::init() {
    auto me = std::static_pointer_cast<MapTool>(shared_from_this());
    UIManager* ui = UIManager::getInstance();
    ui->mapToolReleaseUI();
    flow::enter(flow::SceneId::MapTool, me);
    SpriteManager::getInstance()->mapToolSceneLoadSprite();

    hitRect = eng::Rect();
    createMode = NOPE;
    numberField = NO_FIELD;
    stageNumber = 1;
    roundNumber = 1;
    pins.clear();
    lines.clear();
    clearMoving();
    selectedPin = kNone;
    selectedLine = kNone;
    answerLength = 0;
    touchStart = eng::Vec2();
    lastTouch = eng::Vec2();
    lastPin = kNone;
    answer.reset();
    mapArray.reset();
    saved = false;
    newLineTwoWay = false;
    newLinePasses = 0;
    typedNumber.clear();
    minLine = 1;
    maxLine = 5;
    busy = 0;
    minS = 0;
    maxS = 0;
    answerStartPin = 0;
    randMessage.clear();

    ui->mapToolUIInit();
    showField(STAGE_NO, std::to_string(stageNumber));
    showField(MIN_L, std::to_string(minLine));
    showField(MAX_L, std::to_string(maxLine));

    guideLine = Line();
    guideLine.setInfomation();
    guideLine.draw(self(), kGuideZ);
    guideLine.upSpriteOff();

    ui->lineCreateBtnChange(createMode);
    ui->offHintIcon();

    movingRect = eng::Sprite::create("pinMoving_rect.webp");
    if (!movingRect) movingRect = eng::Sprite::create();
    movingRect->setOpacity(kMovingRectOpacity);
    movingRect->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    movingRect->setTextureRect(eng::Rect(0, 0, 0, 0));
    addChild(movingRect, kMovingRectZ);
    return true;
}

void MapTool::onEnter() {
    eng::Layer::onEnter();
    if (listenersAdded) return;
    listenersAdded = true;
    std::weak_ptr<MapTool> weak = std::static_pointer_cast<MapTool>(shared_from_this());
    auto touch = eng::touchListenerFor(weak);
    touch->swallowTouches = true;
    eng::EventDispatcher::getInstance().addTouchListener(touch, self());
    eng::EventDispatcher::getInstance().addKeyListener(eng::keyListenerFor(weak), self());
}

eng::Rect MapTool::boardArea() const { return UIManager::getInstance()->mapToolBoardBox(); }

int32_t MapTool::pinAt(const eng::Vec2& p) const {
    for (size_t i = 0; i < pins.size(); ++i) {
        if (pins[i].sprite && pins[i].sprite->getBoundingBox().containsPoint(p)) return static_cast<int32_t>(i);
    }
    return kNone;
}

std::optional<eng::Vec2> MapTool::pinPosition(int32_t i) const {
    if (!validPin(i)) return std::nullopt;
    return pins[static_cast<size_t>(i)].position;
}

void MapTool::setPinColor(int32_t i, const eng::Color3B& c) {
    if (validPin(i) && pins[static_cast<size_t>(i)].sprite) pins[static_cast<size_t>(i)].sprite->setColor(c);
}

void MapTool::setLineColor(int32_t i, const eng::Color3B& c) {
    if (!validLine(i)) return;
    lines[static_cast<size_t>(i)].setUpSpriteColor(c);
    lines[static_cast<size_t>(i)].setDownSpriteColor(c);
}

void MapTool::drawMap() {
    for (auto& l : lines) l.draw(self(), kLineZ);
    for (auto& p : pins) {
        if (p.sprite) addChild(p.sprite, kPinZ);
        if (p.selectAnimation) addChild(p.selectAnimation, kPinZ);
    }
}

void MapTool::changeLayer() {
    for (auto& l : lines)
        if (l.baseSprite && l.baseSprite->getParent() == this) reorderChild(l.baseSprite, kLineZ);
    for (auto& l : lines)
        if (l.overlaySprite && l.overlaySprite->getParent() == this) reorderChild(l.overlaySprite, kLineZ);
}

void MapTool::changeLine() {
    for (auto& l : lines) {
        auto a = pinPosition(l.startPin), b = pinPosition(l.endPin);
        if (!a || !b) continue;
        l.setSpritePosition(*a);
        l.setSpriteRotation(*a, *b);
        l.setTextureRect(*a, *b);
    }
}

void MapTool::changePinLineNumberStr() {
    int32_t passes = 0;
    for (const auto& l : lines) passes += l.demandedPasses;
    UIManager::getInstance()->setMapToolPinLineStr("PIN : " + std::to_string(pins.size()),
                                                   "LINE : " + std::to_string(passes));
}

eng::Vec2 MapTool::revisionTouchPoint(const eng::Vec2& p) {
    auto snap = [](float c) { return static_cast<float>(std::floor(static_cast<double>(c) / kGrid + 0.5) * kGrid); };
    return eng::Vec2(snap(p.x), snap(p.y));
}

float MapTool::getDistance(const eng::Vec2& a, const eng::Vec2& b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void MapTool::markChanged() {
    saved = false;
    UIManager::getInstance()->setMapToolAnswerBtn(false);
}

void MapTool::clearMoving() {
    movingPins.clear();
    movingStarts.clear();
    movingValid.clear();
}

void MapTool::createPin(const eng::Vec2& p) {
    const eng::Vec2 q = revisionTouchPoint(p);
    for (const auto& pin : pins)
        if (pin.position == q) return;
    Pin pin;
    pin.setInformation(q);
    if (pin.sprite) addChild(pin.sprite, kPinZ);
    if (pin.selectAnimation) addChild(pin.selectAnimation, kPinZ);
    pins.push_back(std::move(pin));
    changePinLineNumberStr();
    markChanged();
}

bool MapTool::createLine(int32_t a, int32_t b) {
    if (a == b || a == kNone || b == kNone) return false;
    if (createMode == NOPE || createMode == DELETE || createMode == MOVING_PIN) return false;
    // The layout's mode buttons give only these; a line mode also needs pins that exist.
    if (createMode == LINE_DIR_MOVE || !validPin(a) || !validPin(b)) return false;

    std::vector<size_t> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const bool joins = (l.startPin == a && l.endPin == b) || (l.startPin == b && l.endPin == a);
        if (!joins) continue;
        if (newLineTwoWay && l.getLineTeyp() == createMode) return false;
        found.push_back(i);
    }
    int32_t chosen = kNone;
    for (size_t i : found) {
        Line& l = lines[i];
        // Drawing the same one-way line again from its start reverses it.
        if (!newLineTwoWay && l.getLineTeyp() == createMode && l.startPin == a) std::swap(a, b);
        l.removeSprite(self());
        chosen = static_cast<int32_t>(i);
    }
    // A pair can hold two one-way lines (a loaded board); the new line replaces both, so no
    // record without pieces stays behind.
    for (size_t k = found.size(); k-- > 1;) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found[k - 1]));
        --chosen;
    }
    if (chosen == kNone) {
        lines.push_back(Line());
        chosen = static_cast<int32_t>(lines.size()) - 1;
    }
    Line& l = lines[static_cast<size_t>(chosen)];
    const eng::Vec2 pa = pins[static_cast<size_t>(a)].position, pb = pins[static_cast<size_t>(b)].position;
    l.setInfomation(a, b, newLinePasses, false, newLineTwoWay);
    l.lineDirPos = 5;
    l.moveIconSprite(5);
    l.setSpritePosition(pa);
    l.setTextureRect(pa, pb);
    l.setSpriteRotation(pa, pb);
    l.draw(self(), kLineZ);
    changePinLineNumberStr();
    changeLayer();
    markChanged();
    return true;
}

void MapTool::deleteLine(int32_t i) {
    if (!validLine(i)) return;
    lines[static_cast<size_t>(i)].removeSprite(self());
    lines.erase(lines.begin() + i);
    changePinLineNumberStr();
    markChanged();
}

void MapTool::deletePin(int32_t i) {
    if (!validPin(i)) return;
    for (size_t k = lines.size(); k-- > 0;) {
        if (lines[k].startPin == i || lines[k].endPin == i) {
            lines[k].removeSprite(self());
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    Pin& pin = pins[static_cast<size_t>(i)];
    if (pin.sprite) removeChild(pin.sprite, true);
    if (pin.selectAnimation) removeChild(pin.selectAnimation, true);
    pins.erase(pins.begin() + i);
    for (auto& l : lines) {
        l.setPinNumbers(l.startPin > i ? l.startPin - 1 : l.startPin, l.endPin > i ? l.endPin - 1 : l.endPin);
    }
    // The moving selection holds pin numbers, which no longer match after renumbering.
    for (size_t k = 0; k < movingPins.size(); ++k) setPinColor(movingPins[k], kWhite);
    clearMoving();
    lastPin = kNone;
    changePinLineNumberStr();
    markChanged();
}

void MapTool::correctionPinPosition() {
    if (pins.empty()) return;
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = minX, maxY = maxX;
    for (const auto& p : pins) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
    }
    const eng::Vec2 shift(kBoardCentre.x - (minX + maxX) / 2, kBoardCentre.y - (minY + maxY) / 2);
    for (auto& p : pins) {
        p.position += shift;
        if (p.sprite) p.sprite->setPosition(p.position);
        if (p.selectAnimation) p.selectAnimation->setPosition(p.position);
    }
    changeLine();
}

void MapTool::clearBoard() {
    while (!pins.empty()) deletePin(0);
    // Lines always join existing pins; anything left over goes too.
    while (!lines.empty()) deleteLine(0);
}

void MapTool::lineTeypBtn(int mode) {
    if (busy || mode < NOPE || mode > LINE_DIR_MOVE) return;
    UIManager::getInstance()->lineCreateBtnChange(mode);
    createMode = static_cast<CreateTeyp>(mode);
    if (mode >= ONE_ROOP && mode <= THREE_ROOP) {
        newLineTwoWay = true;
        newLinePasses = mode;
    } else if (mode >= ONE_NONROOP && mode <= THREE_NONROOP) {
        newLineTwoWay = false;
        newLinePasses = mode - 3;
    }
}

void MapTool::nextStageBtn(eng::Node*) {
    if (busy) return;
    if (stageNumber < std::numeric_limits<int32_t>::max()) ++stageNumber;
    showField(STAGE_NO, std::to_string(stageNumber));
}

void MapTool::beforeStageBtn(eng::Node*) {
    if (busy) return;
    if (stageNumber > 1) --stageNumber;
    showField(STAGE_NO, std::to_string(stageNumber));
}

void MapTool::nextRoundBtn(eng::Node*) {
    if (busy) return;
    if (roundNumber < kMaxRound) ++roundNumber;
    showField(ROUND_NO, std::to_string(roundNumber));
}

void MapTool::beforeRoundBtn(eng::Node*) {
    if (busy) return;
    if (roundNumber > 1) --roundNumber;
    showField(ROUND_NO, std::to_string(roundNumber));
}

void MapTool::randomBtn(eng::Node*) {
    if (busy) return;
    createRandMap(minLine, maxLine);
}

void MapTool::createBgBtn(eng::Node*) {
    UIManager::getInstance()->setMapToolBoardOpacity(iscreateBgRect ? 0 : kBoardAreaOpacity);
    iscreateBgRect = !iscreateBgRect;
}

void MapTool::undoBtn(int which) {
    UIManager* ui = UIManager::getInstance();
    if (which == 1)
        ui->closeMapToolRandPopUp();
    else if (which == 0)
        ui->closeMapToolSavePopUp();
    busy = 0;
}

void MapTool::gotoMainScene(eng::Node*) {
    if (busy) return;
    eng::Director::getInstance().replaceScene(flow::makeScene(flow::SceneId::MainMenu));
}
