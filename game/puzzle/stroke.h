// The one stroke on a board: passes used per line, the stack of passes, the start pin and the head,
// the hint steps locked into it, and the rules that change them. No drawing: the play scene turns
// touches into calls here and shows what this answers.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game/puzzle/board.h"

namespace puzzle {

// One pass over a line, as the stack holds it.
struct Pass {
    int32_t from = kNone;
    int32_t to = kNone;
    int32_t line = kNone;
    bool operator==(const Pass&) const = default;
};

enum class PassResult {
    Passed,
    NotAtHead,  // `from` is not the head of the stroke
    NoLine,     // no line from `from` to `to` that may be walked that way
    UsedUp,     // the line has no pass left
};

enum class UndoResult {
    NoPass,  // the stack was empty; the chosen start pin is dropped
    Locked,  // only locked hint steps are left
    Undone,
};

class Stroke {
public:
    Stroke() = default;
    // `lines` in board order; `table` decides which pairs are two-way (without one, lines are
    // walked forward only); pins outside 0..pinCount-1 have no line.
    Stroke(const PinPairTable* table, std::vector<LineRecord> lines, int32_t pinCount);
    // The stored answer the hint walks: its start pin and the pins after it in walking order.
    void setAnswer(int32_t startPin, std::vector<int32_t> answer);

    int32_t pinCount() const { return pinCount_; }
    int32_t lineCount() const { return static_cast<int32_t>(lines_.size()); }
    const LineRecord& line(int32_t i) const { return lines_[static_cast<size_t>(i)]; }
    int32_t passesUsed(int32_t line) const { return used_[static_cast<size_t>(line)]; }
    int32_t passesLeft(int32_t line) const {
        return lines_[static_cast<size_t>(line)].demandedPasses - passesUsed(line);
    }
    const std::vector<Pass>& stack() const { return stack_; }
    int32_t startPin() const { return start_; }
    int32_t currentPin() const { return current_; }
    // The last pin reached, else the chosen start pin, else kNone.
    int32_t head() const { return current_ != kNone ? current_ : start_; }
    // How many passes at the bottom of the stack are hint steps that undo keeps.
    int32_t lockedSteps() const { return locked_; }
    bool isClear() const;

    // The line joining the pins the way a stroke may walk it (forward, or backward when the table
    // holds the pair as two-way), used up or not; kNone when there is none.
    int32_t lineIndex(int32_t from, int32_t to) const;
    // The same line when it still has a pass left, else kNone.
    int32_t openLineIndex(int32_t from, int32_t to) const;
    // Whether some line with a pass left leads away from the head (false when there is no head).
    bool canPassFromHead() const;

    // Chooses the start pin while there is no head; false (and nothing changes) otherwise.
    bool chooseStart(int32_t pin);
    // Takes back the chosen start pin while no pin has been reached.
    void dropStart();
    // One pass from the head `from` to `to`, by the one-way and used-up rules.
    PassResult tryPass(int32_t from, int32_t to);
    // Takes back the last pass; undoing the only pass leaves no stroke at all.
    UndoResult undo();
    // Every pass given back, the stack emptied, no start pin and no head (the locked count stays).
    void clear();
    // Clears the stroke and walks the first `steps` answer steps, locking them when there are two or
    // more; the head is then the last step's pin and the start pin the answer's. False when a step
    // has no line (the steps before it stay walked).
    bool showHint(int32_t steps);
    // Clears the stroke and walks the locked steps again; the head is then the last locked step's
    // pin and no start pin is chosen. False when a locked step has no line.
    bool reset();
    // The board is done: start pin and head are forgotten, the passes stay.
    void finish();

private:
    bool replay(int32_t steps, bool lock);

    std::optional<PinPairTable> table_;
    std::vector<LineRecord> lines_;
    int32_t pinCount_ = 0;
    // lineIndex of every pin pair, looked up once: a finger's move asks it for every pin.
    std::vector<int32_t> lineAt_;
    std::vector<int32_t> used_;
    std::vector<Pass> stack_;
    int32_t start_ = kNone;
    int32_t current_ = kNone;
    int32_t locked_ = 0;
    int32_t answerStart_ = kNone;
    std::vector<int32_t> answer_;
};

}  // namespace puzzle
