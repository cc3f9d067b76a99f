#include "world/game_state.h"
#include "world/city.h"
#include "world/history.h"
#include "world/messages.h"
#include "world/screens.h"

GameState game;

void resetGame() {
    game = GameState();
    clearCity();
    resetScreens();
    clearMessages();
    clearHistory();
}
