// Fuzz target: the command line and the input script. The first line of the input is split into
// flags at spaces; the rest is parsed as a script. Neither may crash, and a refused script or flag
// list must say why.
#include <sstream>
#include <vector>

#include "desktop/InputScript.h"
#include "desktop/MoreScript.h"
#include "desktop/Options.h"
#include "engine/backend/Backend.h"
#include "fuzz/fuzz_env.h"
#include "game/app/AppDelegate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::init();
    static std::unique_ptr<eng::Backend> backend = eng::makeHeadlessBackend();
    static AppDelegate app([](const std::string& name) { return backend->createView(name); });
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t newline = text.find('\n');
    const std::string flagLine = text.substr(0, newline);
    const std::string script = newline == std::string::npos ? "" : text.substr(newline + 1);

    std::vector<std::string> words{"brindlewick"};
    std::istringstream split(flagLine);
    for (std::string w; std::getline(split, w, ' ');) words.push_back(w);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    Options options;
    std::string error;
    if (!parseOptions(static_cast<int>(words.size()), argv.data(), options, error) && error.empty()) __builtin_trap();

    ScriptRunner runner(*backend, app);
    addMoreScriptCommands(runner);
    error.clear();
    if (!runner.parse(script, error) && error.empty()) __builtin_trap();
    return 0;
}
