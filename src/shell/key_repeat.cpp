#include "shell/key_repeat.h"

#include <array>
#include <cctype>

#include "shell/keyboard.h"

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

void holdRelease(KeyState& state, int code) {
    state.releasePending = true;
    state.code = code;
}

template <typename Release>
void settle(std::array<KeyState, 256>& table, Release release) {
    for (KeyState& state : table) {
        if (state.releasePending) {
            state.held = false;
            state.releasePending = false;
            release(state.code);
        }
        state.actedThisTick = false;
    }
}

}  // namespace

void repeatAwareKeyDown(unsigned char key, int x, int y) {
    if (pressActs(keys[std::tolower(key)])) keyDown(key, x, y);
}

void repeatAwareKeyUp(unsigned char key, int, int) { holdRelease(keys[std::tolower(key)], key); }

void repeatAwareSpecialDown(int key, int x, int y) {
    KeyState* state = specialState(key);
    if (!state || pressActs(*state)) specialDown(key, x, y);
}

void repeatAwareSpecialUp(int key, int x, int y) {
    if (KeyState* state = specialState(key)) {
        holdRelease(*state, key);
    } else {
        specialUp(key, x, y);
    }
}

void settleKeyReleases() {
    settle(keys, [](int code) { keyUp(static_cast<unsigned char>(code), 0, 0); });
    settle(specialKeys, [](int code) { specialUp(code, 0, 0); });
}

void resetKeyRepeat() {
    keys = {};
    specialKeys = {};
}
