/*
 * Turns key and drag events into changes of `game` or immediate calls. Open screens get each press
 * first, and only what they leave reaches the game. Held keys set a flag on press and clear it on
 * release; one-shot keys work the other way round, their release arming the flag that the next
 * press needs.
 */
#include "shell/keyboard.h"

#include <cctype>

#include "shell/autosave.h"
#include "shell/screen_keys.h"
#include "shell/sound_cues.h"
#include "sim/roads_trees.h"
#include "sim/zoning.h"
#include "vehicle/driving.h"
#include "world/game_speed.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

// Every display option is an on/off switch its key flips.
void flip(bool& option) { option = !option; }

// The press disarms the key whether or not it turned the car, so holding o snaps once; keyUp arms
// it again.
void pressO() {
    if (game.snapArmed == 1) snapHeading();
    game.snapArmed = 0;
}

// x and z share one armed flag, so releasing either one arms both.
void pressSideStep(SideStep direction) {
    if (game.sideStepArmed == 1) sideStep(direction);
}

void pressLetter(char key) {
    switch (key) {
        case 'a': plantTree(); break;
        case 'c': flip(game.coordinatesOn); break;
        case 'e': placeIndustry(); break;
        case 'f': flip(game.alignMode); break;
        case 'j': flip(game.messageOn); break;
        case 'k': flip(game.animationsOn); break;
        case 'l': flip(game.linesOn); break;
        case 'm': toggleMusic(); break;
        case 'n': flip(game.countersOn); break;
        case 'o': pressO(); break;
        case 'p': flip(game.night); break;
        case 'q': placeResidence(); break;
        case 'r': game.roadKeyHeld = 1; break;
        case 's': saveGame(); break;
        case 't': flip(game.texturesOn); break;
        case 'w': placeCommerce(); break;
        case 'x': pressSideStep(SideStep::right); break;
        case 'y': game.eraseKeyHeld = 1; break;
        case 'z': pressSideStep(SideStep::left); break;
        default: break;
    }
}

}  // namespace

void keyDown(unsigned char key, int, int) {
    // A press taken by a screen stops here: it neither acts in the game nor counts as play.
    if (screenKeyDown(key)) return;
    if (std::tolower(key) != 's') notePlayed();  // saving alone is not playing
    if (key == ' ') {
        game.brakeHeld = 1;
    } else if (key >= '1' && key <= '4') {
        // The digit's character becomes its number: '3' - '0' gives view 3.
        game.viewMode = key - '0';
    } else if (key == '+' || key == '=') {  // '=' is the unshifted '+' key
        raiseGameSpeed();
    } else if (key == '-') {
        lowerGameSpeed();
    } else {
        pressLetter(static_cast<char>(std::tolower(key)));
    }
}

// Releases don't ask the screens first, so a key let go while a menu is open still clears its
// flag.
void keyUp(unsigned char key, int, int) {
    switch (std::tolower(key)) {
        case ' ': game.brakeHeld = 0; break;
        case 'r': game.roadKeyHeld = 0; break;
        case 'y': game.eraseKeyHeld = 0; break;
        case 'o': game.snapArmed = 1; break;
        case 'x':
        case 'z': game.sideStepArmed = 1; break;
        default: break;
    }
}

namespace {
// Null for a key that is not an arrow, which both callers take as nothing to do.
byte* arrowFlag(int key) {
    switch (key) {
        case arrowLeft: return &game.leftHeld;
        case arrowUp: return &game.upHeld;
        case arrowRight: return &game.rightHeld;
        case arrowDown: return &game.downHeld;
        default: return nullptr;
    }
}
}  // namespace

void specialDown(int key, int, int) {
    if (screenSpecialDown(key)) return;
    if (byte* flag = arrowFlag(key)) {
        *flag = 1;
        notePlayed();
    }
}

void specialUp(int key, int, int) {
    if (byte* flag = arrowFlag(key)) *flag = 0;
}

// One degree of camera turn per pixel of horizontal drag.
void mouseDrag(int x, int) {
    notePlayed();
    // Adds only the movement since the last event: from x 300 to 310 the heading grows by 10, and
    // 310 becomes the next starting point.
    game.cameraHeading += static_cast<float>(x - game.lastMouseX);
    game.lastMouseX = x;
}
