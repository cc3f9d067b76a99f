/*
 * Holds the game's state and the resets that resetGame runs after restoring it.
 */
#include "world/game_state.h"

#include <vector>

#include "world/city.h"

GameState game;

namespace {

std::vector<void (*)()>& moduleResets() {
    // Built on the first call, so registering works in whatever order static initialisers run.
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

bool alsoOnReset(void (*reset)()) {
    moduleResets().push_back(reset);
    return true;
}

void resetGame() {
    game = GameState();
    clearCity();
    for (void (*reset)() : moduleResets()) reset();
}
