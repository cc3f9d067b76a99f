// Where the play folder's files last. On the desktop the disk keeps each
// file as it is written. In a web page the folder is in the page's memory:
// filled from the browser's storage (IndexedDB) before the game reads a
// file, and copied back after every file the game keeps (play_storage_web.cpp).
#pragma once

// A file the game keeps (a save, an autosave, a history) is now in place:
// the page starts copying the play folder to the browser's storage.
void keepWrittenFiles();

// The page may be closed from now on (hidden, or left): `keepPlay` runs
// then, and what it writes is copied to the browser's storage at once; the
// game goes on if the page comes back. nullptr stops it. Never called on the
// desktop, whose window's close ends the game in its own way.
void onPageMayClose(void (*keepPlay)());
