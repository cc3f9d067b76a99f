// The ways the game runs, chosen by the command line: play (with or without
// recording a demo), replay in the window (real time or timed), verify
// without a window, help and version. Play starts the game in its order:
// textures, music, help, the save, the scenery, then the loop.
#pragma once

int runGame(int argc, char** argv);
