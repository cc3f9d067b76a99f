#include "world/screens.h"

#include "world/game_state.h"

Screens screens;

bool gamePaused() {
    return screens.open == Screen::menu || screens.open == Screen::quitProblem || screens.open == Screen::help;
}

void resetScreens() { screens = Screens{}; }

const char* menuItemLabel(MenuItem item) {
    switch (item) {
        case MenuItem::resume: return "Continuar";
        case MenuItem::save: return "Salvar";
        case MenuItem::continueUnsaved: return "Continuar o jogo nao salvo";
        case MenuItem::help: return "Ajuda";
        case MenuItem::openFolder: return "Mostrar a pasta do jogo";
        case MenuItem::quit: return "Sair";
    }
    return "";
}

bool menuOffers(MenuItem item) { return item != MenuItem::continueUnsaved || screens.unsavedAvailable; }

namespace {
[[maybe_unused]] const bool resetWithTheGame = alsoOnReset(resetScreens);
}  // namespace
