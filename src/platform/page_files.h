// A web page's own ways for files to leave and enter the game: a download
// offered under a name, and the browser's file picker. The desktop has
// neither (its player reaches the play folder through the file manager).
#pragma once
#include <string>

// Whether this platform has them: true only in a page.
bool pageFilesOffered();

// Offers `bytes` as the download `name`. False when the page can't.
bool offerDownload(const std::string& name, const std::string& bytes);

// Opens the file picker. Once the player picks a file, its bytes are copied
// to `into` (replacing what is there) and `picked(into, name)` runs with the
// picked file's own name; when its bytes can't be read, nothing is at `into`
// then. Nothing runs when the player cancels.
void pickFile(const std::string& into, void (*picked)(const char* path, const char* name));
