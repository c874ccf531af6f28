// Where pins, lines and pass-count icons may lie so that a board can be played by touch.
#pragma once
#include <string>
#include <vector>

#include "game/puzzle/board.h"

namespace puzzle {

// The editor centres a board on this point (the middle of the pins' extent).
constexpr int kBoardCentreX = 360;
constexpr int kBoardCentreY = 570;
// Pin centres stay inside the editor's board area, clear of the heads-up band, the challenge
// timer and the bottom buttons.
constexpr int kBoardMinX = 60;
constexpr int kBoardMaxX = 660;
constexpr int kBoardMinY = 260;
constexpr int kBoardMaxY = 880;
// The editor's grid.
constexpr int kBoardGrid = 20;

// Pin picture 72 x 72; pass-count icon 56 x 56.
constexpr double kPinHalfSize = 36.0;
constexpr double kIconHalfSize = 28.0;
constexpr double kMinPinDistance = 110.0;
// More than half the pin picture's diagonal, so a finger on a line never touches a third pin.
constexpr double kLineClearance = 60.0;
// Twice the stroke's direction tolerance, so one finger direction matches one line only.
constexpr double kMinLineAngle = 10.0;

// Shortest distance from p to the segment a-b.
double segmentDistance(Point a, Point b, Point p);

// Smallest angle in degrees (0..180) between the directions a->b and a->c.
double angleAt(Point a, Point b, Point c);

// Whether segments a-b and c-d share a stretch of positive length (collinear and overlapping).
bool segmentsOverlap(Point a, Point b, Point c, Point d);

// Whether segments a-b and c-d cross at a point inside both (touching ends do not count).
bool segmentsCross(Point a, Point b, Point c, Point d);

// Where the reader puts a line's icon: from the line's start pin, `pos` tenths of the way.
Point iconCentre(const std::vector<Point>& pins, const LineRecord& line, int pos);

// Whether an icon centred at c covers no pin.
bool iconClearOfPins(const std::vector<Point>& pins, Point c);

// Whether two icons centred at a and b do not overlap.
bool iconsApart(Point a, Point b);

// The discs drawn in the pin and icon pictures.
constexpr double kPinDiscRadius = 26.0;
constexpr double kIconDiscRadius = 25.0;
// How far apart an icon's disc keeps from the disc of a pin it does not belong to, where it can.
constexpr double kIconPinGap = 24.0;

// The icon position (tenths from the line's start, 1..9) for a line whose file puts its icon at
// `pos`: `pos` while the icon's disc stays kIconPinGap clear of every other pin's disc; otherwise the
// nearest position that does, off its own pins' discs and the `placed` icons' discs. When no position
// does, the one that keeps the icon furthest from those pins, if that beats `pos`.
int clearIconPosition(const std::vector<Point>& pins, const LineRecord& line, int pos,
                      const std::vector<Point>& placed);

// Lines that show a pass-count icon (2 or 3 passes).
inline bool hasIcon(const LineRecord& l) { return l.demandedPasses >= 2; }

// Every geometry rule a playable board keeps, as texts naming the first fault of each kind found
// (empty when the board keeps them all). Lines name pins by index; pins outside the list are
// reported and the line is skipped.
std::vector<std::string> checkGeometry(const std::vector<Point>& pins, const std::vector<LineRecord>& lines);

}  // namespace puzzle
