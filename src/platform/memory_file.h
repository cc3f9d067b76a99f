// Scratch files that live only while they are open: a replay's starting save
// is copied into one and loaded from there, with no name left on any disk.
#pragma once

// A descriptor open for reading and writing, -1 with errno when none can be
// made. Closing it frees the file.
int openMemoryFile(const char* name);
