// Loads arbitrary bytes as a saved game; afterwards every counter must equal
// its collection's size, and saving and loading again must give the same
// bytes. Everything happens in memory: no file is written or synced.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "city_counters.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

// Loads `bytes` as a save through a memory file.
void loadBytes(const void* bytes, size_t size) {
    const int fd = memfd_create("vilarota-fuzz", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    if (size > 0 && write(fd, bytes, size) != static_cast<ssize_t>(size)) std::abort();
    lseek(fd, 0, SEEK_SET);
    loadGameFromOpenFile(fd, "fuzz input");
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    resetGame();
    loadBytes(data, size);
    if (!countersMatch()) std::abort();
    const std::string first = saveGameBytes();
    resetGame();
    loadBytes(first.data(), first.size());
    if (saveGameBytes() != first) std::abort();
    return 0;
}
