#include "game/puzzle/stroke.h"

#include <algorithm>
#include <utility>

#include "game/puzzle/line_table.h"

namespace puzzle {

namespace {
// Boards past this many pins look their lines up by scanning, which needs no table of pairs.
constexpr int32_t kIndexedPins = 256;
}  // namespace

Stroke::Stroke(const PinPairTable* table, std::vector<LineRecord> lines, int32_t pinCount)
    : lines_(std::move(lines)), pinCount_(pinCount), used_(lines_.size(), 0) {
    if (table) table_ = *table;
    if (pinCount_ <= 0 || pinCount_ > kIndexedPins) return;
    // The first line each way, then the way back where the table holds the pair as two-way.
    const size_t n = static_cast<size_t>(pinCount_);
    std::vector<int32_t> forward(n * n, kNone);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const LineRecord& l = lines_[i];
        if (l.startPin < 0 || l.endPin < 0 || l.startPin >= pinCount_ || l.endPin >= pinCount_) continue;
        int32_t& f = forward[static_cast<size_t>(l.startPin) * n + static_cast<size_t>(l.endPin)];
        if (f == kNone) f = static_cast<int32_t>(i);
    }
    lineAt_ = forward;
    if (!table_) return;
    for (int32_t a = 0; a < pinCount_; ++a)
        for (int32_t b = 0; b < pinCount_; ++b) {
            int32_t& at = lineAt_[static_cast<size_t>(a) * n + static_cast<size_t>(b)];
            if (at == kNone && table_->get(a, b) == table_->get(b, a))
                at = forward[static_cast<size_t>(b) * n + static_cast<size_t>(a)];
        }
}

void Stroke::setAnswer(int32_t startPin, std::vector<int32_t> answer) {
    answerStart_ = startPin;
    answer_ = std::move(answer);
}

bool Stroke::isClear() const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (used_[i] != lines_[i].demandedPasses) return false;
    return true;
}

int32_t Stroke::lineIndex(int32_t from, int32_t to) const {
    if (lineAt_.empty()) return findPlayableLineIndex(lines_, table_ ? &*table_ : nullptr, pinCount_, from, to);
    if (from < 0 || to < 0 || from >= pinCount_ || to >= pinCount_) return kNone;
    return lineAt_[static_cast<size_t>(from) * static_cast<size_t>(pinCount_) + static_cast<size_t>(to)];
}

int32_t Stroke::openLineIndex(int32_t from, int32_t to) const {
    int32_t i = lineIndex(from, to);
    return i != kNone && passesLeft(i) > 0 ? i : kNone;
}

bool Stroke::canPassFromHead() const {
    const int32_t h = head();
    if (h == kNone) return false;
    for (int32_t to = 0; to < pinCount_; ++to)
        if (openLineIndex(h, to) != kNone) return true;
    return false;
}

bool Stroke::chooseStart(int32_t pin) {
    if (head() != kNone) return false;
    start_ = pin;
    return true;
}

void Stroke::dropStart() {
    if (current_ == kNone) start_ = kNone;
}

PassResult Stroke::tryPass(int32_t from, int32_t to) {
    if (from == kNone || from != head()) return PassResult::NotAtHead;
    const int32_t i = lineIndex(from, to);
    if (i == kNone) return PassResult::NoLine;
    if (passesLeft(i) <= 0) return PassResult::UsedUp;
    used_[static_cast<size_t>(i)] += 1;
    stack_.push_back({from, to, i});
    current_ = to;
    return PassResult::Passed;
}

UndoResult Stroke::undo() {
    if (stack_.empty()) {
        start_ = current_ = kNone;
        return UndoResult::NoPass;
    }
    if (static_cast<int32_t>(stack_.size()) == locked_) return UndoResult::Locked;
    const Pass p = stack_.back();
    stack_.pop_back();
    auto& used = used_[static_cast<size_t>(p.line)];
    if (used <= lines_[static_cast<size_t>(p.line)].demandedPasses) {
        current_ = p.from;
        used -= 1;
    }
    if (stack_.empty()) start_ = current_ = kNone;
    return UndoResult::Undone;
}

void Stroke::clear() {
    std::fill(used_.begin(), used_.end(), 0);
    stack_.clear();
    start_ = current_ = kNone;
}

bool Stroke::replay(int32_t steps, bool lock) {
    for (int32_t k = 0; k < steps; ++k) {
        if (k >= static_cast<int32_t>(answer_.size())) return false;
        const int32_t from = k == 0 ? answerStart_ : answer_[static_cast<size_t>(k - 1)];
        const int32_t to = answer_[static_cast<size_t>(k)];
        const int32_t i = lineIndex(from, to);
        if (i == kNone) return false;
        stack_.push_back({from, to, i});
        // A stored answer that walks a line more often than it is owed keeps the step on the stack
        // but takes no further pass.
        if (k == 0 || passesLeft(i) > 0) used_[static_cast<size_t>(i)] += 1;
        if (k > 0 && lock) locked_ = steps;
    }
    return true;
}

bool Stroke::showHint(int32_t steps) {
    clear();
    if (steps < 1) return true;
    if (!replay(steps, true)) return false;
    current_ = answer_[static_cast<size_t>(steps - 1)];
    if (start_ == kNone) start_ = answerStart_;
    return true;
}

bool Stroke::reset() {
    clear();
    if (locked_ < 1) return true;
    if (!replay(locked_, false)) return false;
    current_ = answer_[static_cast<size_t>(locked_ - 1)];
    return true;
}

void Stroke::finish() { start_ = current_ = kNone; }

}  // namespace puzzle
