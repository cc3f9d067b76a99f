// Asset paths are written the way the game names them ("ArquivosJogo\mus.wav");
// this turns the backslash separators into the platform's own.
#pragma once
#include <string>

std::string platformPath(const char* gamePath);
