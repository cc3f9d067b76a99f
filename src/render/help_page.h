// The help page (F1) and the pause menu (Esc), drawn over the game.
#pragma once

void drawHelpPage();
void drawPauseMenu();
