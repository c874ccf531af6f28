// The whole desktop program behind main(): flags, engine set-up, the game, the frame loop.
#pragma once

int runBrindlewick(int argc, char** argv);
