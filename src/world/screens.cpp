/*
 * Holds the one shared record of what is open over the game and answers from it whether play
 * stands still and which menu items show.
 */
#include "world/screens.h"

#include "world/game_state.h"

Screens screens;

bool gamePaused() {
    return screens.open == Screen::menu || screens.open == Screen::quitProblem || screens.open == Screen::help;
}

// Every field returns to its default in the header, so the platform's offers must be set again
// afterwards.
void resetScreens() { screens = Screens{}; }

const char* menuItemLabel(MenuItem item) {
    switch (item) {
        case MenuItem::resume: return "Continuar";
        case MenuItem::save: return "Salvar";
        case MenuItem::continueUnsaved: return "Continuar o jogo nao salvo";
        case MenuItem::help: return "Ajuda";
        case MenuItem::openFolder: return "Mostrar a pasta do jogo";
        case MenuItem::exportSave: return "Exportar jogo";
        case MenuItem::importSave: return "Importar jogo";
        case MenuItem::quit: return "Sair";
    }
    return "";
}

bool menuOffers(MenuItem item) {
    switch (item) {
        case MenuItem::continueUnsaved: return screens.unsavedAvailable;
        case MenuItem::openFolder: return screens.folderOffered;
        case MenuItem::exportSave: return screens.exportOffered;
        case MenuItem::importSave: return screens.importOffered;
        // A new item is offered unless it gets a case above.
        default: return true;
    }
}

int menuItemsOffered() {
    int n = 0;
    // With the default flags, 5 of the 8 items count.
    for (MenuItem item : menuOrder) n += menuOffers(item) ? 1 : 0;
    return n;
}

namespace {
// Its initialiser makes the call at start-up; the value is never read.
[[maybe_unused]] const bool resetWithTheGame = alsoOnReset(resetScreens);
}  // namespace
