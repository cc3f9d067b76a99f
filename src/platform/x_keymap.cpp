/*
 * Translates a GLUT key to an X key symbol, then to this keyboard's key code, and looks that code
 * up in the server's map of pressed keys. Until openKeymap has succeeded, every key reads as up.
 */
#include "platform/x_keymap.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cctype>

namespace {

Display* keymapDisplay = nullptr;

KeySym specialKeySym(int key) {
    switch (key) {
        case GLUT_KEY_LEFT: return XK_Left;
        case GLUT_KEY_UP: return XK_Up;
        case GLUT_KEY_RIGHT: return XK_Right;
        case GLUT_KEY_DOWN: return XK_Down;
        default: return NoSymbol;
    }
}

// Printable Latin-1 characters are their own key symbols; a letter is the
// same key in either case.
KeySym characterKeySym(int key) {
    return (key >= 0x20 && key <= 0x7e) ? static_cast<KeySym>(std::tolower(key)) : NoSymbol;
}

}  // namespace

bool openKeymap(const char* displayName) {
    // An open connection is kept, so a later call's displayName is ignored.
    if (!keymapDisplay) keymapDisplay = XOpenDisplay(displayName);
    return keymapDisplay != nullptr;
}

bool glutKeyHeldDown(int key, bool special) {
    if (!keymapDisplay) return false;
    const KeySym sym = special ? specialKeySym(key) : characterKeySym(key);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(keymapDisplay, sym);
    if (code == 0) return false;
    char keys[32];
    XQueryKeymap(keymapDisplay, keys);
    // One bit per key code, lowest first: code 38 is byte 4, bit 6.
    return (keys[code >> 3] >> (code & 7)) & 1;
}
