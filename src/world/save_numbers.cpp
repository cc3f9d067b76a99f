#include "world/save_numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unistd.h>

#include "world/number_scan.h"

namespace {

// The C locale's white space, which is all a save holds between numbers.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A long long holds every value strtoll clamps to, so a range check refuses an
// overflow as well.
static_assert(sizeof(long long) > 4, "an overflowing integer must fall outside the int range");

}  // namespace

SaveNumbers::SaveNumbers(int file, std::size_t blockSize)
    : fd(file), block(blockSize), buffer(new char[blockSize + maxNumberWord + 1]) {}

bool SaveNumbers::readFloat(float& out) {
    return read([&](const char* w, std::size_t n, bool& ok) {
        Scanned<float> s = scanFloat(w, n);
        ok = s.used != 0 && std::isfinite(s.value);
        if (ok) out = s.value;
        return s.used;
    });
}

bool SaveNumbers::readDouble(double& out) {
    return read([&](const char* w, std::size_t n, bool& ok) {
        Scanned<double> s = scanDouble(w, n);
        ok = s.used != 0 && std::isfinite(s.value);
        if (ok) out = s.value;
        return s.used;
    });
}

bool SaveNumbers::readInt(int& out) {
    return read([&](const char* w, std::size_t n, bool& ok) {
        Scanned<long long> s = scanLong(w, n);
        ok = s.used != 0 && s.value >= INT32_MIN && s.value <= INT32_MAX;
        if (ok) out = static_cast<int>(s.value);
        return s.used;
    });
}

bool SaveNumbers::numberFollows() {
    if (stuck || !nextWord()) return false;
    return scanDouble(buffer.get() + wordAt, wordLength).used != 0;
}

template <typename Scan>
bool SaveNumbers::read(Scan scan) {
    if (stuck || !nextWord()) {
        failed = true;
        return false;
    }
    bool ok = false;
    std::size_t used = scan(buffer.get() + wordAt, wordLength, ok);
    if (used == 0) {
        stuck = true;  // not a number: nothing more can be read
        failed = true;
    } else {
        wordAt += used;
        wordLength -= used;
        if (!ok) refused = true;
    }
    return ok;
}

// Finds the next word, whole, in the buffer. False at the end of the file and
// on an overlong word.
bool SaveNumbers::nextWord() {
    if (wordLength != 0) return true;
    if (!skipBlanks()) return false;
    std::size_t start = pos;
    for (;;) {
        while (pos < filled && !isBlank(buffer[pos]) && pos - start <= maxNumberWord) ++pos;
        if (pos - start > maxNumberWord) {
            stuck = true;
            return false;
        }
        if (pos < filled || !refill(start)) break;  // a blank or the file's end ends the word
    }
    wordAt = start;
    wordLength = pos - start;
    return true;
}

bool SaveNumbers::skipBlanks() {
    for (;;) {
        while (pos < filled && isBlank(buffer[pos])) ++pos;
        if (pos < filled) return true;
        std::size_t nothingKept = filled;
        if (!refill(nothingKept)) return false;
    }
}

// Moves what is left from `start` on (at most a word) to the front, with
// `pos` and `start` following it, and reads the next block after it. False
// once the file has ended; a read error ends it too.
bool SaveNumbers::refill(std::size_t& start) {
    if (ended) return false;
    std::size_t kept = filled - start;
    std::memmove(buffer.get(), buffer.get() + start, kept);
    pos -= start;
    start = 0;
    filled = kept;
    ssize_t n;
    do {
        n = ::read(fd, buffer.get() + kept, block);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        ended = true;
        return false;
    }
    filled += static_cast<std::size_t>(n);
    return true;
}
