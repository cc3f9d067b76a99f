#include "world/screens.h"

Screens screens;

bool gamePaused() {
    return screens.open == Screen::menu || (screens.open == Screen::help && screens.helpFromMenu);
}

void resetScreens() { screens = Screens{}; }
