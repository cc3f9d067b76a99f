/*
 * Draws three kinds of text panel over the game: the help pages, the pause menu and the notice
 * shown when the unsaved game could not be kept. Each drawing function first puts down its panel,
 * then the text on top of it at offsets from the panel's corner. What is shown follows the shared
 * screens state: the help page number, the chosen menu item and the reason for the failure are
 * read here and not changed. In a small window the help wraps its longer texts and tightens its
 * rows, keeping space at the bottom for the footer.
 */
#include "render/help_page.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "render/device.h"
#include "render/hud_text.h"
#include "render/overlay_draw.h"
#include "render/text_wrap.h"
#include "world/screens.h"

namespace {

// A row with two empty strings still takes one step of height, which leaves a blank line between
// groups of keys.
struct HelpRow {
    const char* key;
    const char* meaning;
};

// The controls in two columns: building and display on the left, driving,
// views and the window's own keys on the right.
const HelpRow leftColumn[] = {
    {"q", "cria casa (3.000.000)"},
    {"w", "cria comercio (4.000.000)"},
    {"e", "cria industria (5.000.000)"},
    {"r (segure)", "cria estrada (10.000 por trecho)"},
    {"a", "cria arvore (2.000)"},
    {"y (segure)", "destroi arvore e estrada"},
    {"f", "referencial F (estradas) / I (alinhar)"},
    {"s", "salva jogo"},
    {"", ""},
    {"p", "troca dia e noite"},
    {"m", "liga/desliga musica"},
    {"t", "liga/desliga textura"},
    {"k", "liga/desliga animacoes"},
    {"c", "liga/desliga coordenadas"},
    {"n", "liga/desliga contadores"},
    {"l", "liga/desliga linhas"},
    {"", ""},
    {"i", "a construcao mais perto"},
};

const HelpRow rightColumn[] = {
    {"seta cima", "vai para frente"},
    {"seta baixo", "vai para tras"},
    {"seta esquerda", "gira para esquerda"},
    {"seta direita", "gira para direita"},
    {"o", "gira angulos inteiros de 15 graus"},
    {"espaco", "freia"},
    {"z / x", "vai pra esquerda / direita"},
    {"", ""},
    {"1", "visao principal"},
    {"2", "visao de cima"},
    {"3", "visao de pessoa"},
    {"4", "visao de pequeno"},
    {"", ""},
    {"F1", "ajuda (para o jogo)"},
    {"Esc", "pausa e menu"},
    {"Tab", "mapa da cidade"},
    {"F2", "a cidade ao longo do tempo"},
    {"+ / -", "tempo mais rapido / mais lento"},
    {"F11 / F12", "tela cheia / foto da tela"},
};

// How the city works, in the numbers the game itself uses, over the pages
// after the keys. A line starting with '#' is a heading; the last page ends
// with the folder the game plays in.
const std::vector<const char*> howToPlay[] = {
    {
        "#Construir",
        "Uma obra fica pronta em 5 a 14 dias (um dia dura 1 segundo; um mes, 30 dias).",
        "Pronta, a cada 5 a 34 dias ela sobe um andar se pode (altura 2 a 8); as vezes cai um.",
        "#Fim do mes",
        "Comercio paga 5.000 na altura 2, 20.000 na 4 e 40.000 na 6; industria 10.000 na 2 e 50.000 na 4.",
        "Cada habitante contado no fim do mes anterior paga 10. Obras em construcao nao pagam.",
        "Casas abrigam 25, 250, 500 ou 1000 pela altura; ate o dobro (5 vezes na altura 8) com uma "
        "industria e um comercio para cada duas casas.",
    },
    {
        "#O que faz crescer (a menos de 20 unidades)",
        "Casa: outra casa (sem ela, para em 6) e um comercio (sem ele, para em 4); uma industria perto a deixa em 2.",
        "Comercio: uma casa para passar de 2; outro comercio para passar de 4 (no maximo 6).",
        "Industria: outra industria para passar de 2 (no maximo 4).",
        "Empregos demais seguram: (industrias + comercios) / casas de 1,5 para cima prende a industria em 2; "
        "de 1,2 e de 1,8 para cima, o comercio em 2 e em 4.",
        "Tecle i perto de uma construcao para ver o que lhe falta.",
    },
    {
        "#Cuidado",
        "Nas visoes 1 e 2 o carro demole a construcao pronta em que entra, sem devolver o dinheiro.",
        "Uma obra que fica pronta com o carro em cima e demolida na hora: tire o carro dali.",
        "O mundo vai de -200 a 200 em x e em z; fora dele nada se constroi. Tab mostra o mapa e o caminho de volta.",
        "#Tempo e jogo salvo",
        "+ e - mudam a velocidade do tempo (1x, 2x, 4x); a ajuda e o menu param o jogo.",
        "s salva em Jogo_Salvo.pxo; ao fechar, o que nao foi salvo vai para Jogo_Salvo.autosave.pxo. Pasta do jogo:",
    },
};
constexpr std::size_t howToPlayPages = sizeof howToPlay / sizeof howToPlay[0];
// drawHowToPlayPage indexes howToPlay with helpPage - 1, so a page added here needs helpPages
// raised too, or the build stops.
static_assert(howToPlayPages + 1 == helpPages, "the keys' page, then the pages on how to play");

constexpr float helpWidth = 700, helpHeight = 420;
constexpr float keyRow = overlaySmallLine + 3;

// Fixes the font, so wrapText can take this as its measure; the width must match the font the
// lines are drawn in.
int smallTextWidth(const std::string& text) { return overlayTextWidth(text, TextFont::helvetica12); }

template <std::size_t N>
void drawColumn(const HelpRow (&rows)[N], float x, float keyWidth, float top, float step) {
    float y = top;
    for (const HelpRow& row : rows) {
        drawOverlayText(x, y, row.key, TextFont::helvetica12, 1, 0.85f, 0.3f);
        drawOverlayText(x + keyWidth, y, row.meaning, TextFont::helvetica12);
        y += step;
    }
}

template <std::size_t N>
float columnWidth(const HelpRow (&rows)[N], float keyWidth) {
    // Only the meanings are measured; the keys must fit within the fixed keyWidth, or they run
    // into the meanings.
    int widest = 0;
    for (const HelpRow& row : rows) widest = std::max(widest, smallTextWidth(row.meaning));
    return keyWidth + static_cast<float>(widest);
}

// The help's panel: the design's size where the window has room, else the
// window below the HUD's top lines, less a margin.
struct HelpPanel {
    float left, top, width, height;
};

// Draws the panel as well as returning its place, so it must be called before any text is drawn.
// With below at 60, an 800 by 600 window gives a panel of 700 by 420 at left 50 and top 90; a 640
// by 300 window gives 628 by 234 at left 6 and top 60.
HelpPanel helpPanel() {
    const float w = static_cast<float>(overlayWidth()), h = static_cast<float>(overlayHeight());
    const float below = hudTopBandBottom(overlayHeight()) + 4;
    HelpPanel p;
    p.width = std::min(helpWidth, w - 12);
    p.height = std::min(helpHeight, h - below - 6);
    p.left = std::max(0.0f, (w - p.width) / 2);
    p.top = std::max(below, (h - p.height) / 2);
    drawPanel(p.left, p.top, p.width, p.height);
    return p;
}

void drawKeysPage(const HelpPanel& p, float top) {
    // The longer column sets the step for both, so that their rows line up.
    const std::size_t rows = std::max(sizeof leftColumn / sizeof leftColumn[0], sizeof rightColumn / sizeof rightColumn[0]);
    // 30 pixels stay free for the footer: a 420 high panel with top 56 below its edge leaves 334
    // for 19 rows, so the step is at most about 17.5.
    const float step = std::min(keyRow, (p.top + p.height - 30 - top) / static_cast<float>(rows));
    const float leftKeys = 70, rightKeys = 90;
    // Half of the spare width goes between the columns and the rest stays to the right: 700 wide
    // with columns of 300 and 280 leaves 80, so the gap is 40.
    const float gap = std::max(20.0f, (p.width - 40 - columnWidth(leftColumn, leftKeys) - columnWidth(rightColumn, rightKeys)) / 2);
    drawColumn(leftColumn, p.left + 20, leftKeys, top, step);
    drawColumn(rightColumn, p.left + 20 + columnWidth(leftColumn, leftKeys) + gap, rightKeys, top, step);
}

// page counts from 0 within howToPlay, one less than screens.helpPage. Lines are gathered before
// any is drawn, because the step depends on how many there are after wrapping.
void drawHowToPlayPage(const HelpPanel& p, float top, std::size_t page) {
    const int width = static_cast<int>(p.width) - 40;
    std::vector<std::pair<std::string, bool>> lines;  // text, heading
    for (const char* entry : howToPlay[page]) {
        // The '#' is dropped before wrapping, and each piece of a wrapped heading keeps the
        // heading colour.
        const bool heading = entry[0] == '#';
        for (const std::string& l : wrapText(heading ? entry + 1 : entry, width, smallTextWidth)) lines.emplace_back(l, heading);
    }
    if (page + 1 == howToPlayPages) {
        // With an error_code, current_path reports failure without throwing; a dot is then shown
        // for the folder.
        std::error_code error;
        const std::string folder = std::filesystem::current_path(error).string();
        for (const std::string& l : wrapText(error ? "." : folder, width, smallTextWidth)) lines.emplace_back(l, false);
    }
    // Narrow windows wrap into more lines, so the step shrinks to fit them above the footer's 30
    // pixels.
    const float step = std::min(static_cast<float>(overlaySmallLine), (p.top + p.height - 30 - top) / static_cast<float>(lines.size()));
    float y = top;
    for (const auto& [text, heading] : lines) {
        if (heading) {
            drawOverlayText(p.left + 20, y, text, TextFont::helvetica12, 1, 0.85f, 0.3f);
        } else {
            drawOverlayText(p.left + 30, y, text, TextFont::helvetica12);
        }
        y += step;
    }
}

// A panel of the given size centred in the window; returns its left and top.
void centredPanel(float width, float height, float& left, float& top) {
    // A panel larger than the window keeps its top left corner on screen and loses its right or
    // lower edge.
    left = std::max(0.0f, (static_cast<float>(overlayWidth()) - width) / 2);
    top = std::max(0.0f, (static_cast<float>(overlayHeight()) - height) / 2);
    drawPanel(left, top, width, height);
}

}  // namespace

void drawHelpPage() {
    const HelpPanel p = helpPanel();
    const bool keys = screens.helpPage == 0;
    drawOverlayText(p.left + 20, p.top + 28, keys ? "Vilarota - comandos" : "Vilarota - como jogar", TextFont::helvetica18, 1,
                    0.85f, 0.3f);
    const std::string page = std::to_string(screens.helpPage + 1) + "/" + std::to_string(helpPages);
    drawOverlayText(p.left + p.width - 20 - static_cast<float>(smallTextWidth(page)), p.top + 28, page, TextFont::helvetica12,
                    0.8f, 0.8f, 0.8f);
    if (keys) {
        drawKeysPage(p, p.top + 56);
    } else {
        drawHowToPlayPage(p, p.top + 52, static_cast<std::size_t>(screens.helpPage - 1));
    }
    const std::string close = screens.helpFromMenu ? "F1 ou Esc: volta ao menu" : "F1 ou Esc: fecha a ajuda";
    const bool last = screens.helpPage + 1 == helpPages;
    const std::string turn = keys ? "Page Down ou setas: como jogar" : last ? "Page Up ou setas: volta" : "Page Down / Page Up ou setas: paginas";
    const std::string footer = turn + " - " + close;
    const int width = static_cast<int>(p.width) - 40;
    const std::vector<std::string> footLines = wrapText(footer, width, smallTextWidth);
    // The last line stays 10 pixels above the panel's bottom, and further lines push the first one
    // up. Needs at least one line, as size() - 1 is unsigned.
    float y = p.top + p.height - 10 - static_cast<float>((footLines.size() - 1) * overlaySmallLine);
    for (const std::string& l : footLines) {
        drawOverlayText(p.left + 20, y, l, TextFont::helvetica12, 0.8f, 0.8f, 0.8f);
        y += overlaySmallLine;
    }
}

void drawPauseMenu() {
    // Room for six items (the desktop's, the unsaved game included), and a
    // line more for each beyond (a page's export and import).
    const float width = 340, height = 266 + std::max(0, menuItemsOffered() - 6) * (overlayLineHeight + 6.0f);
    float left, top;
    centredPanel(width, height, left, top);
    drawOverlayText(left + 20, top + 32, "Jogo parado", TextFont::helvetica18, 1, 0.85f, 0.3f);
    float y = top + 70;
    // Items not offered are skipped before y moves, so they leave no hole; the panel's height
    // counts the offered ones through menuItemsOffered, which must agree with menuOffers.
    for (MenuItem item : menuOrder) {
        if (!menuOffers(item)) continue;
        const bool chosen = item == screens.menuItem;
        if (chosen) drawOverlayText(left + 20, y, ">", TextFont::helvetica18, 1, 0.85f, 0.3f);
        // Labels start 20 pixels right of the marker, so choosing an item does not shift its text.
        drawOverlayText(left + 40, y, menuItemLabel(item), TextFont::helvetica18, 1, chosen ? 0.85f : 1,
                        chosen ? 0.3f : 1);
        y += overlayLineHeight + 6;
    }
    drawOverlayText(left + 20, top + height - 14, "setas e Enter, ou a primeira letra; Esc continua", TextFont::helvetica12,
                    0.8f, 0.8f, 0.8f);
}

void drawQuitProblem() {
    const std::string why = "Motivo: " + screens.quitProblem;
    // Widens for a long reason, leaving 20 pixels at each side: a text of 500 gives a panel of
    // 540.
    const float width = std::max(420.0f, static_cast<float>(overlayTextWidth(why, TextFont::helvetica12)) + 40);
    const float height = 190;
    float left, top;
    centredPanel(width, height, left, top);
    drawOverlayText(left + 20, top + 32, "O jogo nao salvo nao pode ser guardado", TextFont::helvetica18, 1, 0.85f, 0.3f);
    drawOverlayText(left + 20, top + 58, why, TextFont::helvetica12);
    // These lines only name the keys; no input is read here.
    const char* const choices[] = {"t ou Enter: tentar de novo", "s: Sair sem salvar", "Esc: voltar ao jogo"};
    float y = top + 95;
    for (const char* choice : choices) {
        drawOverlayText(left + 40, y, choice, TextFont::helvetica18);
        y += overlayLineHeight + 6;
    }
}
