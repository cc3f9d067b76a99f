// The command list printed on the console at start-up.
#pragma once
#include <string>

extern const char* const helpText;
void printHelp();
