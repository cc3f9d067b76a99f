// Breaking text into lines that fit a width, without GL: at spaces, and
// inside a word only when the word alone is wider than the line. Spaces
// in a row are kept within a line.
#pragma once
#include <string>
#include <vector>

// `text`'s lines no wider than `width` pixels, as `textWidth` measures them
// (at least one character a line, so any width ends).
std::vector<std::string> wrapText(const std::string& text, int width, int (*textWidth)(const std::string&));
