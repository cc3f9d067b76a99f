#include "render/overlays.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/graph_draw.h"
#include "render/help_page.h"
#include "render/map_draw.h"
#include "render/overlay_draw.h"
#include "world/messages.h"
#include "world/screens.h"

namespace {

// The newest line at the bottom, left-aligned above the window's lower edge.
void drawMessageLine(const std::vector<std::string>& lines) {
    void* font = GLUT_BITMAP_HELVETICA_18;
    const float left = 10, pad = 6;
    const float bottom = static_cast<float>(overlayHeight()) - 10;
    const float height = static_cast<float>(lines.size()) * overlayLineHeight + 2 * pad;
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, overlayTextWidth(line, font));
    drawPanel(left, bottom - height, static_cast<float>(widest) + 2 * pad, height);
    float baseline = bottom - height + pad + 15;
    for (const std::string& line : lines) {
        drawOverlayText(left + pad, baseline, line, font, 1, 1, 0.6f);
        baseline += overlayLineHeight;
    }
}

void drawOpenScreen() {
    switch (screens.open) {
        case Screen::help: drawHelpPage(); break;
        case Screen::menu: drawPauseMenu(); break;
        case Screen::map: drawWorldMap(); break;
        case Screen::graph: drawHistoryGraph(); break;
        case Screen::quitProblem: drawQuitProblem(); break;
        case Screen::none: break;
    }
}

}  // namespace

void drawOverlays() {
    const std::vector<std::string> lines = visibleMessages();
    if (screens.open == Screen::none && lines.empty()) return;
    beginOverlay();
    drawOpenScreen();
    if (!lines.empty()) drawMessageLine(lines);
    endOverlay();
}
