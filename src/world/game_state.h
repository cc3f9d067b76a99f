// The one record of the running game that is not a city record: money,
// calendar, options, held keys, the car, the camera, sky and sound bookkeeping.
// Every module reads and writes the fields of the single instance `game`.
#pragma once
#include <cstdint>

using byte = std::int8_t;

struct CarState {
    float x = 0;
    float y = 0;
    float z = 0;
    float heading = 0;        // degrees, 0 faces -z, 90 faces +x
    float forwardSpeed = 0.01f;
    float reverseSpeed = 0.01f;
    float wheelSpin = 0;
    float sideStepAngle = 0;
};

struct GameState {
    // Economy and counters
    double money = 100000000.0;
    double population = 0;
    int residenceCount = 0;
    int commerceCount = 0;
    int industryCount = 0;
    int roadCount = 0;
    int treeCount = 0;
    double jobRatioSum = 0;
    double industryFactor = 0;
    double commerceFactor = 0;
    double serviceFactor = 0;

    // Calendar and clock
    int simClockMs = 0;
    int tickInDay = 0;
    int day = 1;
    int month = 1;
    int year = 2012;

    // View and display options; each switch flips with its key
    int viewMode = 1;
    int windowWidth = 800;
    int windowHeight = 600;
    bool night = false;
    bool texturesOn = true;
    bool linesOn = true;       // the ground grid
    bool animationsOn = true;  // the airplane and the dolphins
    bool coordinatesOn = false;
    bool countersOn = false;
    bool messageOn = false;
    bool alignMode = false;    // placing at whole units ("Modo: I")

    // Keys held and one-shot arming
    byte upHeld = 0;
    byte downHeld = 0;
    byte leftHeld = 0;
    byte rightHeld = 0;
    byte brakeHeld = 0;
    byte roadKeyHeld = 0;
    byte eraseKeyHeld = 0;
    byte sideStepArmed = 1;
    int snapArmed = 1;
    int lastMouseX = 0;

    CarState car;

    // Camera
    float cameraHeading = 0;
    float walkerX = 0;
    float walkerZ = 0;
    float cameraY = -6;

    // Sky and season
    float orbitAngle = 0;
    float driftAngle = 0;
    float groundColor[4] = {0, 0.4f, 0, 1};
    float lineColor[4] = {0, 0.3f, 0, 1};
    float lastSeasonDay = 0;

    // Sound bookkeeping
    bool musicOn = true;
    int soundRestoreCountdown = 0;
    int engineLoopOn = 0;
    int musicLoopOn = 0;
};

extern GameState game;

// Puts everything the game owns back to its start-up values: the state, the
// city, and what the other modules keep (the screens, the message line, the
// history, the tick count, the held-key tables), each of which registers
// its own reset with alsoOnReset. Used by tests and tools, and by the menu's
// "Continuar o jogo nao salvo" before it loads.
void resetGame();
// Adds a module's reset to resetGame; returns true so that a module can
// register from the initialiser of a variable of its own.
bool alsoOnReset(void (*reset)());
