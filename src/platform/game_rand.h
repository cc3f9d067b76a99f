// The game's random numbers, the C library's srand and rand as the platform
// that recorded a demo made them: on Linux and in the browser glibc's
// generator, written out here (the browser's C library has another), so a
// city grows the same in both; on Windows its C library's own.
#pragma once

// Starts the sequence over from `seed`, as srand(seed) does.
void seedGameRand(unsigned seed);

// The next number of the sequence, 0 to 2147483647 (on Windows 0 to 32767).
int gameRand();
