// Read-only mappings of regular files: a big model's text is read where it
// lies in the page cache instead of being copied, and the pages already read
// can be given back as the reading goes on. On Windows the file is read whole
// into memory instead (mapped_file_win.cpp).
#pragma once
#include <cstddef>

// The file's bytes. They are not followed by a NUL: readers stop at `size`.
// If another program cuts the file short while it is mapped, the pages it
// lost read as zeros instead of stopping the game with SIGBUS, and
// `mappedFileWasCut` says so afterwards: the reader then drops what it read.
struct MappedFile {
    const char* data = "";
    size_t size = 0;
    void* mapping = nullptr;  // none for an empty file
    int guard = -1;           // its place among the guarded mappings
    int descriptor = -1;      // kept open to tell whether the file has shrunk

    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();
};

// Maps at most the first `limit` bytes of a regular file; false when it can't
// be opened, is not a regular file or can't be mapped.
bool mapRegularFile(const char* fileName, size_t limit, MappedFile* file);

// Whether the file is now shorter than its mapping, or a page of it was
// already gone when it was read.
bool mappedFileWasCut(const MappedFile& file);

// Drops the pages between the page holding `begin` and the one holding `end`
// (that one kept) from the process; read again, they come back from the file.
// Only advice: the bytes stay readable either way.
void releaseMappedPages(const MappedFile& file, size_t begin, size_t end);
