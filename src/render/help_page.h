// The help page (F1), the pause menu (Esc) and the choice shown when Sair
// could not keep the unsaved play, drawn over the game.
#pragma once

void drawHelpPage();
void drawPauseMenu();
void drawQuitProblem();
