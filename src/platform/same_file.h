// Whether two names reach one file, so a file the game reads is never the
// one it is about to write.
#pragma once
#include <string>

// The same name, or two names of one file (a link, another spelling of the
// path); false when either can't be looked at.
bool sameFile(const std::string& a, const std::string& b);
