// The platform side in a page: every call leaves through one JavaScript function (platform.js
// answers it), and the page's messages come back through one exported entry point.
#pragma once
#include <string>

// Starts platform.js in `mode` (sandbox | quiet | none: no platform class at all) and makes the channel
// the game uses. Messages the page sends are delivered to the game at the next frame.
void installWebPlatform(const std::string& mode, const std::string& lang);
void uninstallWebPlatform();
