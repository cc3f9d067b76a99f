// The GLUT bitmap fonts hold the 256 characters of Latin-1: text the game
// shows (a folder's name such as C:\Users\João, in UTF-8) is turned into
// those bytes before it is drawn or measured; a character beyond Latin-1, or
// a byte that is not UTF-8, becomes '?'.
#pragma once
#include <string>

std::string latin1Glyphs(const std::string& utf8);
