// Scratch files that live only while they are open: a replay's starting save
// is copied into one and loaded from there, and a save is written into one
// to be hashed, with no name left on any disk.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

// A descriptor open for reading and writing, -1 with errno when none can be
// made. Closing it frees the file.
int openMemoryFile(const char* name);

// What `write` writes into a stream, as bytes; false when the stream can't be
// made or `write` or the stream fails.
bool writtenBytes(const std::function<void(std::FILE*)>& write, std::string& bytes);
