#include "render/graph_draw.h"

#include "render/overlay_draw.h"

void drawHistoryGraph() { drawPanel(0, 0, static_cast<float>(overlayWidth()), static_cast<float>(overlayHeight())); }
