// Feeds arbitrary bytes to the BMP decoder; a decoded image must hold exactly
// the pixels its size says.
#include <cstdint>
#include <cstdlib>

#include "platform/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = decodeDibMemory(data, size);
    if (image) {
        size_t expected = static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 3;
        if (image->width <= 0 || image->height <= 0 || image->pixels.size() != expected) std::abort();
    }
    return 0;
}
