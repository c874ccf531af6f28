// The start target chosen on the command line.
#include "game/app/StartTarget.h"

#include "engine/Log.h"

namespace {
std::string& target() {
    static std::string t;
    return t;
}
}  // namespace

void StartTarget::set(const std::string& t) { target() = t; }
const std::string& StartTarget::get() { return target(); }
std::string StartTarget::take() {
    std::string t = target();
    target().clear();
    return t;
}

std::shared_ptr<eng::Scene> StartTarget::makeScene(const std::string& t) {
    // The play scene and the editor hook in here once they exist.
    eng::log("start target %s is not available in this build", t.c_str());
    return nullptr;
}
