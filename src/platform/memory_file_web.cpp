#include "platform/memory_file.h"

#include <stdlib.h>

#include <string>

// Every file of the page is in memory already: a new file in /tmp. Its name
// stays until the page goes, as the in-memory file system reads nothing back
// from a file whose name was removed while it was open.
int openMemoryFile(const char* name) {
    std::string path = std::string("/tmp/") + name + "-XXXXXX";
    return mkstemp(path.data());
}
