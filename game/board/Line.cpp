// Line pieces from the line templates, stretching, rotation, and the look of each pass state.
#include "game/board/Line.h"

#include <cmath>

#include "engine/Action.h"
#include "game/board/SpriteManager.h"
#include "game/puzzle/board.h"

namespace {

// Template indexes of the line pictures.
enum LineSlot { kGroove = 0, kFinished = 1, kOweOne = 2, kOweTwo = 3, kOweThree = 4 };

// A new sprite from a template's picture frame; a plain empty sprite when it was never loaded.
std::shared_ptr<eng::Sprite> fromTemplate(const std::shared_ptr<eng::Sprite>& tpl) {
    return tpl ? eng::Sprite::createWithSpriteFrame(tpl->getSpriteFrame()) : eng::Sprite::create();
}

void takeTexture(const std::shared_ptr<eng::Sprite>& s, const std::shared_ptr<eng::Sprite>& tpl, const eng::Rect& r) {
    if (!s) return;
    if (tpl) s->setTexture(tpl->getTexture());
    s->setTextureRect(r);
}

void hide(const std::shared_ptr<eng::Sprite>& s) {
    if (s) s->setTextureRect(eng::Rect(0, 0, 0, 0));
}

std::shared_ptr<eng::Sprite> overlayTemplate(int32_t owed) {
    auto* sm = SpriteManager::getInstance();
    switch (owed) {
        case 3:
            return sm->getLinesSprite(kOweThree);
        case 2:
            return sm->getLinesSprite(kOweTwo);
        case 1:
            return sm->getLinesSprite(kOweOne);
        default:
            return sm->getLinesSprite(kFinished);
    }
}

// The guide line's rounded end, a child of its overlay at the finger's end, shown while it is.
constexpr const char* kGuideCapPicture = "inGame/guide_cap.webp";
constexpr const char* kGuideCapName = "guideCap";

void placeGuideCap(const std::shared_ptr<eng::Sprite>& overlay, float length, float height) {
    if (!overlay) return;
    auto cap = overlay->getChildByName(kGuideCapName);
    if (!cap) return;
    cap->setPosition(eng::Vec2(length, height / 2));
    cap->setVisible(length > 0);
}

// Icons show 1, 2 or 3 remaining passes.
std::shared_ptr<eng::Sprite> iconTemplate(int32_t owed) {
    return SpriteManager::getInstance()->getLineIconSprite(owed - 1);
}

}  // namespace

void Line::setInfomation(int32_t start, int32_t end, int32_t passes, bool done, bool both) {
    startPin = start;
    endPin = end;
    demandedPasses = passes;
    completed = done;
    twoWay = both;
    passCount = 0;
    auto* sm = SpriteManager::getInstance();
    baseSprite = fromTemplate(sm->getLinesSprite(kGroove));
    overlaySprite = fromTemplate(passes == 1 ? sm->getLinesSprite(kFinished) : overlayTemplate(passes));
    iconSprite = passes == 2 || passes == 3 ? fromTemplate(iconTemplate(passes)) : nullptr;
    arrowSprite = twoWay ? nullptr : fromTemplate(sm->getLineDirSprite());
    baseSprite->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    overlaySprite->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
}

void Line::setInfomation() {
    overlaySprite = fromTemplate(SpriteManager::getInstance()->getLinesSprite(kFinished));
    overlaySprite->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    overlaySprite->setTextureRect(eng::Rect(0, 0, 0, 0));
    if (auto cap = eng::Sprite::create(kGuideCapPicture)) {
        cap->setName(kGuideCapName);
        cap->setVisible(false);
        overlaySprite->addChild(cap);
    }
}

eng::Vec2 Line::alongTenths(const eng::Vec2& a, const eng::Vec2& b, float tenths) {
    return eng::Vec2(a.x + (b.x - a.x) / 10 * tenths, a.y + (b.y - a.y) / 10 * tenths);
}

float Line::angleOf(const eng::Vec2& a, const eng::Vec2& b) {
    return static_cast<float>(std::atan2(static_cast<double>(b.y - a.y), static_cast<double>(b.x - a.x)) * (-180.0) /
                              3.1415926535);
}

void Line::setTextureRect(const eng::Vec2& a, const eng::Vec2& b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    length = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    startPoint = a;
    endPoint = b;
    if (baseSprite) {
        if (iconSprite) iconSprite->setPosition(alongTenths(a, b, static_cast<float>(lineDirPos)));
        if (arrowSprite) arrowSprite->setPosition(alongTenths(a, b, kArrowRestTenths));
        baseSprite->setTextureRect(eng::Rect(0, 0, length, kBaseHeight));
        if (overlaySprite)
            overlaySprite->setTextureRect(demandedPasses == 1 ? eng::Rect(0, 0, 0, 0)
                                                              : eng::Rect(0, 0, length, kOverlayHeight));
    } else if (overlaySprite) {
        overlaySprite->setTextureRect(eng::Rect(0, 0, length, kOverlayHeight));
        placeGuideCap(overlaySprite, length, kOverlayHeight);
    }
}

void Line::setSpritePosition(const eng::Vec2& p) {
    if (baseSprite) baseSprite->setPosition(p);
    if (overlaySprite) overlaySprite->setPosition(p);
}

void Line::setSpriteRotation(const eng::Vec2& a, const eng::Vec2& b) {
    const float angle = angleOf(a, b);
    if (overlaySprite) overlaySprite->setRotation(angle);
    if (baseSprite) baseSprite->setRotation(angle);
    if (arrowSprite) arrowSprite->setRotation(angle);
}

void Line::upSpriteOn() {
    if (overlaySprite) overlaySprite->setTextureRect(eng::Rect(0, 0, length, kOverlayHeight));
    placeGuideCap(overlaySprite, length, kOverlayHeight);
}

void Line::upSpriteOff() {
    hide(overlaySprite);
    placeGuideCap(overlaySprite, 0, kOverlayHeight);
}

void Line::setMovingCount(int32_t n) {
    passCount = n;
    completed = n == demandedPasses;
    changeSpriteTexture();
}

void Line::changeSpriteTexture() {
    const int32_t owed = demandedPasses - passCount;
    const eng::Rect overlayRect(0, 0, length, kOverlayHeight);
    const eng::Rect iconRect(0, 0, kIconSize, kIconSize);
    const eng::Rect arrowRect(0, 0, kArrowWidth, kArrowHeight);
    if (owed == 0) {
        takeTexture(overlaySprite, overlayTemplate(0), overlayRect);
        hide(iconSprite);
        hide(arrowSprite);
    } else if (owed == 3 || owed == 2 || (owed == 1 && demandedPasses > 1)) {
        takeTexture(overlaySprite, overlayTemplate(owed), overlayRect);
        takeTexture(iconSprite, iconTemplate(owed), iconRect);
        if (!twoWay && arrowSprite) arrowSprite->setTextureRect(arrowRect);
    } else if (owed == 1) {
        hide(overlaySprite);
        if (twoWay)
            hide(iconSprite);
        else if (arrowSprite)
            arrowSprite->setTextureRect(arrowRect);
    }
}

bool Line::isVisit() {
    if (passCount == demandedPasses) {
        completed = true;
        return true;
    }
    return completed;
}

void Line::draw(const std::shared_ptr<eng::Node>& layer, int) {
    if (!layer) return;
    if (baseSprite) layer->addChild(baseSprite, 2);
    if (overlaySprite) layer->addChild(overlaySprite, baseSprite ? 2 : 3);
    if (arrowSprite) layer->addChild(arrowSprite, 5);
    if (iconSprite) layer->addChild(iconSprite, 5);
}

void Line::removeSprite(const std::shared_ptr<eng::Node>& layer) {
    if (layer) {
        if (baseSprite) layer->removeChild(baseSprite, true);
        if (iconSprite) layer->removeChild(iconSprite, true);
        if (arrowSprite) {
            arrowSprite->stopAllActions();
            layer->removeChild(arrowSprite, true);
        }
        if (overlaySprite) layer->removeChild(overlaySprite, true);
    }
    baseSprite = nullptr;
    iconSprite = nullptr;
    arrowSprite = nullptr;
    overlaySprite = nullptr;
}

void Line::setUpSpriteColor(const eng::Color3B& rgb) {
    if (overlaySprite) overlaySprite->setColor(rgb);
}

void Line::setDownSpriteColor(const eng::Color3B& rgb) {
    if (baseSprite) baseSprite->setColor(rgb);
}

void Line::setDirSpriteColor(const eng::Color3B& rgb) {
    if (iconSprite) iconSprite->setColor(rgb);
}

void Line::setPinNumbers(int32_t a, int32_t b) {
    startPin = a;
    endPin = b;
}

void Line::moveIconSprite(int32_t n) {
    if (!iconSprite) return;
    lineDirPos = n;
    iconSprite->setPosition(alongTenths(startPoint, endPoint, static_cast<float>(n)));
}

int32_t Line::getLineTeyp() const { return puzzle::lineType(demandedPasses, twoWay); }

float Line::getDirDistance() const {
    if (!iconSprite) return 0.0f;
    return startPoint.distance(iconSprite->getPosition());
}

void Line::dirAction() {
    if (!arrowSprite) return;
    // A second call restarts the walk instead of stacking a second one on top.
    arrowSprite->stopAllActions();
    arrowSprite->setPosition(startPoint);
    arrowSprite->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::MoveTo::create(kArrowTravelSeconds, endPoint), eng::Place::create(startPoint)})));
}

void Line::pauseAction() {
    if (arrowSprite) arrowSprite->pause();
}

void Line::resumeAction() {
    if (arrowSprite) arrowSprite->resume();
}

std::vector<puzzle::LineRecord> Line::records(const std::deque<Line>& lines) {
    std::vector<puzzle::LineRecord> out;
    out.reserve(lines.size());
    for (const auto& l : lines) out.push_back({l.startPin, l.endPin, l.demandedPasses, l.twoWay, l.lineDirPos});
    return out;
}
