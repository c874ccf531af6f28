// The editor's touch rules by mode: icon slides, moving selections, deletion hits, chains of pins and lines.
#include <algorithm>
#include <cmath>

#include "game/editor/MapTool.h"

namespace {
constexpr float kAxisWiden = 10.0f;
constexpr double kAxisTolerance = 10.0;
constexpr double kSlantTolerance = 3.0;
constexpr double kReleaseTolerance = 15.0;
constexpr int32_t kLastIconPos = 9;
constexpr double kPi = 3.14159265358979323846;

double directionDegrees(const eng::Vec2& from, const eng::Vec2& to) {
    return std::atan2(static_cast<double>(to.y) - from.y, static_cast<double>(to.x) - from.x) * 180.0 / kPi;
}

// The smallest angle between two directions, 0..180.
double angleBetween(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// Rounds a dragged position to the grid, like a tap.
eng::Vec2 snapped(const eng::Vec2& v) { return MapTool::revisionTouchPoint(v); }
}  // namespace

bool MapTool::onTouchBegan(eng::Touch& touch) {
    if (busy) return false;
    const eng::Vec2 p = touch.getLocation();
    selectedPin = kNone;
    selectedLine = kNone;
    touchStart = p;
    touchBeganOnPin = false;

    if (createMode == LINE_DIR_MOVE) {
        for (size_t i = 0; i < lines.size(); ++i) {
            Line& l = lines[i];
            if (l.iconSprite && l.iconSprite->getBoundingBox().containsPoint(p)) {
                selectedLine = static_cast<int32_t>(i);
                l.setDirSpriteColor(kOrange);
            }
        }
        return true;
    }

    const int32_t i = pinAt(p);
    if (i != kNone) {
        selectedPin = i;
        touchBeganOnPin = true;
        if (createMode == DELETE) {
            setPinColor(i, kRed);
            for (size_t k = 0; k < lines.size(); ++k)
                if (lines[k].startPin == i || lines[k].endPin == i) setLineColor(static_cast<int32_t>(k), kRed);
        } else if (createMode == MOVING_PIN) {
            if (std::find(movingPins.begin(), movingPins.end(), i) == movingPins.end()) {
                for (int32_t k : movingPins) setPinColor(k, kWhite);
                clearMoving();
                movingPins.push_back(i);
                movingStarts.push_back(pins[static_cast<size_t>(i)].position);
                movingValid.push_back(true);
            }
        }
        return true;
    }

    if (createMode == DELETE) {
        lineHitTest(p);
    } else if (createMode == MOVING_PIN) {
        clearMoving();
        if (movingRect) {
            movingRect->setPosition(p);
            movingRect->setTextureRect(eng::Rect(0, 0, 0, 0));
        }
    }
    return true;
}

void MapTool::lineHitTest(const eng::Vec2& p) {
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& l = lines[i];
        const eng::Vec2 a = l.startPoint, b = l.endPoint;
        float minX = std::trunc(std::min(a.x, b.x)), maxX = std::trunc(std::max(a.x, b.x));
        float minY = std::trunc(std::min(a.y, b.y)), maxY = std::trunc(std::max(a.y, b.y));
        double tolerance = kSlantTolerance;
        // An upright or level line has no width to its box, so it gets a band around it.
        if (a.x == b.x) {
            minX -= kAxisWiden;
            maxX += kAxisWiden;
            tolerance = kAxisTolerance;
        }
        if (a.y == b.y) {
            minY -= kAxisWiden;
            maxY += kAxisWiden;
            tolerance = kAxisTolerance;
        }
        const eng::Rect box(minX, minY, maxX - minX, maxY - minY);
        if (!box.containsPoint(p)) continue;
        if (angleBetween(directionDegrees(a, b), directionDegrees(a, p)) >= tolerance) continue;
        hitRect = box;
        setLineColor(static_cast<int32_t>(i), kRed);
        selectedLine = static_cast<int32_t>(i);
        return;
    }
}

void MapTool::onTouchMoved(eng::Touch& touch) {
    if (busy) return;
    const eng::Vec2 p = touch.getLocation();
    switch (createMode) {
        case LINE_DIR_MOVE: {
            if (!validLine(selectedLine)) return;
            Line& l = lines[static_cast<size_t>(selectedLine)];
            auto a = pinPosition(l.startPin), b = pinPosition(l.endPin);
            if (!l.iconSprite || !a || !b) return;
            const float d = l.getDirDistance();
            const float f = getDistance(*a, p);
            const float diff = d - f;
            if (std::fabs(diff) > getDistance(*a, *b) / 10) {
                if (diff > 0 && l.lineDirPos > 0)
                    l.lineDirPos -= 1;
                else if (diff < 0 && l.lineDirPos <= kLastIconPos - 1)
                    l.lineDirPos += 1;
                l.moveIconSprite(l.lineDirPos);
            }
            return;
        }
        case MOVING_PIN:
            if (touchBeganOnPin)
                dragSelection(p);
            else
                growSelectionRect(p);
            return;
        case ONE_ROOP:
        case TWO_ROOP:
        case THREE_ROOP:
        case ONE_NONROOP:
        case TWO_NONROOP:
        case THREE_NONROOP: {
            auto from = validPin(selectedPin) ? pinPosition(selectedPin) : pinPosition(lastPin);
            if (!from) return;
            guideLine.setSpritePosition(*from);
            guideLine.setTextureRect(*from, p);
            guideLine.setSpriteRotation(*from, p);
            guideLine.upSpriteOn();
            return;
        }
        default:
            return;
    }
}

eng::Rect MapTool::selectionBox() const {
    if (!movingRect) return eng::Rect();
    return movingRect->getBoundingBox();
}

void MapTool::growSelectionRect(const eng::Vec2& p) {
    if (!movingRect) return;
    const eng::Vec2 corner = movingRect->getPosition();
    // Grows toward the lower right only; dragging up or left leaves it empty.
    const float w = std::max(0.0f, p.x - corner.x);
    const float h = std::max(0.0f, corner.y - p.y);
    movingRect->setTextureRect(eng::Rect(0, 0, w, h));
    const bool empty = w <= 0.0f || h <= 0.0f;
    const eng::Rect box = selectionBox();
    for (size_t i = 0; i < pins.size(); ++i) {
        const bool inside = !empty && pins[i].sprite && pins[i].sprite->getBoundingBox().intersectsRect(box);
        setPinColor(static_cast<int32_t>(i), inside ? kBlue : kWhite);
    }
}

void MapTool::dragSelection(const eng::Vec2& p) {
    lastTouch = p;
    const eng::Vec2 delta = p - touchStart;
    for (size_t k = 0; k < movingPins.size(); ++k) {
        if (!validPin(movingPins[k])) continue;
        Pin& pin = pins[static_cast<size_t>(movingPins[k])];
        pin.position = snapped(movingStarts[k] + delta);
        if (pin.sprite) pin.sprite->setPosition(pin.position);
        if (pin.selectAnimation) pin.selectAnimation->setPosition(pin.position);
    }
    changeLine();
    const eng::Rect area = boardArea();
    for (size_t k = 0; k < movingPins.size(); ++k) {
        const int32_t i = movingPins[k];
        if (!validPin(i)) continue;
        const eng::Vec2 at = pins[static_cast<size_t>(i)].position;
        bool allowed = area.containsPoint(at);
        for (size_t o = 0; allowed && o < pins.size(); ++o) {
            if (static_cast<int32_t>(o) == i || !pins[o].sprite) continue;
            if (pins[o].sprite->getBoundingBox().containsPoint(at)) allowed = false;
        }
        if (allowed) {
            setPinColor(i, kBlue);
        } else {
            setPinColor(i, kRed);
            movingValid[k] = false;
        }
    }
}

void MapTool::onTouchEnded(eng::Touch& touch) {
    if (busy) return;
    const eng::Vec2 p = touch.getLocation();
    if (createMode == LINE_DIR_MOVE) {
        if (validLine(selectedLine)) lines[static_cast<size_t>(selectedLine)].setDirSpriteColor(kWhite);
        return;
    }

    for (size_t i = 0; i < lines.size(); ++i) setLineColor(static_cast<int32_t>(i), kWhite);
    setPinColor(selectedPin, kWhite);
    guideLine.upSpriteOff();
    if (!pins.empty() && lastPin == kNone && createMode != NOPE) lastPin = static_cast<int32_t>(pins.size()) - 1;

    switch (createMode) {
        case MOVING_PIN:
            if (touchBeganOnPin) {
                const bool refused = std::find(movingValid.begin(), movingValid.end(), false) != movingValid.end();
                for (size_t k = 0; k < movingPins.size(); ++k) {
                    const int32_t i = movingPins[k];
                    setPinColor(i, kWhite);
                    if (refused && validPin(i)) {
                        Pin& pin = pins[static_cast<size_t>(i)];
                        pin.position = movingStarts[k];
                        if (pin.sprite) pin.sprite->setPosition(pin.position);
                        if (pin.selectAnimation) pin.selectAnimation->setPosition(pin.position);
                    }
                }
                clearMoving();
                changeLine();
            } else {
                const eng::Rect box = selectionBox();
                const bool empty = box.size.width <= 0.0f || box.size.height <= 0.0f;
                clearMoving();
                for (size_t i = 0; i < pins.size(); ++i) {
                    const bool inside =
                        !empty && pins[i].sprite && pins[i].sprite->getBoundingBox().intersectsRect(box);
                    if (inside) {
                        movingPins.push_back(static_cast<int32_t>(i));
                        movingStarts.push_back(pins[i].position);
                        movingValid.push_back(true);
                    }
                    setPinColor(static_cast<int32_t>(i), inside ? kBlue : kWhite);
                }
                if (movingRect) movingRect->setTextureRect(eng::Rect(0, 0, 0, 0));
            }
            return;
        case DELETE:
            if (validLine(selectedLine) && hitRect.containsPoint(p)) {
                const Line& l = lines[static_cast<size_t>(selectedLine)];
                if (angleBetween(directionDegrees(l.startPoint, l.endPoint), directionDegrees(l.startPoint, p)) <
                    kReleaseTolerance) {
                    deleteLine(selectedLine);
                    selectedLine = kNone;
                }
            }
            if (validPin(selectedPin) && pins[static_cast<size_t>(selectedPin)].sprite &&
                pins[static_cast<size_t>(selectedPin)].sprite->getBoundingBox().containsPoint(p)) {
                deletePin(selectedPin);
                changeLine();
                selectedPin = kNone;
            }
            return;
        case LINE_DIR_MOVE:
            return;
        default:
            creationStep(p);
            return;
    }
}

void MapTool::creationStep(const eng::Vec2& p) {
    if (!boardArea().containsPoint(p)) return;
    const int32_t i = pinAt(p);
    const auto lastIndex = [this] { return static_cast<int32_t>(pins.size()) - 1; };
    if (touchBeganOnPin) {
        const int32_t s = selectedPin;
        if (i != kNone) {
            if (createLine(i == s ? lastPin : s, i)) lastPin = i;
            return;
        }
        const size_t before = pins.size();
        createPin(p);
        if (pins.size() != before && createLine(s, lastIndex())) lastPin = lastIndex();
        return;
    }
    if (i != kNone) {
        if (createLine(lastPin, i)) lastPin = i;
        return;
    }
    const size_t before = pins.size();
    createPin(p);
    if (pins.size() != before && lastPin != kNone && createLine(lastPin, lastIndex())) lastPin = lastIndex();
}

void MapTool::onTouchCancelled(eng::Touch&) {}
