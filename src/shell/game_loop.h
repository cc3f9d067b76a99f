// The fixed-step heartbeat: one tick per simulated millisecond with the
// calendar and every per-tick step, run until the simulated clock is ahead of
// the elapsed time, then one frame. Drawing and re-arming go through hooks.
#pragma once

#include <cstdint>

void tick();

// One tick, counted: demos stamp every input with the ticks run before it.
void runTick();
std::int64_t ticksRun();
void resetTicksRun();

// What gameTimer needs from the window system; the game installs GLUT's.
struct LoopHooks {
    void (*drawFrame)();
    void (*armTimer)(int delayMs);
};
void setLoopHooks(const LoopHooks& hooks);

// The most time one timer call spends making up missed ticks.
constexpr int maxCatchUpMs = 250;

// While the game is paused a frame is drawn every so often and no tick runs.
constexpr int pausedFrameMs = 16;

// Between two ticks it looks for a pending end (shell/game_end.h): then it
// stops at once, draws nothing and arms the next call at 0 ms.
void gameTimer(int value);
void reshapeState(int width, int height);  // the window-size half of reshape
