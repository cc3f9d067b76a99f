#include "world/game_state.h"
#include "world/city.h"
#include "world/history.h"

GameState game;

void resetGame() {
    game = GameState();
    clearCity();
    clearHistory();
}
