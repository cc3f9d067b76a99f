#include "render/map_draw.h"

#include "render/overlay_draw.h"

void drawWorldMap() { drawPanel(0, 0, static_cast<float>(overlayWidth()), static_cast<float>(overlayHeight())); }
