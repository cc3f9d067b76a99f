#include "platform/game_rand.h"

#include <cstdlib>

// Windows keeps its C library's generator: the demos recorded there replay
// with it.
void seedGameRand(unsigned seed) { std::srand(seed); }

int gameRand() { return std::rand(); }
