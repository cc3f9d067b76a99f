// The 2D pass the screens over the game draw in: window pixels with y down,
// every GL setting saved before and given back after, dark translucent
// panels and text in freeglut's bitmap fonts.
#pragma once
#include <string>

#include "render/device.h"

// The 2D layout every flat pass draws in (the sky backdrop, the HUD and the
// screens): `width` by `height` units with y down, both matrices reset, no
// depth test and no lighting. Leaves the modelview matrix current.
void setUp2D(double width, double height);

// Opens the pass over the whole window; every setting it changes, and every
// setting the drawing in it changes, is put back by endOverlay.
void beginOverlay();
void endOverlay();

// A dark translucent panel, so text over it reads on any ground.
void drawPanel(float x, float y, float width, float height);
// Text whose first line's baseline starts at (x, y); "\n" starts a new line
// `lineHeight` pixels lower. Bright white unless a colour is given.
void drawOverlayText(float x, float y, const std::string& text, TextFont font, float r = 1, float g = 1, float b = 1);
// The width in pixels of the longest line of `text` in `font`.
int overlayTextWidth(const std::string& text, TextFont font);

// Window size in pixels, as the last reshape gave it.
int overlayWidth();
int overlayHeight();

constexpr int overlayLineHeight = 20;   // for TextFont::helvetica18
constexpr int overlaySmallLine = 15;    // for TextFont::helvetica12
