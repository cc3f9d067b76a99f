#include "shell/key_repeat.h"

#include <array>
#include <cctype>

#include "shell/input.h"
#include "world/game_state.h"

namespace {

// What the filter knows of one key. `held` is set from its first press until
// its release is settled; `releasePending` while a release waits for the next
// tick; `actedThisTick` once the key's handler ran since the last tick, so
// that repeats which piled up while the game was busy (a refusal tone blocks
// for a quarter second) make one action, not one each.
struct KeyState {
    bool held = false;
    bool releasePending = false;
    bool actedThisTick = false;
    int code = 0;  // the code of the pending release, as the window system sent it
};

// Letters are one key in either case; special keys have their own table.
std::array<KeyState, 256> keys;
std::array<KeyState, 256> specialKeys;

bool releasesAreReal = false;

KeyState* specialState(int key) {
    return (key >= 0 && key < static_cast<int>(specialKeys.size())) ? &specialKeys[key] : nullptr;
}

// A press while the key is held (its release cancelled, or a window system
// that repeats presses alone) is a repeat; it acts once per tick at most.
bool pressActs(KeyState& state) {
    const bool repeat = state.held;
    state.held = true;
    state.releasePending = false;
    if (repeat && state.actedThisTick) return false;
    state.actedThisTick = true;
    return true;
}

void applyReleases(const KeyState* except);

// A release that may be a repeat's waits for the next tick; a real one is
// applied at once, after any release still waiting.
void holdRelease(KeyState& state, int code) {
    state.releasePending = true;
    state.code = code;
    if (releasesAreReal) applyReleases(nullptr);
}

// Applies the held-back releases of every key but `except`, in the order of
// the tables; each release reaches its handler once.
void applyReleases(const KeyState* except) {
    for (KeyState& state : keys) {
        if (state.releasePending && &state != except) {
            state.held = false;
            state.releasePending = false;
            inputKeyUp(static_cast<unsigned char>(state.code));
        }
    }
    for (KeyState& state : specialKeys) {
        if (state.releasePending && &state != except) {
            state.held = false;
            state.releasePending = false;
            inputSpecialUp(state.code);
        }
    }
}

// A press of another key ends any doubt about a held-back release: it was
// real, and it takes effect before this press, as it came.
bool pressActsInOrder(KeyState& state) {
    applyReleases(&state);
    return pressActs(state);
}

}  // namespace

void repeatAwareKeyDown(unsigned char key, int, int) {
    if (pressActsInOrder(keys[std::tolower(key)])) inputKeyDown(key);
}

void repeatAwareKeyUp(unsigned char key, int, int) { holdRelease(keys[std::tolower(key)], key); }

void repeatAwareSpecialDown(int key, int, int) {
    KeyState* state = specialState(key);
    if (!state || pressActsInOrder(*state)) inputSpecialDown(key);
}

void repeatAwareSpecialUp(int key, int, int) {
    if (KeyState* state = specialState(key)) {
        holdRelease(*state, key);
    } else {
        inputSpecialUp(key);
    }
}

void settleKeyReleases() {
    applyReleases(nullptr);
    for (KeyState& state : keys) state.actedThisTick = false;
    for (KeyState& state : specialKeys) state.actedThisTick = false;
}

void setReleasesAreReal(bool real) { releasesAreReal = real; }

void resetKeyRepeat() {
    releasesAreReal = false;
    keys = {};
    specialKeys = {};
}

namespace {
[[maybe_unused]] const bool resetWithTheGame = alsoOnReset(resetKeyRepeat);
}  // namespace
