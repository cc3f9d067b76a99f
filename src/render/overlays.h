// Everything drawn over the game's own frame: the open screen (help, pause
// menu, map, graph or the nearest building's panel) and the message line. Nothing at all while none is
// open and no message is alive, so the frame is then exactly the game's own.
#pragma once

void drawOverlays();
