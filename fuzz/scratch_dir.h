// A scratch folder of the fuzzer's own for the files it writes: made inside
// $VILAROTA_FUZZ_TMP when set (scripts/fuzz.sh sets it and removes it even
// after a crash), otherwise on tmpfs when there is one, and removed with
// everything in it when the fuzzer exits.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz_scratch {
// Kept in a plain array: the exit handler may run after the destructors of
// static strings.
inline char dir[4096];

inline void removeDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
}  // namespace fuzz_scratch

inline std::string fuzzScratchPath(const std::string& name) {
    if (!fuzz_scratch::dir[0]) {
        const char* base = std::getenv("VILAROTA_FUZZ_TMP");
        if (!base || !*base) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::snprintf(fuzz_scratch::dir, sizeof fuzz_scratch::dir, "%s/vilarota-fuzz-XXXXXX", base);
        if (!mkdtemp(fuzz_scratch::dir)) {
            std::perror("fuzz scratch folder");
            std::abort();
        }
        std::atexit(fuzz_scratch::removeDir);
    }
    return std::string(fuzz_scratch::dir) + "/" + name;
}
