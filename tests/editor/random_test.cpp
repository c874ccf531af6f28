// The random variant generator: failure messages and popup, and legal, solvable variants it builds.
#include <cstdio>
#include <map>

#include "editor/editor_fixture.h"

using bwtest::EditorTest;
using eng::Vec2;

namespace {
// Replays a stroke over lines under the play rules; "" when every step passes a line that still
// needs a pass and every line ends complete.
std::string replay(const std::deque<Line>& lines, int32_t start, const std::vector<int32_t>& answer) {
    std::vector<int32_t> owed;
    for (const auto& l : lines) owed.push_back(l.demandedPasses);
    int32_t at = start;
    for (size_t k = 0; k < answer.size(); ++k) {
        const int32_t to = answer[k];
        bool passed = false;
        for (size_t i = 0; i < lines.size() && !passed; ++i) {
            const Line& l = lines[i];
            const bool forward = l.startPin == at && l.endPin == to;
            const bool backward = l.twoWay && l.startPin == to && l.endPin == at;
            if ((forward || backward) && owed[i] > 0) {
                --owed[i];
                passed = true;
            }
        }
        if (!passed) return "step " + std::to_string(k) + " from " + std::to_string(at) + " to " + std::to_string(to);
        at = to;
    }
    for (size_t i = 0; i < owed.size(); ++i)
        if (owed[i] != 0) return "line " + std::to_string(i) + " owes " + std::to_string(owed[i]);
    return "";
}

int addedMoves(const bwtest::LogCapture& logs) {
    int n = -1;
    for (const auto& l : logs.lines) std::sscanf(l.c_str(), "addLineCount : %d", &n);
    return n;
}
}  // namespace

class EditorRandomTest : public EditorTest {
protected:
    void board(const std::vector<Vec2>& points, const std::vector<std::pair<int, int>>& links, int mode) {
        showEditor();
        for (Vec2 p : points) ed().createPin(p);
        ed().lineTeypBtn(mode);
        for (auto [a, b] : links) ASSERT_TRUE(ed().createLine(a, b));
    }
    void triangle() { board({{200, 400}, {400, 400}, {300, 600}}, {{0, 1}, {1, 2}, {2, 0}}, MapTool::ONE_ROOP); }
    std::vector<int> lineKinds() {
        std::vector<int> kinds;
        for (const auto& l : ed().lines) kinds.push_back(l.getLineTeyp());
        return kinds;
    }
};

TEST_F(EditorRandomTest, FailuresOpenTheRandomPopupAndKeepTheBoard) {
    struct Case {
        const char* name;
        int minL, maxL;
        std::string message;
    };
    const Case cases[] = {
        {"min equals max", 3, 3, "MIN<MAX"},
        {"room below max", 1, 5, "MAX LINE ERROR : MAX<=1"},
        {"unsolvable", 1, 5, "MAP CHECK ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        if (name == "min equals max")
            triangle();
        else if (name == "room below max")
            board({{200, 400}, {400, 400}}, {{0, 1}}, MapTool::ONE_ROOP);
        else
            board({{200, 400}, {400, 400}, {200, 600}, {400, 600}}, {{0, 1}, {2, 3}}, MapTool::ONE_ROOP);
        const std::vector<int> before = lineKinds();
        const Vec2 firstPin = ed().pins[0].position;
        logs.lines.clear();
        ed().minLine = c.minL;
        ed().maxLine = c.maxL;
        press("RANDOM");
        EXPECT_EQ(ed().randMessage, c.message);
        EXPECT_EQ(ed().busy, 1);
        EXPECT_EQ(ui()->editorScreen().randPopUp()->getParent(), editor.get());
        EXPECT_EQ(labelText(ui()->editorScreen().randTitle()), "FAIL");
        EXPECT_EQ(labelText(ui()->editorScreen().randMessage()), c.message);
        EXPECT_EQ(lineKinds(), before);
        EXPECT_EQ(ed().pins[0].position, firstPin);
        EXPECT_EQ(logs.has("createRandMap :: NOPE"), name == "unsolvable");
        EXPECT_FALSE(logs.has("createRandMap :: START"));
        press("RANDOM");  // buttons are still while the popup is up
        EXPECT_EQ(ui()->editorScreen().randPopUp()->getParent(), editor.get());
        tap(Vec2(535, 455));
        EXPECT_EQ(ed().busy, 0);
        EXPECT_EQ(ui()->editorScreen().randPopUp()->getParent(), nullptr);
    }
}

TEST_F(EditorRandomTest, TriangleBecomesASolvableVariantWithOneOrTwoExtraMoves) {
    std::map<int, int> addedSeen;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        triangle();
        ed().minLine = 1;
        ed().maxLine = 3;
        std::srand(seed);
        logs.lines.clear();
        ed().randomBtn(nullptr);
        step(2);  // each of the two checks is delivered one frame after it starts
        ASSERT_EQ(ed().busy, 0) << ed().randMessage;
        EXPECT_TRUE(logs.has("createRandMap :: START"));
        const int added = addedMoves(logs);
        addedSeen[added]++;
        EXPECT_TRUE(added == 1 || added == 2) << added;
        EXPECT_EQ(static_cast<int>(_answerDeque.size()), 1 + 3 + added);

        // Every line of the new board is crossed by the stroke as often as it demands.
        EXPECT_TRUE(ed().saved);
        ASSERT_TRUE(ed().answer);
        EXPECT_EQ(ed().answerLength, 3 + added);
        EXPECT_EQ(replay(ed().lines, ed().answerStartPin, *ed().answer), "");
        // No pair crossed more than three times in all.
        std::map<std::pair<int, int>, int> crossings;
        for (const auto& l : ed().lines)
            crossings[{std::min(l.startPin, l.endPin), std::max(l.startPin, l.endPin)}] += l.demandedPasses;
        for (auto& [pair, n] : crossings) EXPECT_LE(n, 3);
        for (const auto& l : ed().lines) EXPECT_EQ(l.baseSprite->getParent(), editor.get());
        int passes = 0;
        for (const auto& l : ed().lines) passes += l.demandedPasses;
        EXPECT_EQ(labelText(ui()->editorScreen().lineLabel()), "LINE : " + std::to_string(passes));
        // Centred on the board area.
        EXPECT_EQ(ed().pins[0].position, Vec2(260, 470));
    }
    EXPECT_GT(addedSeen[1], 0);
    EXPECT_GT(addedSeen[2], 0);
}

TEST_F(EditorRandomTest, ExtraMovesStayBelowMaxL) {
    // A hexagon of one-pass lines has room for six extra moves.
    const std::vector<Vec2> hexagon = {{200, 400}, {300, 300}, {420, 300}, {520, 400}, {420, 500}, {300, 500}};
    std::map<int, int> addedSeen;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        board(hexagon, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}}, MapTool::ONE_ROOP);
        std::srand(seed);
        logs.lines.clear();
        ed().createRandMap(1, 5);
        step(2);
        ASSERT_EQ(ed().busy, 0) << ed().randMessage;
        const int added = addedMoves(logs);
        addedSeen[added]++;
        EXPECT_GE(added, 1);
        EXPECT_LE(added, 4);
        ASSERT_TRUE(ed().answer);
        EXPECT_EQ(replay(ed().lines, ed().answerStartPin, *ed().answer), "");
    }
    EXPECT_EQ(addedSeen.count(5), 0u);
    EXPECT_EQ(addedSeen.size(), 4u) << "1, 2, 3 and 4 all occur";
}

TEST_F(EditorRandomTest, CrossingBackOverAOnePassPairMakesATwoPassTwoWayLine) {
    // One-way 0 -> 1 -> 2 (room 2); from pin 2 the only move left crosses back to pin 1.
    board({{200, 400}, {400, 400}, {400, 600}}, {{0, 1}, {1, 2}}, MapTool::ONE_NONROOP);
    logs.lines.clear();
    ed().createRandMap(1, 2);
    step(2);
    ASSERT_EQ(ed().busy, 0) << ed().randMessage;
    EXPECT_EQ(_answerDeque, (std::deque<int32_t>{0, 1, 2, 1}));
    const int back = lineIndex(1, 2, true);
    ASSERT_GE(back, 0);
    EXPECT_EQ(ed().lines[static_cast<size_t>(back)].getLineTeyp(), MapTool::TWO_ROOP);
    EXPECT_TRUE(logs.has("allLineNumber: 3"));
    ASSERT_TRUE(ed().answer);
    EXPECT_EQ(replay(ed().lines, ed().answerStartPin, *ed().answer), "");
}
