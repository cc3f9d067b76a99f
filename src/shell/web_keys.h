// The page's keys as the game's codes: a DOM KeyboardEvent's `key` (with the
// key's side and Control) turned into a character or a special key of
// shell/key_codes.h, and which keys the page keeps from the browser.
#pragma once

enum class WebKeyKind { none, character, special };
struct WebKey {
    WebKeyKind kind = WebKeyKind::none;
    int code = 0;
};

// `domKey` is KeyboardEvent.key in UTF-8: a character of Latin-1 comes as
// itself (with Control, a letter is its control character, as X gives it),
// named keys as the game's specials; anything else is none.
WebKey webGameKey(const char* domKey, bool rightSide, bool control);

// True when the game takes the key from the browser (no scrolling, no
// reload, no full screen of its own); the browser keeps its shortcuts,
// Control, Alt or Meta with another key, and the keys the game doesn't know.
bool webKeyTakenFromPage(const WebKey& key, bool control, bool alt, bool meta);
