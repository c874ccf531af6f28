// The program's own resource tree, found beside its executable so that a moved install still runs.
#pragma once
#include <string>

// The running program's executable (from /proc/self/exe); "" when the system does not say.
std::string executablePath();

// The built-in resource root for an executable at `exe`, ending with '/': <prefix>/share/brindlewick/
// for <prefix>/bin/<exe>, else the build's tree <build>/resources/ for an executable anywhere under
// the build folder <build> (the one holding CMakeCache.txt). "" when neither holds a resource tree.
std::string builtinResourceRoot(const std::string& exe);
