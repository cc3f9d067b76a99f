// The page's keys: KeyboardEvent.key names as the game hears them, the same
// codes the desktop's GLUT back end gives for the same keys (demos store
// them), and which keys the page keeps from the browser.
#include <gtest/gtest.h>

#include <string>

#include "shell/key_codes.h"
#include "shell/web_keys.h"

namespace {

struct KeyCase {
    const char* domKey;
    bool rightSide;
    bool control;
    WebKeyKind kind;
    int code;
};

class WebKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WebKeys, BecomeTheGamesCodes) {
    const KeyCase& c = GetParam();
    const WebKey key = webGameKey(c.domKey, c.rightSide, c.control);
    EXPECT_EQ(key.kind, c.kind) << c.domKey;
    if (c.kind != WebKeyKind::none) {
        EXPECT_EQ(key.code, c.code) << c.domKey;
    }
}

constexpr WebKeyKind ch = WebKeyKind::character, sp = WebKeyKind::special, none = WebKeyKind::none;

INSTANTIATE_TEST_SUITE_P(
    Table, WebKeys,
    ::testing::Values(
        // characters as typed, shifted or not; Latin-1 beyond ASCII as one byte
        KeyCase{"q", false, false, ch, 'q'}, KeyCase{"Q", false, false, ch, 'Q'}, KeyCase{" ", false, false, ch, ' '},
        KeyCase{"1", false, false, ch, '1'}, KeyCase{"\xC3\xA7", false, false, ch, 0xE7},
        KeyCase{"\xC2\xB4", false, false, ch, 0xB4},
        // with Control a letter is its control character, as X gives it; other keys stay
        KeyCase{"a", false, true, ch, 1}, KeyCase{"Z", false, true, ch, 26}, KeyCase{"1", false, true, ch, '1'},
        // named keys the game hears as characters
        KeyCase{"Enter", false, false, ch, keyEnter}, KeyCase{"Escape", false, false, ch, keyEscape},
        KeyCase{"Tab", false, false, ch, keyTab}, KeyCase{"Backspace", false, false, ch, 8},
        // special keys, with GLUT's numbers
        KeyCase{"F1", false, false, sp, keyF1}, KeyCase{"F11", false, false, sp, keyF11},
        KeyCase{"F12", false, false, sp, keyF12}, KeyCase{"ArrowLeft", false, false, sp, arrowLeft},
        KeyCase{"ArrowDown", false, false, sp, arrowDown}, KeyCase{"Up", false, false, sp, arrowUp},
        KeyCase{"PageDown", false, false, sp, keyPageDown}, KeyCase{"Delete", false, false, sp, keyDelete},
        KeyCase{"Clear", false, false, sp, keyBegin},
        // modifiers by their side
        KeyCase{"Shift", false, false, sp, keyShiftLeft}, KeyCase{"Shift", true, false, sp, keyShiftRight},
        KeyCase{"Control", true, true, sp, keyCtrlRight}, KeyCase{"Alt", false, false, sp, keyAltLeft},
        KeyCase{"Meta", true, false, sp, keySuperRight},
        // what is no key of the game: a character beyond Latin-1, dead keys,
        // unnamed keys, a word that is no key, nothing
        KeyCase{"\xE2\x82\xAC", false, false, none, 0}, KeyCase{"Dead", false, false, none, 0},
        KeyCase{"Unidentified", false, false, none, 0}, KeyCase{"ab", false, false, none, 0},
        KeyCase{"\xC3", false, false, none, 0}, KeyCase{"", false, false, none, 0}));

TEST(WebKeysTaken, TheBrowserKeepsItsShortcutsAndTheKeysTheGameDoesNotKnow) {
    const WebKey r = webGameKey("r", false, false);
    const WebKey f5 = webGameKey("F5", false, false);
    const WebKey control = webGameKey("Control", false, true);
    const WebKey unknown = webGameKey("Dead", false, false);
    EXPECT_TRUE(webKeyTakenFromPage(r, false, false, false));
    EXPECT_TRUE(webKeyTakenFromPage(f5, false, false, false));   // no reload in the middle of a city
    EXPECT_FALSE(webKeyTakenFromPage(webGameKey("r", false, true), true, false, false));  // Control+R reloads
    EXPECT_FALSE(webKeyTakenFromPage(f5, false, true, false));   // Alt with a key: the browser's
    EXPECT_FALSE(webKeyTakenFromPage(r, false, false, true));    // Meta with a key: the browser's
    EXPECT_TRUE(webKeyTakenFromPage(control, true, false, false));  // the modifier alone is the game's
    EXPECT_FALSE(webKeyTakenFromPage(unknown, false, false, false));
}

}  // namespace
