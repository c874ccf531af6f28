// The play scene's set-up, its listeners, and loading, drawing and taking down a board.
#include <algorithm>

#include "engine/KeyNav.h"
#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/board/SafeareaManager.h"
#include "game/board/SceneFlow.h"
#include "game/board/SceneLayer.h"
#include "game/board/SpriteManager.h"
#include "game/platform/Adapter.h"
#include "game/play/GameScene.h"
#include "game/player/PlayerInfo.h"
#include "game/puzzle/level_geometry.h"
#include "game/ui/UIManager.h"

namespace {
// Sets up the play scene, loads a board into it, draws it and takes it down. init registers the
// scene, loads the data through setStageInfo and only then calls drawMap, which reads the pins,
// lines and round loaded there. setStageInfo turns a map record into those three, and sync copies
// the round's state into the fields the scene shows. Touch and key listeners are added later, in
// onEnter, and hang on inputNode instead of the scene.
constexpr eng::Color3B kGuideTint{255, 186, 74};
constexpr int kTopBandZ = 5;
constexpr int kGuideLineZ = 3;
constexpr int kMovingRectZ = 8;
// Below everything else of the scene, so every button and popup is asked first.
constexpr int kInputNodeZ = -1000;
constexpr float kChallengeRoundEndDelay = 2.0f;
}  // namespace

std::shared_ptr<eng::Scene> GameScene::createScene() { return app::sceneWithScaledLayer<GameScene>(); }

std::shared_ptr<GameScene> GameScene::create() {
    // A shared_ptr has to own the scene before init runs, because init calls self(), and
    // shared_from_this works only on an object already owned by one. The set-up cannot move into
    // the constructor for the same reason.
    auto scene = std::make_shared<GameScene>();
    if (!scene->init()) return nullptr;
    return scene;
}

GameScene::GameScene() = default;
GameScene::~GameScene() = default;

std::shared_ptr<GameScene> GameScene::self() { return std::static_pointer_cast<GameScene>(shared_from_this()); }

bool GameScene::init() {
    auto* gm = GameManager::getInstance();
    auto* ui = UIManager::getInstance();

    inputNode = eng::Node::create();
    addChild(inputNode, kInputNodeZ);

    auto band = eng::Sprite::create();
    band->setTextureRect(eng::Rect(0, 0, 720, 130));
    band->setColor(eng::Color3B::BLACK);
    // Anchored at the middle of its y = 1280 edge, the band covers x 0 to 720 and y 1150 to 1280.
    band->setPosition(eng::Vec2(360, 1280));
    band->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    addChild(band, kTopBandZ);

    ui->inGameReleaseUI();

    playState = kPlaying;
    // Registered here with the scene code as well: the board's first tutorial opens during this
    // set-up, and popups open only on the play scene.
    flow::enter(flow::SceneId::Play, self());
    SpriteManager::getInstance()->inGameSceneLoadSprite();

    afterAdAction = kNone;
    lineCount = kNone;
    pinCount = hintStartPin = kNone;
    gameMode = stageNumber = maxRound = kNone;
    roundNumber = 1;
    hintCount = 0;
    miniScore = 0;
    miniGold = 0;

    resetPointer();

    // Mode and stage are read from GameManager, so they have to be set there before the scene is
    // created.
    gameMode = gm->gameMode;
    stageNumber = gm->stageNumber;
    setStageInfo(stageNumber, roundNumber);

    guideLine.setInfomation();
    // The guide shares the finished lines' picture; a warm tint tells the finger's line from them.
    if (guideLine.overlaySprite) guideLine.overlaySprite->setColor(kGuideTint);
    guideLine.draw(self(), kGuideLineZ);

    popupState = kPopupNone;
    ui->resetAllTexts();
    ui->inGameUIinit();
    // May leave playState and popupState set for an open tutorial, so the steps below must not
    // reset either of them.
    drawMap();

    auto* bridge = Adapter::getInstance();
    if (gameMode == kChallengeMode) {
        ui->setScore(miniScore);
        bridge->send(LOG_SCREEN, "MINI");
        miniTime = 0;
        roundEndDelay = kChallengeRoundEndDelay;
        goOnCount = 0;
        bridge->send(LOG_EVENT, "MinigameEnter", 1);
    } else if (gameMode == kStageMode) {
        ui->setStage(stageNumber);
        bridge->send(LOG_SCREEN, "STAGE");
        // Only stage mode gets a last round; in challenge mode maxRound stays kNone.
        maxRound = gm->getMaxRound(stageNumber);
        ui->setRound(1, maxRound);
        roundEndDelay = 0.0f;
        bridge->send(LOG_EVENT, "StageEnter", stageNumber);
    }

    ui->offHintIcon();
    placeHintIcon();
    showHintPrice();

    movingRect = eng::Sprite::create("pinMoving_rect.webp");
    // If the picture gives no sprite, a plain one stands in, so the calls below have an object to
    // act on.
    if (!movingRect) movingRect = eng::Sprite::create();
    movingRect->setOpacity(0);
    movingRect->setTextureRect(eng::Rect(0, 0, 0, 0));
    movingRect->setPosition(eng::Vec2(360, 640));
    movingRect->setAnchorPoint(eng::Vec2(0, 0));
    addChild(movingRect, kMovingRectZ);

    inPlay = true;
    gm->showAdmob(true, false);

    if (gameMode == kChallengeMode) schedule([this](float dt) { miniGameModeTimer(dt); }, 1.0f, "miniGameModeTimer");

    // Named with its class on purpose: a bare resume() would run GameScene's override, which
    // closes the pause popup.
    eng::Layer::resume();
    return true;
}

void GameScene::onEnter() {
    eng::Layer::onEnter();
    // The scene owns inputNode and both listeners, so a strong pointer held by them would form a
    // cycle and keep the scene alive.
    std::weak_ptr<GameScene> weak = self();

    touchListener = eng::touchListenerFor(weak);
    touchListener->swallowTouches = true;
    eng::EventDispatcher::getInstance().addTouchListener(touchListener, inputNode);

    keyListener = eng::keyListenerFor(weak);
    eng::EventDispatcher::getInstance().addKeyListener(keyListener, inputNode);

    // Keyboard play: the arrows move between the pins; a popup's buttons are reached by Tab.
    eng::KeyNavigator::getInstance().setTargets(inputNode, [weak] {
        std::vector<eng::Rect> boxes;
        auto scene = weak.lock();
        // Without a live scene in play the list is empty, which leaves the arrows no pins to move
        // between while the board is stopped.
        if (!scene || scene->playState != kPlaying) return boxes;
        for (const Pin& pin : scene->pins) {
            if (pin.sprite) boxes.push_back(eng::KeyNavigator::worldBox(*pin.sprite));
        }
        return boxes;
    });
}

void GameScene::onExit() {
    // The children are built in init, not in onEnter, so a scene that has exited does not get them
    // back by being entered again.
    removeAllChildren();
    eng::Layer::onExit();
}

// Both names are references to the BoardView's own deques, so this empties the view's data too and
// invalidates any pointer to a Pin or Line in them.
void GameScene::resetPointer() {
    pins.clear();
    lines.clear();
}

// Loads the data only; drawMap has to follow to show it. The old pins and lines are cleared first
// because the new ones are appended.
void GameScene::setStageInfo(int stage, int round) {
    auto* gm = GameManager::getInstance();
    resetPointer();
    std::string fileName = gm->getFileName(stage, round);
    UIManager::getInstance()->endStageEffectOff();

    playState = kPlaying;
    hintActive = false;
    touching = false;

    StageMap record = gm->getMapPackge(fileName);
    pinCount = record.pinNumber;
    hintStartPin = record.startPin;
    lineCount = record.lineNumber;
    for (auto& p : record.pins) pins.push_back(p);
    for (auto& l : record.lines) lines.push_back(l);
    mapArray = record.mapArray;
    answer = record.answer;

    auto records = Line::records(lines);
    clearIconsOfPins(records);
    // The records are moved away here, so clearIconsOfPins has to read them first. The round gets
    // a bare table pointer, while the mapArray member keeps the ownership once the local record is
    // gone. The parameter named round hides the member, hence this->.
    this->round = puzzle::Round(mapArray.get(), std::move(records), static_cast<int32_t>(pins.size()), lineCount,
                                hintStartPin, answer);
    sync();
}

void GameScene::clearIconsOfPins(const std::vector<puzzle::LineRecord>& records) {
    // At busy junctions the file's place can leave an icon hard against a pin of another line.
    std::vector<puzzle::Point> at;
    for (const auto& p : pins) at.push_back({p.position.x, p.position.y});
    std::vector<puzzle::Point> placed;
    // lines[i] and records[i] must describe the same line, so both lists have to keep the same
    // order.
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& l = lines[i];
        if (!l.iconSprite || !puzzle::hasIcon(records[i])) continue;
        const int pos = puzzle::clearIconPosition(at, records[i], l.lineDirPos, placed);
        if (pos != l.lineDirPos) l.moveIconSprite(pos);
        // Icons that stayed put are noted as well, so the choice for later lines can take them
        // into account. The result therefore depends on line order.
        placed.push_back(puzzle::iconCentre(at, records[i], pos));
    }
}

void GameScene::drawMap() {
    board.build(self());
    changeLayer();
    inPlay = true;
    popupState = kPopupNone;

    auto* player = PlayerInfo::getInstance();
    int tutorial = kNone;
    // The last match wins. With no tutorial seen, a two-way line of 2 passes sets 0 and a one-way
    // line of 1 pass after it sets 1, so 1 opens; in the reverse order 0 opens. A one-way line of
    // 2 passes sets 1 and then 2.
    for (auto& l : lines) {
        if (l.twoWay) {
            if (l.demandedPasses >= 2 && !player->tutorial[0]) tutorial = 0;
        } else {
            if (!player->tutorial[1]) tutorial = 1;
            if (l.demandedPasses >= 2 && !player->tutorial[2]) tutorial = 2;
        }
    }
    if (gameMode == kChallengeMode) tutorial = kNone;

    if (tutorial != kNone) {
        UIManager::getInstance()->openTutorialPopUp(tutorial);
        playState = kPopupOpen;
        popupState = kPopupTutorial;
    } else {
        startArrows();
    }
}

void GameScene::changeLayer() {
    // A false result is only logged, and drawMap carries on.
    if (!board.restack(round.stroke)) eng::log("< ERROR_CODE >GameScene::changeLayer");
}

void GameScene::removeMap() {
    // The cue belongs to a pin of this board, so it ends before the board is taken down.
    stopDeadEndCue();
    board.remove();
    answer.clear();
    round = puzzle::Round();
    // Runs after the round is emptied, so that the stroke and hint fields stop showing the old
    // board.
    sync();
}

void GameScene::startArrows() {
    for (auto& l : lines) l.dirAction();
}

void GameScene::placeHintIcon() {
    // An unreadable map leaves no pin to rest on; the icon then stays where it was.
    if (isPin(hintStartPin)) UIManager::getInstance()->placeHintIcon(pins[static_cast<size_t>(hintStartPin)].position);
}

void GameScene::showHintPrice() {
    auto& prices = PlayerInfo::getInstance()->hintGold;
    // Past the end of the table the last price stays: with three prices, a hintCount of 5 gives
    // index 2.
    int index = std::clamp(hintCount, 0, static_cast<int>(prices.size()) - 1);
    UIManager::getInstance()->setInGameHintGold(prices[static_cast<size_t>(index)]);
}
