#include "render/help_page.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <string>

#include "render/overlay_draw.h"
#include "world/screens.h"

namespace {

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
    {"F1", "ajuda"},
    {"Esc", "pausa e menu"},
    {"Tab", "mapa da cidade"},
    {"F2", "a cidade ao longo do tempo"},
    {"F11 / F12", "tela cheia / foto da tela"},
};

template <std::size_t N>
void drawColumn(const HelpRow (&rows)[N], float x, float keyWidth, float top) {
    float y = top;
    for (const HelpRow& row : rows) {
        drawOverlayText(x, y, row.key, GLUT_BITMAP_HELVETICA_12, 1, 0.85f, 0.3f);
        drawOverlayText(x + keyWidth, y, row.meaning, GLUT_BITMAP_HELVETICA_12);
        y += overlaySmallLine + 3;
    }
}

// A panel of the given size centred in the window; returns its left and top.
void centredPanel(float width, float height, float& left, float& top) {
    left = std::max(0.0f, (static_cast<float>(overlayWidth()) - width) / 2);
    top = std::max(0.0f, (static_cast<float>(overlayHeight()) - height) / 2);
    drawPanel(left, top, width, height);
}

}  // namespace

void drawHelpPage() {
    const float width = 700, height = 420;
    float left, top;
    centredPanel(width, height, left, top);
    drawOverlayText(left + 20, top + 30, "Vilarota - comandos", GLUT_BITMAP_HELVETICA_18, 1, 0.85f, 0.3f);
    drawColumn(leftColumn, left + 20, 90, top + 60);
    drawColumn(rightColumn, left + 360, 100, top + 60);
    drawOverlayText(left + 20, top + height - 14, screens.helpFromMenu ? "F1 ou Esc: volta ao menu" : "F1 ou Esc: fecha a ajuda",
                    GLUT_BITMAP_HELVETICA_12, 0.8f, 0.8f, 0.8f);
}

void drawPauseMenu() {
    const float width = 340, height = 240;
    float left, top;
    centredPanel(width, height, left, top);
    drawOverlayText(left + 20, top + 32, "Jogo parado", GLUT_BITMAP_HELVETICA_18, 1, 0.85f, 0.3f);
    float y = top + 70;
    for (MenuItem item : menuOrder) {
        if (!menuOffers(item)) continue;
        const bool chosen = item == screens.menuItem;
        if (chosen) drawOverlayText(left + 20, y, ">", GLUT_BITMAP_HELVETICA_18, 1, 0.85f, 0.3f);
        drawOverlayText(left + 40, y, menuItemLabel(item), GLUT_BITMAP_HELVETICA_18, 1, chosen ? 0.85f : 1,
                        chosen ? 0.3f : 1);
        y += overlayLineHeight + 6;
    }
    drawOverlayText(left + 20, top + height - 14, "setas e Enter, ou a primeira letra; Esc continua", GLUT_BITMAP_HELVETICA_12,
                    0.8f, 0.8f, 0.8f);
}

void drawQuitProblem() {
    const std::string why = "Motivo: " + screens.quitProblem;
    const float width = std::max(420.0f, static_cast<float>(overlayTextWidth(why, GLUT_BITMAP_HELVETICA_12)) + 40);
    const float height = 190;
    float left, top;
    centredPanel(width, height, left, top);
    drawOverlayText(left + 20, top + 32, "O jogo nao salvo nao pode ser guardado", GLUT_BITMAP_HELVETICA_18, 1, 0.85f, 0.3f);
    drawOverlayText(left + 20, top + 58, why, GLUT_BITMAP_HELVETICA_12);
    const char* const choices[] = {"t ou Enter: tentar de novo", "s: Sair sem salvar", "Esc: voltar ao jogo"};
    float y = top + 95;
    for (const char* choice : choices) {
        drawOverlayText(left + 40, y, choice, GLUT_BITMAP_HELVETICA_18);
        y += overlayLineHeight + 6;
    }
}
