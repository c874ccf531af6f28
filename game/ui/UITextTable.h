// Helpers of the text table, separate from the interface manager so tests can use them alone.
#pragma once
#include <array>
#include <string>

#include "game/ui/UIManager.h"

// The first ten non-empty lines of a text file's content, with backslash-n read as a line
// break and two backslashes as one.
std::array<std::string, UIManager::kTextCount> splitTextTable(const std::string& content);
// The language's text file among the resources, "" when neither it nor the English one exists.
std::string textFilePath();
