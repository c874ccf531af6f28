// The editor's number fields: choosing a field, typing digits on the keyboard and committing the value.
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Menu.h"
#include "game/editor/MapTool.h"
#include "game/puzzle/level_gen.h"
#include "game/ui/UIManager.h"

namespace {
constexpr int64_t kMaxRoundField = 10;
constexpr int64_t kMaxMoves = 99;
constexpr int64_t kMinSRefusedText = 30;
constexpr int32_t kMaxSpan = 9;

// The leading decimal integer of a text (0 when it has none); saturates instead of overflowing.
int64_t leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
    }
    return negative ? -v : v;
}
}  // namespace

std::string MapTool::fieldText(int field) const {
    auto item = UIManager::getInstance()->getNumberInsertStr(field);
    return item && item->getLabel() ? item->getLabel()->getString() : std::string();
}

void MapTool::showField(int field, const std::string& text) {
    UIManager::getInstance()->setNumberInsertStr(field, text);
}

void MapTool::numberInsertBtn(int field) {
    if (numberField != NO_FIELD) setKeybordInsertNumber(typedNumber);
    UIManager::getInstance()->onMapToolNumberInsert(field);
    if (field >= STAGE_NO && field <= MAX_S) {
        numberField = static_cast<NumberTeyp>(field);
        // Typing starts from what the field shows, so a stale entry of another field is never committed.
        typedNumber = fieldText(field);
    }
}

void MapTool::onKeyPressed(eng::KeyCode key) {
    if (numberField == NO_FIELD) return;
    typedNumber = fieldText(numberField);
    const int code = static_cast<int>(key);
    if (key == eng::KeyCode::BACKSPACE) {
        if (!typedNumber.empty()) typedNumber.pop_back();
    } else if (code >= static_cast<int>(eng::KeyCode::KEY_0) && code <= static_cast<int>(eng::KeyCode::KEY_9)) {
        typedNumber.push_back(static_cast<char>('0' + (code - static_cast<int>(eng::KeyCode::KEY_0))));
    } else if (key == eng::KeyCode::ENTER) {
        setKeybordInsertNumber(typedNumber);
        return;
    }
    showField(numberField, typedNumber);
}

void MapTool::onKeyReleased(eng::KeyCode) {}

void MapTool::setKeybordInsertNumber(const std::string& text) {
    const int64_t v = leadingInteger(text);
    const auto accept = [&](int32_t& target, int field, int64_t low, int64_t high) {
        if (v >= low && v <= high) target = static_cast<int32_t>(v);
        showField(field, std::to_string(target));
    };
    switch (numberField) {
        case STAGE_NO:
            accept(stageNumber, STAGE_NO, 1, puzzle::kMaxEditorStage);
            break;
        case ROUND_NO:
            accept(roundNumber, ROUND_NO, 1, kMaxRoundField);
            break;
        case MIN_L:
            accept(minLine, MIN_L, 1, kMaxMoves);
            break;
        case MAX_L:
            accept(maxLine, MAX_L, 1, kMaxMoves);
            break;
        case MIN_S:
            // The upper limit keeps MaxS = MinS + 9 inside 32 bits.
            if (v >= 1 && v <= std::numeric_limits<int32_t>::max() - kMaxSpan) {
                minS = static_cast<int32_t>(v);
                maxS = minS + kMaxSpan;
                showField(MIN_S, std::to_string(minS));
                showField(MAX_S, std::to_string(maxS));
            } else {
                showField(MIN_S, std::to_string(kMinSRefusedText));
            }
            break;
        case MAX_S:
            if (v >= 1 && v < static_cast<int64_t>(minS) + kMaxSpan + 1) {
                maxS = static_cast<int32_t>(v);
            } else {
                maxS = minS + kMaxSpan;
            }
            showField(MAX_S, std::to_string(maxS));
            break;
        default:
            break;
    }
    numberField = NO_FIELD;
    UIManager::getInstance()->onMapToolNumberInsert(NO_FIELD);
}
