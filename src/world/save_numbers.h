// The numbers of a saved game, read from an open file in blocks. Reads them
// the way the game always has: white space is skipped, the longest number at
// the front of the next word is taken and the rest of the word is left for
// the next read; a word that does not start with a number stops the stream
// for good, and so does a word longer than any number the game writes (the
// rest of it is never read). Values that are not finite, or integers out of
// range, are consumed but refused: the target keeps its value and reading
// goes on.
#pragma once
#include <cstddef>
#include <memory>

class SaveNumbers {
public:
    static constexpr std::size_t defaultBlock = std::size_t(1) << 20;

    // Reads `fd` (not closed here) a block at a time; a word cut by a block's
    // edge is carried into the next block.
    explicit SaveNumbers(int fd, std::size_t block = defaultBlock);

    bool stopped() const { return failed; }  // the numbers ended, or text stopped them
    bool refusedAny() const { return refused; }
    void refuse() { refused = true; }

    bool readFloat(float& out);
    bool readDouble(double& out);
    bool readInt(int& out);
    // Whether a number follows, without taking it.
    bool numberFollows();

private:
    template <typename Scan>
    bool read(Scan scan);
    bool nextWord();
    bool skipBlanks();
    bool refill(std::size_t& start);

    int fd;
    std::size_t block;
    std::unique_ptr<char[]> buffer;  // a block, after at most a word carried over
    std::size_t filled = 0;
    std::size_t pos = 0;             // next character not yet in a word
    std::size_t wordAt = 0;          // the unread rest of the current word
    std::size_t wordLength = 0;
    bool ended = false;
    bool stuck = false;
    bool failed = false;
    bool refused = false;
};
