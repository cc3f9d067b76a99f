/*
 * Draws the open screen and the message line over the frame in one pass. drawOverlays collects the
 * messages, returns early when there is nothing to show, and otherwise puts all drawing between
 * beginOverlay and endOverlay, on whose pixel layout the helpers here depend. Later drawing covers
 * earlier, so the screen comes first, then the HUD read-outs, and the messages last. The message
 * and building panels are sized from wrapped, measured text before that text is drawn on them.
 */
#include "render/overlays.h"

#include <algorithm>
#include <string>
#include <vector>

#include "render/device.h"
#include "render/graph_draw.h"
#include "render/help_page.h"
#include "render/hud_text.h"
#include "render/map_draw.h"
#include "render/overlay_draw.h"
#include "render/text_wrap.h"
#include "sim/building_panel.h"
#include "world/game_state.h"
#include "world/messages.h"
#include "world/screens.h"

namespace {

// Measures with the font already chosen, in the one-argument form that fitHudLines and wrapText
// are given.
int largeTextWidth(const std::string& text) { return overlayTextWidth(text, TextFont::helvetica18); }
int smallTextWidth(const std::string& text) { return overlayTextWidth(text, TextFont::helvetica12); }

// The HUD's lines as they land in the window, in pixels.
std::vector<HudLine> landedHudLines() {
    std::vector<HudLine> lines = hudLines(game, game.car.x, game.car.z, game.car.heading);
    // Fitting comes before scaling, while x and y are still in 800 by 600 design units. In a 1600
    // by 1200 window both factors below are 2 * hudScale.
    fitHudLines(lines, overlayWidth(), overlayHeight(), largeTextWidth);
    for (HudLine& l : lines) {
        l.x *= hudScale * static_cast<float>(overlayWidth()) / 800;
        l.y *= hudScale * static_cast<float>(overlayHeight()) / 600;
    }
    return lines;
}

// The HUD's lower left read-outs (coordinates, counters) when shown: the
// message line starts to their right.
float rightOfHudLowerLines() {
    // The design lines tell which entries are low read-outs and the landed ones where they end.
    // They are matched by index, so fitHudLines must not add, drop or reorder lines. With none
    // shown the result is 0.
    const std::vector<HudLine> design = hudLines(game, game.car.x, game.car.z, game.car.heading);
    const std::vector<HudLine> landed = landedHudLines();
    float right = 0;
    for (std::size_t i = 0; i < design.size(); ++i) {
        if (hudLowerReadOut(design[i])) right = std::max(right, landed[i].x + static_cast<float>(largeTextWidth(landed[i].text)));
    }
    return right;
}

// The screens begin below the HUD's top lines, but the read-outs low on
// the left would lie under them: they are written again over the screen,
// white, so no panel hides them.
void drawHudReadOutsOver() {
    const std::vector<HudLine> design = hudLines(game, game.car.x, game.car.z, game.car.heading);
    const std::vector<HudLine> landed = landedHudLines();
    for (std::size_t i = 0; i < design.size(); ++i) {
        if (hudLowerReadOut(design[i])) drawOverlayText(landed[i].x, landed[i].y, landed[i].text, TextFont::helvetica18);
    }
}

// The newest line at the bottom, left-aligned above the window's lower edge;
// a line wider than the window goes on over the next rows.
void drawMessageLine(const std::vector<std::string>& said) {
    TextFont font = TextFont::helvetica18;
    const float pad = 6;
    // Comes to 12 when no read-outs are shown. An 800-pixel window then leaves 800 - 12 - 10 - 12
    // = 766 pixels for text; the floor of 40 keeps a narrow window from giving wrapText a zero or
    // negative width.
    const float left = std::max(10.0f, rightOfHudLowerLines() + 12);
    const int room = std::max(40, static_cast<int>(static_cast<float>(overlayWidth()) - left - 10 - 2 * pad));
    std::vector<std::string> lines;
    for (const std::string& line : said) {
        for (std::string& part : wrapText(line, room, largeTextWidth)) lines.push_back(std::move(part));
    }
    const float bottom = static_cast<float>(overlayHeight()) - 10;
    // Two rows take 2 * 20 + 12 = 52 pixels. In a 600-pixel window bottom is 590, so the panel
    // starts at 538 and the first baseline is at 559: text is placed by its baseline, not its top.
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

// The nearest building's panel (i): at the right, below the date.
void drawBuildingPanel() {
    const float pad = 8, right = static_cast<float>(overlayWidth()) - 10;
    // The panel aims at 330 pixels with its padding, or less in a small window: a width of 800
    // leaves 314 for text, a width of 200 leaves 164.
    const int room = std::max(60, std::min(330, overlayWidth() - 20) - static_cast<int>(2 * pad));
    std::vector<std::string> lines;
    // Runs parallel to lines: true where a panel line starts, false on its wrapped rows, which are
    // indented by 10. Each push to one needs a push to the other.
    std::vector<bool> first;
    for (const std::string& said : buildingPanelLinesNearCar()) {
        bool start = true;
        for (std::string& part : wrapText(said, room, smallTextWidth)) {
            lines.push_back(std::move(part));
            first.push_back(start);
            start = false;
        }
    }
    lines.push_back("i ou Esc fecha");
    first.push_back(true);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, smallTextWidth(line));
    const float width = static_cast<float>(widest) + 2 * pad;
    const float top = hudTopBandBottom(overlayHeight()) + 4;
    const float height = static_cast<float>(lines.size()) * overlaySmallLine + 2 * pad;
    drawPanel(right - width, top, width, height);
    float baseline = top + pad + 11;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool title = i == 0, footer = i + 1 == lines.size();
        const float indent = first[i] ? 0 : 10;
        if (title) {
            drawOverlayText(right - width + pad, baseline, lines[i], TextFont::helvetica12, 1, 0.85f, 0.3f);
        } else if (footer) {
            drawOverlayText(right - width + pad, baseline, lines[i], TextFont::helvetica12, 0.8f, 0.8f, 0.8f);
        } else {
            drawOverlayText(right - width + pad + indent, baseline, lines[i], TextFont::helvetica12);
        }
        baseline += overlaySmallLine;
    }
}

void drawOpenScreen() {
    switch (screens.open) {
        case Screen::help: drawHelpPage(); break;
        case Screen::menu: drawPauseMenu(); break;
        case Screen::map: drawWorldMap(); break;
        case Screen::graph: drawHistoryGraph(); break;
        case Screen::quitProblem: drawQuitProblem(); break;
        case Screen::buildingPanel: drawBuildingPanel(); break;
        // Reached when only messages are alive.
        case Screen::none: break;
    }
}

}  // namespace

void drawOverlays() {
    const std::vector<std::string> lines = visibleMessages();
    if (screens.open == Screen::none && lines.empty()) return;
    beginOverlay();
    drawOpenScreen();
    if (screens.open != Screen::none) drawHudReadOutsOver();
    if (!lines.empty()) drawMessageLine(lines);
    endOverlay();
}
