// Telling quickly whether the game's state changed, in a city of millions of
// records: a digest of the state's save bytes many times quicker than the
// demos' (whose values must stay as they are), and a comparison with a file
// that reads nothing when the sizes differ and stops at the first difference.
#pragma once
#include <string>

// The size and a 64-bit hash of `bytes`, as text: equal bytes give equal
// digests; different bytes almost never do.
std::string quickDigest(const std::string& bytes);

// True when `path` is a regular file (a link is followed) holding exactly
// `bytes`; anything else is never opened in a way that could block.
bool fileHolds(const char* path, const std::string& bytes);
