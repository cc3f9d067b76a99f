// The help page (F1) and the pause menu (Esc), drawn over the game.
#pragma once

void drawHelpPage();
void drawPauseMenu();
// The label the menu shows for its item; the first letter chooses it too.
const char* menuItemLabel(int item);
