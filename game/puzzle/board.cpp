// Line kinds of the plain board data.
#include "game/puzzle/board.h"

namespace puzzle {

int32_t lineType(int32_t demandedPasses, bool twoWay) {
    if (demandedPasses < 1 || demandedPasses > 3) return kNone;
    return twoWay ? demandedPasses : demandedPasses + 3;
}

}  // namespace puzzle
