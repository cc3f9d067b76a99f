// One frame of the game: clear and night fog, the sky backdrop, the camera,
// the seasonal ground with its grid, the scenery, city, car, moon and HUD
// (the window swaps it to the screen). Also the pieces that own the sky.
#pragma once
#include "render/textures.h"

// Draws one frame into the back buffer, the screens over the game included,
// without presenting it (a screenshot reads it there).
void composeFrame();

// The 2D backdrop over the top 302 of the 600 layout units.
void drawSkyBackdrop(TextureId dayTexture, TextureId nightTexture);
// The floor, the grass plane and the grid.
void drawGround(TextureId grassTexture);
// The textured moon sphere; nothing by day.
void drawMoon();
