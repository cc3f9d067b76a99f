#include "render/map_draw.h"

#include <algorithm>
#include <string>

#include "render/device.h"
#include "render/hud_text.h"
#include "render/map_layout.h"
#include "render/overlay_draw.h"
#include "world/game_state.h"

namespace {

// Kept from frame to frame so a large city does not allocate every frame.
MapArrays arrays;
MapBatch legendQuads;
MapBatch legendTriangles;

void drawBatch(const MapBatch& batch, unsigned mode) {
    if (batch.vertexCount() == 0) return;
    rdDrawColoredArrays(mode, batch.xy.data(), batch.rgba.data(), batch.vertexCount());
}

// Square dots: points without smoothing cover exactly `size` by `size` pixels.
void drawDots(const MapDots& dots) {
    rdPointSize(dots.size);
    drawBatch(dots.batch, RD_POINTS);
}

// Limits drawing to the frame (GL counts rows from the bottom).
void clipToWorld(const MapFrame& f) {
    rdScissor(static_cast<int>(f.left), static_cast<int>(static_cast<float>(overlayHeight()) - f.top - f.size),
              static_cast<int>(f.size), static_cast<int>(f.size));
    rdEnable(RD_SCISSOR_TEST);
}

void drawTitle(const MapFrame& f, float below) {
    TextFont font = TextFont::helvetica18;
    const std::string title = "Mapa - Tab fecha";
    const float x = f.left + (f.size - static_cast<float>(overlayTextWidth(title, font))) / 2;
    const float y = f.top - below >= 22 ? f.top - 8 : f.top + 18;  // above the square when there is room
    drawOverlayText(x, y, title, font);
}

struct LegendLine {
    const char* label;
    MapColor color;
};

const LegendLine kLegend[] = {{"Casas", mapcolor::residence}, {"Comercios", mapcolor::commerce},
                              {"Industrias", mapcolor::industry}, {"em construcao", mapcolor::residence},
                              {"Estradas", mapcolor::road},       {"Arvores", mapcolor::tree},
                              {"Carro", mapcolor::car}};

// The swatch of one legend line at (x, y), its top-left corner, 10 pixels high.
void legendSwatch(int line, float x, float y) {
    const MapColor c = kLegend[line].color;
    switch (line) {
        case 3: {  // the three kinds' hollow squares side by side
            const MapColor kinds[3] = {mapcolor::residence, mapcolor::commerce, mapcolor::industry};
            for (int k = 0; k < 3; ++k) {
                const float x0 = x + static_cast<float>(k) * 9;
                const MapColor pale = underConstruction(kinds[k]);
                legendQuads.rect(x0, y + 2, x0 + 7, y + 3, pale);
                legendQuads.rect(x0, y + 8, x0 + 7, y + 9, pale);
                legendQuads.rect(x0, y + 3, x0 + 1, y + 8, pale);
                legendQuads.rect(x0 + 6, y + 3, x0 + 7, y + 8, pale);
            }
            break;
        }
        case 5: legendQuads.rect(x + 8, y + 3, x + 12, y + 7, c); break;
        case 6:
            legendTriangles.vertex({x + 10, y}, c);
            legendTriangles.vertex({x + 15, y + 10}, c);
            legendTriangles.vertex({x + 5, y + 10}, c);
            break;
        default: legendQuads.rect(x + 4, y + 1, x + 16, y + 9, c); break;
    }
}

// Beside the square on the left when the window is wide enough, else over
// its top-left corner.
void drawLegend(const MapFrame& f) {
    TextFont font = TextFont::helvetica12;
    const int lines = static_cast<int>(sizeof kLegend / sizeof kLegend[0]);
    int textWidth = 0;
    for (const LegendLine& l : kLegend) textWidth = std::max(textWidth, overlayTextWidth(l.label, font));
    const float pad = 5, swatch = 28;
    const float width = swatch + static_cast<float>(textWidth) + 2 * pad;
    const float height = static_cast<float>(lines * overlaySmallLine) + 2 * pad;
    const float x = f.left >= width + 8 ? (f.left - width) / 2 : f.left + 4;
    const float y = f.top + 4;
    drawPanel(x, y, width, height);

    legendQuads.clear();
    legendTriangles.clear();
    for (int i = 0; i < lines; ++i) legendSwatch(i, x + pad, y + pad + static_cast<float>(i * overlaySmallLine) + 2);
    drawBatch(legendQuads, RD_QUADS);
    drawBatch(legendTriangles, RD_TRIANGLES);
    for (int i = 0; i < lines; ++i) {
        drawOverlayText(x + pad + swatch, y + pad + static_cast<float>((i + 1) * overlaySmallLine) - 2, kLegend[i].label,
                        font, 0.9f, 0.9f, 0.9f);
    }
}

}  // namespace

// Below the HUD's top lines, so they stay readable over the map.
void drawWorldMap() {
    const float below = hudTopBandBottom(overlayHeight());
    const MapFrame frame = mapFrameShowing(overlayWidth(), overlayHeight(), below, game);
    buildMapArrays(frame, game, arrays);

    drawPanel(0, below, static_cast<float>(overlayWidth()), static_cast<float>(overlayHeight()) - below);
    // Client array state is not part of what endOverlay gives back.
    rdBeginColoredArrays();
    clipToWorld(frame);
    // What lies on the square is opaque: no blending to pay for.
    rdDisable(RD_BLEND);
    drawBatch(arrays.ground, RD_QUADS);
    drawDots(arrays.roads);
    drawDots(arrays.trees);
    drawDots(arrays.buildings);
    drawBatch(arrays.hollows, RD_QUADS);
    rdEnable(RD_BLEND);
    rdLineWidth(2);
    drawBatch(arrays.lines, RD_LINES);
    rdLineWidth(1);
    rdDisable(RD_SCISSOR_TEST);
    drawBatch(arrays.triangles, RD_TRIANGLES);
    drawLegend(frame);
    rdEndColoredArrays();
    drawTitle(frame, below);
}
