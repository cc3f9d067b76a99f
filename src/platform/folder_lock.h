// One game per play folder: an advisory lock on a small file in the folder,
// held for the whole session. The system lets it go when the process ends,
// however it ends, so a crashed game never blocks the next one.
#pragma once
#include <string>

extern const char* const folderLockName;

enum class FolderLock {
    held,            // this game holds it until it ends
    takenByAnother,  // another game holds it now
    unavailable,     // no lock can be taken here; `why` says why
};

// Takes the lock of the working directory, without waiting. Opening the lock
// file of a folder where another game runs changes nothing in it.
FolderLock lockPlayFolder(std::string& why);
