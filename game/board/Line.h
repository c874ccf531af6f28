// A line of the board: its pass state and the pieces that draw it (groove, coloured overlay,
// pass-count icon, direction arrow), kept in step with the state.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "game/puzzle/board.h"

class Line {
public:
    std::shared_ptr<eng::Sprite> iconSprite;
    std::shared_ptr<eng::Sprite> overlaySprite;
    std::shared_ptr<eng::Sprite> baseSprite;
    std::shared_ptr<eng::Sprite> arrowSprite;
    int32_t startPin = puzzle::kNone;
    int32_t endPin = puzzle::kNone;
    eng::Vec2 startPoint;
    eng::Vec2 endPoint;
    int32_t passCount = 0;
    int32_t demandedPasses = 0;
    bool completed = false;
    bool twoWay = false;
    float length = 0.0f;
    int32_t lineDirPos = 5;

    static constexpr float kBaseHeight = 48.0f;
    static constexpr float kOverlayHeight = 22.0f;
    static constexpr float kIconSize = 56.0f;
    static constexpr float kArrowWidth = 66.0f;
    static constexpr float kArrowHeight = 48.0f;
    static constexpr float kArrowTravelSeconds = 2.0f;
    // Where the arrow rests on a stretched line, in tenths from the start.
    static constexpr int kArrowRestTenths = 2;

    // Stores the line and makes its pieces; the pass count starts at 0.
    void setInfomation(int32_t startPin, int32_t endPin, int32_t demandedPasses, bool completed, bool twoWay);
    // The guide line that follows the finger: an invisible overlay only.
    void setInfomation();
    // Stretches the line between two points and places its icon and arrow.
    void setTextureRect(const eng::Vec2& a, const eng::Vec2& b);
    // Puts the groove and the overlay at p (the start point).
    void setSpritePosition(const eng::Vec2& p);
    // Turns groove, overlay and arrow to point from a to b; the icon stays upright.
    void setSpriteRotation(const eng::Vec2& a, const eng::Vec2& b);
    void upSpriteOn();
    void upSpriteOff();
    // Sets the pass count, whether the line is complete, and the look.
    void setMovingCount(int32_t n);
    // Updates the pieces to the passes still owed.
    void changeSpriteTexture();
    bool isVisit();
    // Adds the pieces to `layer` (groove and overlay under the arrow and icon); z is ignored.
    void draw(const std::shared_ptr<eng::Node>& layer, int z);
    // Takes the pieces off `layer` and forgets them.
    void removeSprite(const std::shared_ptr<eng::Node>& layer);
    void setUpSpriteColor(const eng::Color3B& rgb);
    void setDownSpriteColor(const eng::Color3B& rgb);
    void setDirSpriteColor(const eng::Color3B& rgb);
    void setPinNumbers(int32_t a, int32_t b);
    // Moves the icon to n tenths of the line from its start (lines with an icon only).
    void moveIconSprite(int32_t n);
    int32_t getLineTeyp() const;
    // Distance from the start point to the icon.
    float getDirDistance() const;
    // Runs the arrow from start to end in 2 s, then back to the start, for ever.
    void dirAction();
    void pauseAction();
    void resumeAction();

    // Rotation in degrees (clockwise positive) that turns a piece lying along +x toward b.
    static float angleOf(const eng::Vec2& a, const eng::Vec2& b);
    // a + (b - a) / 10 * tenths, per axis.
    static eng::Vec2 alongTenths(const eng::Vec2& a, const eng::Vec2& b, float tenths);
    // What the board algorithms see of each line, in order.
    static std::vector<puzzle::LineRecord> records(const std::deque<Line>& lines);
};
