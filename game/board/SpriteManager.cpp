// Sprite templates: each group is loaded on first need and kept until the exit.
#include "game/board/SpriteManager.h"

#include <string>

namespace {
SpriteManager* gSpriteManager = nullptr;

constexpr int kPinSlot = 13;
constexpr int kLinesFirst = 14;
constexpr int kLineDirSlot = 19;
constexpr int kLineIconFirst = 20;
constexpr int kStageBtnFirst = 10;
}  // namespace

SpriteManager* SpriteManager::getInstance() {
    if (!gSpriteManager) gSpriteManager = new SpriteManager();
    return gSpriteManager;
}

void SpriteManager::releaseInstance() {
    if (!gSpriteManager) return;
    auto& s = gSpriteManager->slots;
    auto release = [&](int from, int to) {
        for (int i = from; i <= to; ++i) s[i].reset();
    };
    if (s[kLinesFirst]) release(14, 18);
    if (s[kStageBtnFirst]) release(10, 12);
    if (s[kLineIconFirst]) release(20, 22);
    if (s[0]) release(0, 9);
    if (s[kPinSlot]) release(13, 13);
    if (s[kLineDirSlot]) release(19, 19);
    delete gSpriteManager;
    gSpriteManager = nullptr;
}

void SpriteManager::load(int i, const char* file) { slots[i] = eng::Sprite::create(file); }

std::shared_ptr<eng::Sprite> SpriteManager::slot(int i) const {
    if (i < 0 || i >= kSlotCount) return nullptr;
    return slots[i];
}

void SpriteManager::mainSceneLoadSprite() {
    if (!slots[kStageBtnFirst]) setMainStageBtnSprite();
    if (!slots[0]) setMainNumber();
}

void SpriteManager::inGameSceneLoadSprite() {
    if (!slots[kPinSlot]) load(kPinSlot, "inGame/pin.webp");
    if (!slots[kLinesFirst]) setLinesSprite();
}

void SpriteManager::mapToolSceneLoadSprite() { inGameSceneLoadSprite(); }

void SpriteManager::setMainStageBtnSprite() {
    load(10, "main/main_stage_bt_clear.webp");
    load(11, "main/main_stage_bt_unlock.webp");
    load(12, "main/main_stage_bt_lock.webp");
}

void SpriteManager::setMainNumber() {
    for (int n = 0; n <= 9; ++n) {
        std::string file = "number/main_stage_num" + std::to_string(n) + ".webp";
        load(n, file.c_str());
    }
}

void SpriteManager::setLinesSprite() {
    load(19, "inGame/line_arrow.webp");
    load(20, "inGame/ingame_line1_1.webp");
    load(21, "inGame/ingame_line2_2.webp");
    load(22, "inGame/ingame_line3_3.webp");
    load(14, "inGame/ingame_line_back.webp");
    load(15, "inGame/ingame_line.webp");
    load(16, "inGame/ingame_line1.webp");
    load(17, "inGame/ingame_line2.webp");
    load(18, "inGame/ingame_line3.webp");
}

std::shared_ptr<eng::Sprite> SpriteManager::getMainStageNumber(int n) const { return slot(n); }
std::shared_ptr<eng::Sprite> SpriteManager::getMainStageBtnSprite(int i) const { return slot(kStageBtnFirst + i); }
std::shared_ptr<eng::Sprite> SpriteManager::getPinSprite() const { return slot(kPinSlot); }
std::shared_ptr<eng::Sprite> SpriteManager::getLinesSprite(int i) const { return slot(kLinesFirst + i); }
std::shared_ptr<eng::Sprite> SpriteManager::getLineDirSprite() const { return slot(kLineDirSlot); }
std::shared_ptr<eng::Sprite> SpriteManager::getLineIconSprite(int i) const { return slot(kLineIconFirst + i); }
