#include "shell/game_loop.h"

#include <cstdio>

#include "models/scenery.h"
#include "platform/clock.h"
#include "shell/sound_cues.h"
#include "sim/collisions.h"
#include "sim/economy.h"
#include "sim/growth.h"
#include "sim/roads_trees.h"
#include "vehicle/driving.h"
#include "world/calendar.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/screens.h"

namespace {

std::int64_t ticksDone = 0;

void noDraw() {}
void noArm(int) {}
LoopHooks hooks = {noDraw, noArm};

// At a day boundary a pending sound restore moves one step on; the background
// comes back on the second boundary after the cue.
void advanceSoundRestore() {
    if (game.soundRestoreCountdown == 1) {
        game.soundRestoreCountdown = 2;
    } else if (game.soundRestoreCountdown >= 2) {
        restoreBackgroundSound();
        game.soundRestoreCountdown = 0;
    }
}

void advanceCalendar() {
    ++game.tickInDay;
    if (game.tickInDay < 1000) return;
    game.tickInDay = 0;
    if (game.day == 30) {
        game.day = 0;
        const CalendarMonth next = monthAfter(CalendarMonth{game.month, game.year});
        game.month = next.month;
        game.year = next.year;
        monthlyEconomy();
        recordMonthEnd();
    }
    dailyGrowth();
    ++game.day;
    advanceSoundRestore();
}

void roadAndEraseSteps() {
    if (game.tickInDay % 13 != 0) return;
    if (game.roadKeyHeld == 1) layRoadStep();
    if (game.eraseKeyHeld == 1) eraseStep();
}

void motionByView() {
    if (game.viewMode == 3) {
        walkStep();
        return;
    }
    driveStep();
    if (game.viewMode == 1 || game.viewMode == 2) switchEngineSound();
    followHeading();
    if (game.viewMode == 4) {
        bounceStep();
    } else {
        demolishStep();
    }
}

void advanceSkyAngles() {
    double orbit = game.orbitAngle + 0.01;
    game.orbitAngle = static_cast<float>(orbit);
    if (game.orbitAngle > 360) game.orbitAngle = 0;
    game.driftAngle = static_cast<float>(game.driftAngle - 0.00001);
}

}  // namespace

void tick() {
    advanceCalendar();
    roadAndEraseSteps();
    motionByView();
    advanceSkyAngles();
    stepAirplane();
}

void runTick() {
    tick();
    ++ticksDone;
}

std::int64_t ticksRun() { return ticksDone; }

void resetTicksRun() { ticksDone = 0; }

void setLoopHooks(const LoopHooks& newHooks) { hooks = newHooks; }

namespace {

// When the ticks cannot keep up (a city so big that a tick takes more than a
// millisecond), the time left behind is let go after maxCatchUpMs of work in
// one call, so that the window still draws and hears the player. Said once.
void fallBehind(int now) {
    static bool said = false;
    if (!said) {
        std::printf("\nVilarota: the city is too big for this machine to keep up with real time; the game runs slower than the clock\n");
        said = true;
    }
    game.simClockMs = now;
}

}  // namespace

// Runs ticks until the simulated clock is ahead of the elapsed time, then
// draws one frame and arms the next call. Missed time is made up in full, as
// long as making it up takes less than maxCatchUpMs.
void gameTimer(int) {
    if (gamePaused()) {
        // No tick runs, and the clock follows the elapsed time so that the
        // paused time is never made up afterwards.
        game.simClockMs = elapsedMs();
        hooks.drawFrame();
        hooks.armTimer(pausedFrameMs);
        return;
    }
    const int start = elapsedMs();
    int delay;
    do {
        int now = elapsedMs();
        if (game.simClockMs == 0) game.simClockMs = now;
        runTick();
        ++game.simClockMs;
        delay = game.simClockMs - now;
        if (delay <= 0 && now - start >= maxCatchUpMs) {
            fallBehind(now);
            delay = 1;
        }
    } while (delay <= 0);
    hooks.drawFrame();
    hooks.armTimer(delay);
}

void reshapeState(int width, int height) {
    game.windowWidth = width;
    game.windowHeight = height;
}

namespace {
[[maybe_unused]] const bool resetWithTheGame = alsoOnReset(resetTicksRun);
}  // namespace
