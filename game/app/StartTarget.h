// A developer's shortcut taken after the intro: straight to a stage, a challenge or the editor.
#pragma once
#include <memory>
#include <string>

#include "engine/Node.h"

class StartTarget {
public:
    // "", "stage:N", "challenge:N" or "editor".
    static void set(const std::string& target);
    static const std::string& get();
    // Consumed once: the first scene change after the intro takes it.
    static std::string take();
    // Whether the text is one of the forms above, with N from 1 to the editor's last stage.
    static bool isValid(const std::string& target);
    // The scene a target opens; null when that scene does not exist (yet).
    static std::shared_ptr<eng::Scene> makeScene(const std::string& target);
};
