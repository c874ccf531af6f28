// The interface manager's instance and its text table, read from the language's text file.
#include <clocale>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITextTable.h"

namespace {
UIManager* gInstance = nullptr;
const std::string kNoText;
}  // namespace

UIManager* UIManager::getInstance() {
    if (!gInstance) gInstance = new UIManager();
    return gInstance;
}

void UIManager::releaseInstance() {
    delete gInstance;
    gInstance = nullptr;
}

namespace {

// A translator's forced break: backslash-n in a line is a new line and two backslashes one; any other
// backslash stays as written.
std::string unescapeLine(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 'n' || line[i + 1] == '\\')) {
            out += line[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

}  // namespace

std::array<std::string, UIManager::kTextCount> splitTextTable(const std::string& content) {
    std::array<std::string, UIManager::kTextCount> table;
    size_t slot = 0;
    size_t pos = 0;
    // Runs of '\n' are one separator, so blank lines are skipped; a '\r' stays with its line.
    while (pos < content.size() && slot < table.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        if (end > pos) table[slot++] = unescapeLine(content.substr(pos, end - pos));
        pos = end + 1;
    }
    return table;
}

void UIManager::getTex() {
    std::setlocale(LC_ALL, "");
    std::string path = textFilePath();
    if (path.empty()) path = "tex/en.txt";
    eng::log("textFileNamae :: %s", path.c_str());
    // Labels draw Han characters in this language's letter forms.
    eng::Label::setLanguage(GameManager::getInstance()->getLanguge());
    texts = splitTextTable(eng::FileUtils::getInstance().getStringFromFile(path));
}

const std::string& UIManager::getText(int index) const {
    if (index < 0 || index >= kTextCount) return kNoText;
    return texts[static_cast<size_t>(index)];
}

std::string textFilePath() { return GameManager::getInstance()->getFileLangugeName(1, "tex/"); }
