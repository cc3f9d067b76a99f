// The help's two pages (F1: the keys, then how the city works) and the
// pause menu (Esc), drawn over the game.
#pragma once

void drawHelpPage();
void drawPauseMenu();
