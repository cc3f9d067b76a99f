#include "world/game_state.h"
#include "world/city.h"

GameState game;

void resetGame() {
    game = GameState();
    clearCity();
}
