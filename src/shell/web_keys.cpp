/*
 * Turns a browser's key name into the code the game uses, and tells which keys count as the game's
 * own. webGameKey looks the name up in three fixed tables, then tries it as a single Latin-1
 * character; webKeyTakenFromPage judges the resulting WebKey by the modifiers held. Nothing is
 * remembered between calls.
 */
#include "shell/web_keys.h"

#include <cstring>

#include "shell/key_codes.h"

namespace {

struct NamedKey {
    const char* name;  // KeyboardEvent.key
    int code;
};

// Keys the game hears as characters.
constexpr NamedKey characterKeys[] = {
    {"Enter", keyEnter}, {"Tab", keyTab}, {"Escape", keyEscape}, {"Esc", keyEscape}, {"Backspace", 8}};

// Keys the game hears as special keys ("Left" and the like: older browsers).
constexpr NamedKey specialKeys[] = {
    {"F1", keyF1},         {"F2", keyF2},           {"F3", keyF3},           {"F4", keyF4},
    {"F5", keyF5},         {"F6", keyF6},           {"F7", keyF7},           {"F8", keyF8},
    {"F9", keyF9},         {"F10", keyF10},         {"F11", keyF11},         {"F12", keyF12},
    {"ArrowLeft", arrowLeft}, {"ArrowUp", arrowUp}, {"ArrowRight", arrowRight}, {"ArrowDown", arrowDown},
    {"Left", arrowLeft},   {"Up", arrowUp},         {"Right", arrowRight},   {"Down", arrowDown},
    {"PageUp", keyPageUp}, {"PageDown", keyPageDown}, {"Home", keyHome},     {"End", keyEnd},
    {"Insert", keyInsert}, {"NumLock", keyNumLock}, {"Clear", keyBegin},     {"Delete", keyDelete}};

// Modifiers: the left or the right one by the key's side.
struct ModifierKey {
    const char* name;
    int left, right;
};
constexpr ModifierKey modifierKeys[] = {{"Shift", keyShiftLeft, keyShiftRight},
                                        {"Control", keyCtrlLeft, keyCtrlRight},
                                        {"Alt", keyAltLeft, keyAltRight},
                                        {"Meta", keySuperLeft, keySuperRight},
                                        {"OS", keySuperLeft, keySuperRight}};

// One character of Latin-1 in UTF-8 (one byte below 0x80, or two bytes
// from C2 80 to C3 BF), else -1.
int latin1Character(const unsigned char* s) {
    if (s[0] != 0 && s[0] < 0x80 && s[1] == 0) return s[0];
    // Each test guards the next read: a name ending after its first byte fails the s[1] test, so
    // s[2] is not touched. C3 A7 gives 3 << 6 | 0x27 = 0xE7.
    if ((s[0] == 0xC2 || s[0] == 0xC3) && (s[1] & 0xC0) == 0x80 && s[2] == 0) return (s[0] & 0x1F) << 6 | (s[1] & 0x3F);
    return -1;
}

}  // namespace

WebKey webGameKey(const char* domKey, bool rightSide, bool control) {
    for (const NamedKey& k : characterKeys) {
        if (std::strcmp(domKey, k.name) == 0) return {WebKeyKind::character, k.code};
    }
    for (const NamedKey& k : specialKeys) {
        if (std::strcmp(domKey, k.name) == 0) return {WebKeyKind::special, k.code};
    }
    for (const ModifierKey& k : modifierKeys) {
        if (std::strcmp(domKey, k.name) == 0) return {WebKeyKind::special, rightSide ? k.right : k.left};
    }
    int c = latin1Character(reinterpret_cast<const unsigned char*>(domKey));
    // Longer names found in no table end here, as do characters above U+00FF.
    if (c < 0) return {};
    // Ctrl with a letter becomes its ASCII control code, the same for both cases: 'c' (0x63) and
    // 'C' (0x43) give 3.
    if (control && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c &= 0x1F;
    return {WebKeyKind::character, c};
}

bool webKeyTakenFromPage(const WebKey& key, bool control, bool alt, bool meta) {
    if (key.kind == WebKeyKind::none) return false;
    // The range test needs the modifier codes to stay contiguous, with no other special key's code
    // between them.
    const bool modifier = key.kind == WebKeyKind::special && key.code >= keyShiftLeft && key.code <= keySuperRight;
    // A modifier's own press usually arrives with its flag set, so it must pass before the flags
    // are tested.
    return modifier || !(control || alt || meta);
}
