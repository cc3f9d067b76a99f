/*
 * Keeps a running total: holds of 300 and 200 are taken once, as 500.
 */
#include "platform/tone_hold.h"

namespace {
int heldMs = 0;
}  // namespace

void holdForTone(int durationMs) {
    if (durationMs > 0) heldMs += durationMs;
}

int takeToneHold() {
    const int taken = heldMs;
    heldMs = 0;
    return taken;
}
