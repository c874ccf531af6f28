// brindlewick in a browser: the page's flags, the game, and one frame per animation frame.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "web/WebOptions.h"
#include "web/WebSession.h"

namespace {
// emscripten_set_main_loop never returns to main, whose locals are gone by the first frame.
std::unique_ptr<WebSession> gSession;

void frame() {
    if (gSession && !gSession->frame()) {
        emscripten_cancel_main_loop();
        gSession.reset();
    }
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    WebOptions options;
    std::string error;
    if (!parseWebOptions(args, options, error)) {
        std::fprintf(stderr, "brindlewick: %s\n", error.c_str());
        return 2;
    }
    gSession = std::make_unique<WebSession>(options);
    if (!gSession->start()) {
        std::fprintf(stderr, "brindlewick: the game could not start\n");
        gSession.reset();
        return 1;
    }
    // 0: the browser's own animation frames pace the loop.
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
