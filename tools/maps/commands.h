// The level tool's commands; each takes the arguments after its name and returns the exit status.
#pragma once
#include <string>
#include <vector>

namespace maps {

// Reads a whole map file, refusing ones larger than any board; false with `error` set on failure.
bool readMapFile(const std::string& path, std::string& text, std::string& error);

int checkCommand(const std::vector<std::string>& args);
int solveCommand(const std::vector<std::string>& args);
int generateCommand(const std::vector<std::string>& args);
int renderCommand(const std::vector<std::string>& args);

}  // namespace maps
