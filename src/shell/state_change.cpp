#include "shell/state_change.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/regular_file.h"

namespace {

constexpr std::uint64_t prime = 0x9E3779B97F4A7C15ULL;

std::uint64_t rotated(std::uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

// One word into a lane: every step is a bijection of the lane, so a single
// changed word always changes the digest.
std::uint64_t mixed(std::uint64_t lane, std::uint64_t word) { return (rotated(lane, 29) ^ word) * prime; }

}  // namespace

// Four independent lanes over 8-byte words keep the multiplier busy: several
// bytes a cycle, where a byte-at-a-time FNV takes a few cycles a byte.
std::string quickDigest(const std::string& bytes) {
    std::uint64_t lanes[4] = {1, 2, 3, 4};
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, data + i + 8 * k, 8);
            lanes[k] = mixed(lanes[k], word);
        }
    }
    for (; i < size; ++i) lanes[0] = mixed(lanes[0], static_cast<unsigned char>(data[i]));
    std::uint64_t hash = size;
    for (std::uint64_t lane : lanes) hash = mixed(hash, lane);
    hash ^= hash >> 31;
    char text[64];
    std::snprintf(text, sizeof text, "%zu:%016" PRIx64, size, hash);
    return text;
}

bool fileHolds(const char* path, const std::string& bytes) {
    RegularPath file = openRegularPath(path);
    if (file.fd < 0) return false;
    bool same = static_cast<std::uint64_t>(file.info.st_size) == bytes.size();
    std::string block;
    for (std::size_t at = 0; same && at < bytes.size(); at += block.size()) {
        block.clear();
        same = readUpTo(file.fd, 65536, block) && !block.empty() && at + block.size() <= bytes.size() &&
               std::memcmp(block.data(), bytes.data() + at, block.size()) == 0;
    }
    close(file.fd);
    return same;
}
