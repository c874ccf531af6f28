// The drawn board of a round: the pins and lines with their sprites on a layer, and the drawing order
// of the lines. It knows the round only to draw it.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/Node.h"
#include "game/board/Line.h"
#include "game/board/Pin.h"
#include "game/puzzle/round.h"

class BoardView {
public:
    static constexpr int kLineZ = 2;
    static constexpr int kPinZ = 5;

    // Adds every line's sprites, then every pin's sprite and selection, to the layer.
    void build(const std::shared_ptr<eng::Node>& layer);
    // Takes every sprite off the layer and forgets the pins and lines.
    void remove();

    // Shows the round: pass counts, the passed lines above the others, the head pin selected.
    // False when a pass on the stroke names no line of the board (the order stops there).
    bool sync(const puzzle::Round& round);
    // Every line to z 2 in board order, then each passed line again from the oldest pass, so the
    // passed lines are drawn above the others and the newest topmost. False as for sync.
    bool restack(const puzzle::Stroke& stroke);
    // Shows the selection of the head pin only (none for kNone).
    void showHead(int32_t head);
    void hideSelections();

    std::deque<Pin> pins;
    std::deque<Line> lines;

private:
    void showPassCounts(const puzzle::Stroke& stroke);

    std::weak_ptr<eng::Node> layer;
};
