/*
 * Draws the city's history as three stacked plots over a panel, each under a legend line with the
 * present values. drawHistoryGraph lays out the panel; drawPlot then finds the extremes of its
 * series, asks chooseAxis for one common axis and hands it to the grid and to each line. Plotted
 * points come from the recorded month ends, while the legends read the running game state, so the
 * two may differ within a month. Screen y grows downward, so heights are subtracted from a plot's
 * bottom. With no month recorded, a message and a list of present values replace the plots.
 */
#include "render/graph_draw.h"

#include <algorithm>
#include <string>
#include <vector>

#include "render/device.h"
#include "render/graph_scale.h"
#include "render/hud_text.h"
#include "render/overlay_draw.h"
#include "world/game_state.h"
#include "world/history.h"

namespace {

struct Rgb {
    float r, g, b;
};

const Rgb moneyColor = {1.0f, 0.85f, 0.2f};
const Rgb populationColor = {0.35f, 0.8f, 1.0f};
const Rgb residenceColor = {0.2f, 0.85f, 0.2f};
const Rgb commerceColor = {0.25f, 0.5f, 1.0f};
const Rgb industryColor = {1.0f, 0.45f, 0.15f};
const Rgb labelColor = {0.8f, 0.8f, 0.8f};

const TextFont titleFont = TextFont::helvetica18;
const TextFont smallFont = TextFont::helvetica12;

struct Rect {
    float left, top, right, bottom;
};

// One line of the graph: which value of a month it follows, and its colour.
struct Series {
    double (*valueOf)(const MonthRecord&);
    Rgb color;
};

double moneyOf(const MonthRecord& r) { return r.money; }
double populationOf(const MonthRecord& r) { return r.population; }
double residencesOf(const MonthRecord& r) { return r.residences; }
double commercesOf(const MonthRecord& r) { return r.commerces; }
double industriesOf(const MonthRecord& r) { return r.industries; }

void text(float x, float y, const std::string& s, TextFont font, const Rgb& c) { drawOverlayText(x, y, s, font, c.r, c.g, c.b); }

// A filled square of the series' colour, as in the legend.
void swatch(float x, float y, const Rgb& c) {
    rdColor4f(c.r, c.g, c.b, 1);
    rdBegin(RD_QUADS);
    rdVertex2f(x, y);
    rdVertex2f(x + 10, y);
    rdVertex2f(x + 10, y + 10);
    rdVertex2f(x, y + 10);
    rdEnd();
}

// "Nome: valor" after a swatch; returns the x after it.
float legendEntry(float x, float baseline, const std::string& name, double value, const Rgb& c) {
    swatch(x, baseline - 10, c);
    const std::string s = name + ": " + valueLabel(value);
    text(x + 15, baseline, s, smallFont, c);
    // 15 covers the square and its gap, 20 the space before the next entry: from x = 100, a text
    // 80 wide returns 215.
    return x + 15 + static_cast<float>(overlayTextWidth(s, smallFont)) + 20;
}

// Grid lines and axes share one batch of lines; the labels wait for a second pass because their
// own drawing calls must not fall between rdBegin and rdEnd.
void axesAndTicks(const Rect& area, const AxisScale& axis) {
    const float height = area.bottom - area.top;
    rdLineWidth(1);
    rdBegin(RD_LINES);
    for (double t : axis.ticks) {
        const float y = area.bottom - static_cast<float>(axisFraction(axis, t)) * height;
        rdColor4f(1, 1, 1, 0.15f);
        rdVertex2f(area.left, y);
        rdVertex2f(area.right, y);
    }
    rdColor4f(0.7f, 0.7f, 0.7f, 1);
    rdVertex2f(area.left, area.top);
    rdVertex2f(area.left, area.bottom);
    rdVertex2f(area.left, area.bottom);
    rdVertex2f(area.right, area.bottom);
    rdEnd();
    for (double t : axis.ticks) {
        const float y = area.bottom - static_cast<float>(axisFraction(axis, t)) * height;
        const std::string label = axisLabel(t);
        // Right-aligns the label 6 pixels from the axis: with area.left at 92, a label 30 wide
        // starts at 56.
        text(area.left - 6 - static_cast<float>(overlayTextWidth(label, smallFont)), y + 4, label, smallFont, labelColor);
    }
}

// The line of one series: at most two points per pixel column, so a century
// of months costs no more than the plot is wide.
void drawSeries(const Rect& area, const AxisScale& axis, const std::vector<MonthRecord>& months, const Series& s) {
    const std::size_t count = months.size();
    const float width = area.right - area.left, height = area.bottom - area.top;
    // Places month i on screen; on a plot 200 high, a value a quarter of the way up the axis lies
    // 50 above the bottom.
    auto at = [&](std::size_t i, float& x, float& y) {
        x = area.left + static_cast<float>(monthFraction(i, count)) * width;
        y = area.bottom - static_cast<float>(axisFraction(axis, s.valueOf(months[i]))) * height;
    };
    rdColor4f(s.color.r, s.color.g, s.color.b, 1);
    float x, y;
    // A strip of one vertex draws nothing, so a lone month becomes a 6 by 6 square, in the middle
    // because monthFraction gives 0.5.
    if (count == 1) {
        at(0, x, y);
        rdBegin(RD_QUADS);
        rdVertex2f(x - 3, y - 3);
        rdVertex2f(x + 3, y - 3);
        rdVertex2f(x + 3, y + 3);
        rdVertex2f(x - 3, y + 3);
        rdEnd();
        return;
    }
    // The indices come back rising, which keeps the strip running from left to right.
    const std::vector<std::size_t> kept =
        decimateMonths(count, static_cast<int>(width), [&](std::size_t i) { return s.valueOf(months[i]); });
    rdLineWidth(2);
    rdBegin(RD_LINE_STRIP);
    for (std::size_t i : kept) {
        at(i, x, y);
        rdVertex2f(x, y);
    }
    rdEnd();
}

// A plot of some series on one value axis shared by them.
void drawPlot(const Rect& area, const std::vector<MonthRecord>& months, const std::vector<Series>& series) {
    // Needs at least one series and one month, since it starts from the first value;
    // drawHistoryGraph returns before this when the history is empty.
    double lowest = series[0].valueOf(months[0]), highest = lowest;
    for (const Series& s : series) {
        for (const MonthRecord& m : months) {
            const double v = s.valueOf(m);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    // One tick for each 25 pixels of height, held between 2 and 5: 110 pixels ask for 4, and 40
    // pixels still ask for 2.
    const int wantedTicks = std::max(2, std::min(5, static_cast<int>((area.bottom - area.top) / 25)));
    const AxisScale axis = chooseAxis(lowest, highest, wantedTicks);
    axesAndTicks(area, axis);
    for (const Series& s : series) drawSeries(area, axis, months, s);
}

void currentValuesList(float x, float y) {
    const struct {
        const char* name;
        double value;
        Rgb color;
    } rows[] = {{"Dinheiro", game.money, moneyColor},
                {"Populacao", game.population, populationColor},
                {"Residencias", static_cast<double>(game.residenceCount), residenceColor},
                {"Comercios", static_cast<double>(game.commerceCount), commerceColor},
                {"Industrias", static_cast<double>(game.industryCount), industryColor}};
    text(x, y, "Agora:", titleFont, labelColor);
    for (const auto& r : rows) {
        // y moves down before each entry, so the first value lies one line below the title.
        y += overlayLineHeight;
        legendEntry(x, y, r.name, r.value, r.color);
    }
}

}  // namespace

void drawHistoryGraph() {
    const float width = static_cast<float>(overlayWidth()), height = static_cast<float>(overlayHeight());
    const float margin = 12;
    const Rect panel = {margin, std::max(margin, hudTopBandBottom(overlayHeight()) + 4), width - margin, height - margin};
    drawPanel(panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top);
    text(panel.left + 20, panel.top + 30, "A cidade ao longo do tempo", titleFont, {1, 1, 1});

    const std::vector<MonthRecord>& months = cityHistory();
    // Returning here also protects the code below, which reads the first and last month.
    if (months.empty()) {
        text(panel.left + 20, panel.top + 60, "Nenhum fim de mes ainda: o grafico comeca no primeiro fim de mes",
             smallFont, labelColor);
        currentValuesList(panel.left + 20, panel.top + 100);
        return;
    }

    const std::string note = "valores de agora (" + monthLabel(game.month, game.year) + ") ao lado dos nomes";
    text(panel.right - 20 - static_cast<float>(overlayTextWidth(note, smallFont)), panel.top + 30, note, smallFont,
         labelColor);

    // Three plots stacked, each with its name and current value above it;
    // the months' labels under the last one.
    const float plotsTop = panel.top + 45, plotsBottom = panel.bottom - 28;
    const float block = (plotsBottom - plotsTop) / 3;
    const float left = panel.left + 80, right = panel.right - 20;
    // Each block gives its top 22 pixels to the legend and its last 8 to a gap: with plotsTop at
    // 100 and a block of 150, plot 1 runs from 272 to 392 and its legend's baseline is at 262.
    auto plotArea = [&](int i) {
        const float top = plotsTop + block * static_cast<float>(i);
        return Rect{left, top + 22, right, top + block - 8};
    };
    auto header = [&](int i) { return plotsTop + block * static_cast<float>(i) + 12; };

    legendEntry(left, header(0), "Dinheiro", game.money, moneyColor);
    drawPlot(plotArea(0), months, {{moneyOf, moneyColor}});

    legendEntry(left, header(1), "Populacao", game.population, populationColor);
    drawPlot(plotArea(1), months, {{populationOf, populationColor}});

    // Each entry returns where the next one starts, so longer numbers push the later names right
    // instead of overlapping them.
    float x = legendEntry(left, header(2), "Residencias", game.residenceCount, residenceColor);
    x = legendEntry(x, header(2), "Comercios", game.commerceCount, commerceColor);
    legendEntry(x, header(2), "Industrias", game.industryCount, industryColor);
    drawPlot(plotArea(2), months, {{residencesOf, residenceColor}, {commercesOf, commerceColor}, {industriesOf, industryColor}});

    const Rect last = plotArea(2);
    const std::string first = monthLabel(months.front().month, months.front().year);
    const std::string latest = monthLabel(months.back().month, months.back().year);
    // The labels' baseline falls 10 pixels below plotsBottom, inside the 28 kept free under the
    // plots.
    text(last.left, last.bottom + 18, first, smallFont, labelColor);
    // With one month, both labels would name the same month, so only the first is drawn.
    if (months.size() > 1)
        text(last.right - static_cast<float>(overlayTextWidth(latest, smallFont)), last.bottom + 18, latest, smallFont,
             labelColor);
}
