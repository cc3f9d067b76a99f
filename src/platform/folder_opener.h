// Shows a folder in the system's file manager without waiting for it:
// xdg-open on Linux (found on PATH, given the folder as its one argument, no
// shell in between), ShellExecuteW "open" on Windows.
#pragma once
#include <string>

// False, with one line in `why`, when the opener could not be started.
bool openInFileManager(const std::string& folder, std::string& why);
