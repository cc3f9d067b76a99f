#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/temp_dir.h"
#include "world/save_numbers.h"

namespace {

// The reader the game had before it read in blocks: a character at a time
// through stdio into a string, strtof, strtod and strtol on the word. The
// block reader must answer every call exactly as this one does.
class WordReader {
public:
    explicit WordReader(std::FILE* f) : file(f) {}
    bool stopped() const { return failed; }
    bool refusedAny() const { return refused; }

    bool readFloat(float& out) {
        return read([&](const char* s, char** end) {
            float v = std::strtof(s, end);
            if (*end != s && std::isfinite(v)) { out = v; return true; }
            return false;
        });
    }
    bool readDouble(double& out) {
        return read([&](const char* s, char** end) {
            double v = std::strtod(s, end);
            if (*end != s && std::isfinite(v)) { out = v; return true; }
            return false;
        });
    }
    bool readInt(int& out) {
        return read([&](const char* s, char** end) {
            errno = 0;
            long v = std::strtol(s, end, 10);
            if (*end != s && errno == 0 && v >= INT32_MIN && v <= INT32_MAX) {
                out = static_cast<int>(v);
                return true;
            }
            return false;
        });
    }
    bool numberFollows() {
        if (stuck || !nextWord()) return false;
        char* end = nullptr;
        std::strtod(word.c_str(), &end);
        return end != word.c_str();
    }

private:
    static bool isBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    template <typename Parse>
    bool read(Parse parse) {
        if (stuck || !nextWord()) {
            failed = true;
            return false;
        }
        char* end = nullptr;
        bool ok = parse(word.c_str(), &end);
        std::size_t used = static_cast<std::size_t>(end - word.c_str());
        if (used == 0) {
            stuck = true;
            failed = true;
        } else {
            word.erase(0, used);
            if (!ok) refused = true;
        }
        return ok;
    }
    bool nextWord() {
        if (!word.empty()) return true;
        int c;
        do {
            c = std::getc(file);
        } while (isBlank(c));
        while (c != EOF && !isBlank(c)) {
            if (word.size() == 512) {
                stuck = true;
                word.clear();
                return false;
            }
            word.push_back(static_cast<char>(c));
            c = std::getc(file);
        }
        return !word.empty();
    }

    std::FILE* file;
    std::string word;
    bool stuck = false, failed = false, refused = false;
};

template <typename T>
bool sameBits(T a, T b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Makes the same calls on both readers until both have stopped, and compares
// every answer and every value. `calls` names them in turn, over and over:
// f float, d double, i int, ? whether a number follows.
void expectSameReading(const std::string& path, std::size_t block, const std::string& calls) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_TRUE(f && fd >= 0);
    WordReader old(f);
    SaveNumbers now(fd, block);
    float f1 = 0, f2 = 0;
    double d1 = 0, d2 = 0;
    int i1 = 0, i2 = 0;
    for (std::size_t call = 0; call < 2000000 && !(old.stopped() && now.stopped()); ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        switch (calls[call % calls.size()]) {
        case 'd': ASSERT_EQ(old.readDouble(d1), now.readDouble(d2)); ASSERT_TRUE(sameBits(d1, d2)); break;
        case 'i': ASSERT_EQ(old.readInt(i1), now.readInt(i2)); ASSERT_EQ(i1, i2); break;
        case '?': ASSERT_EQ(old.numberFollows(), now.numberFollows()); break;
        default: ASSERT_EQ(old.readFloat(f1), now.readFloat(f2)); ASSERT_TRUE(sameBits(f1, f2)); break;
        }
        ASSERT_EQ(old.stopped(), now.stopped());
        ASSERT_EQ(old.refusedAny(), now.refusedAny());
    }
    std::fclose(f);
    close(fd);
}

std::string randomCalls(unsigned seed) {
    std::mt19937 random(seed);
    std::string calls(64, 'f');
    for (char& c : calls) c = "ffffdi??"[random() % 8];
    return calls;
}

const std::size_t blocks[] = {1, 2, 3, 7, 64, SaveNumbers::defaultBlock};

// A small save as the game writes it, with a little of everything a damaged
// one may hold tacked on.
const std::string smallSave =
    "10.500000\n0.000000\n-3.000000\n-270.250000\n1234567.500000\n31.250000\n1\n1\n0\n1\n1\n"
    "0.250000\n0.400000\n0.000000\n0.000000\n0.280000\n0.000000\n17\n8\n2015\n"
    "10.500000\n0.000000\n-3.000000\n4.000000\n1\n1000.000000\n12.500000\n1000.000000\n"
    "20.000000\n0.000000\n4.000000\n2.000000\n0\n30.000000\n1000.000000\n7.000000\n"
    "10.000000\n-0.900000\n20.000000\n90.000000\n3.000000\n0.000000\n7.000000\n";

// The calls the loader makes on it: header, one building of each of two
// kinds, a road tile and a tree; then more floats and a look for a number.
const std::string smallSaveCalls = "ffffddiiiiiffffffiii" "ffffifff" "ffffifff" "ffff" "fff" "ffff?";

TEST(SaveNumbers, EveryCutOfASaveReadsAsBefore) {
    TempDir dir;
    std::string path = dir.file("cut.pxo");
    for (std::size_t cut = 0; cut <= smallSave.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        writeFile(path, smallSave.substr(0, cut));
        for (std::size_t block : {std::size_t(2), SaveNumbers::defaultBlock}) {
            expectSameReading(path, block, smallSaveCalls);
            expectSameReading(path, block, randomCalls(static_cast<unsigned>(cut)));
        }
        if (::testing::Test::HasFailure()) return;
    }
}

std::string overlong(std::size_t length) { return std::string(length - 1, '1') + "5"; }

TEST(SaveNumbers, DamagedAndOddFilesReadAsBefore) {
    const std::string cases[] = {
        "",
        "   \n\t\v\f\r  ",
        // CRLF line breaks, and every other blank before a line break: a
        // blank not taken as one would be a word of its own that stops the
        // reading (the C library's scanners skip only blanks before a number).
        "1\r\n2\r\n3\t\n4\v\n5\f\n6 \n7\r\n",
        "1 2 3",
        "12abc 4",
        "1e 2 3",
        "1e5x 2",
        "0x1p3 0x 5",
        "inf 2 nan 3 -inf 4 nan(1)x 5",
        "1.2.3.4 5",
        "99999999999 2147483648 -2147483649 7 3.5e38 1e-50 8",
        "- 1",
        ". 1",
        "+5 -0 -0.0 .5 5.",
        std::string("12\0" "5 6", 6),
        std::string("\0 1", 3),
        "\x80\xff 1",
        overlong(511) + " " + overlong(512) + " 3 " + overlong(513) + " 4",
        "7 " + overlong(512) + "x 9",
        "1 " + std::string(2000, '\n') + overlong(512),
        "1 2 " + overlong(700),
        std::string(3000, '9') + " 1",
    };
    TempDir dir;
    std::string path = dir.file("odd.pxo");
    for (const std::string& text : cases) {
        SCOPED_TRACE("file \"" + text.substr(0, 60) + "\"");
        writeFile(path, text);
        for (std::size_t block : blocks)
            for (unsigned seed = 0; seed < 8; ++seed) expectSameReading(path, block, randomCalls(seed));
    }
}

// Random files of number-like characters and blanks, read in blocks of every
// small size so that words are cut by blocks' edges everywhere.
TEST(SaveNumbers, RandomFilesReadAsBefore) {
    TempDir dir;
    std::string path = dir.file("random.pxo");
    std::mt19937 random(99);
    const char alphabet[] = "0123456789012345678901234567890123456789...--+eExpinfa\n\n\n  \t";
    for (int file = 0; file < 300; ++file) {
        std::string text(random() % 400, ' ');
        for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
        writeFile(path, text);
        for (std::size_t block : blocks) expectSameReading(path, block, randomCalls(static_cast<unsigned>(file)));
        if (::testing::Test::HasFailure()) return;
    }
}

// A file of several blocks: the words at the blocks' edges are carried over
// whole, however the edges fall.
TEST(SaveNumbers, WordsAcrossBlockEdgesOfALargeFile) {
    TempDir dir;
    std::string path = dir.file("large.pxo");
    std::string text;
    char line[32];
    for (int i = 0; text.size() < 3 * SaveNumbers::defaultBlock; ++i) {
        std::snprintf(line, sizeof line, "%f\n", (i % 79000) * 0.37 - 12345.5);
        text += line;
    }
    writeFile(path, text);
    for (std::size_t block : {SaveNumbers::defaultBlock, SaveNumbers::defaultBlock - 3, std::size_t(4096)})
        expectSameReading(path, block, "ffff?fffd");
}

}  // namespace
