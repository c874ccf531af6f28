// brindlewick: the game on the desktop, in a window or headless.
#include "desktop/Runner.h"

int main(int argc, char** argv) { return runBrindlewick(argc, argv); }
