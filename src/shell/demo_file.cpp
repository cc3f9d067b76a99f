#include "shell/demo_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "world/messages.h"

namespace {

// Version 2 writes a calendar reading only when the clock's value changes
// ("cv": tick, seconds, and the count of readings before it); version 1
// wrote every reading ("cl") and is still read.
const char* const kMagic = "vilarota-demo 2";
const char* const kMagicVersion1 = "vilarota-demo 1";
constexpr std::size_t kMaxLine = 128;

std::FILE* out = nullptr;
bool writeFailed = false;
std::string outPath;   // the demo's name
std::string outTemp;   // the file written until the end, renamed over outPath then ("" for a pipe)

struct KindName {
    DemoEvent::Kind kind;
    const char* name;
    int fields;  // numbers after the tick
};
const KindName kKinds[] = {
    {DemoEvent::keyDown, "kd", 1},    {DemoEvent::keyUp, "ku", 1},     {DemoEvent::specialDown, "sd", 1},
    {DemoEvent::specialUp, "su", 1},  {DemoEvent::mouseDrag, "md", 2}, {DemoEvent::reshape, "rs", 2},
    {DemoEvent::frame, "fr", 0},      {DemoEvent::calendar, "cl", 1},  {DemoEvent::scenery, "sc", 1},
    {DemoEvent::end, "end", 0},       {DemoEvent::calendarFrom, "cv", 2}};

const KindName* kindOf(DemoEvent::Kind kind) {
    for (const KindName& k : kKinds) {
        if (k.kind == kind) return &k;
    }
    return nullptr;
}

const KindName* kindNamed(const std::string& name) {
    for (const KindName& k : kKinds) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

// The first failed write is said once, on the console and on the message
// line; the game goes on without the rest of the recording.
void writeLine(const std::string& text) {
    if (!out || writeFailed) return;
    if (std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0) return;
    writeFailed = true;
    const std::string why = std::strerror(errno ? errno : EIO);
    std::fprintf(stderr, "\nVilarota: the recording of %s stopped: %s; the game goes on\n", outPath.c_str(), why.c_str());
    showMessage("A gravacao de " + outPath + " parou: " + why);
}

// A regular file is written beside its place and renamed over it at the end,
// so an old demo there stays whole until the new one is; a pipe (FIFO) is
// written straight, and only when a program reads from it already.
std::FILE* openDemoOutput(const char* path, std::string& why) {
    struct stat info;
    const bool pipe = stat(path, &info) == 0 && S_ISFIFO(info.st_mode);
    outPath = path;
    outTemp = pipe ? "" : outPath + ".tmp";
    if (!pipe) unlink(outTemp.c_str());
    const int fd = pipe ? open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC)
                        : open(outTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = pipe && errno == ENXIO ? "no program reads from that pipe" : std::strerror(errno);
        return nullptr;
    }
    if (pipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        why = std::strerror(errno);
        close(fd);
    }
    return file;
}

bool fail(DemoReader& reader, const std::string& why) {
    if (reader.error.empty()) reader.error = reader.path + ", line " + std::to_string(reader.line) + ": " + why;
    return false;
}

// One line without its break; false at the end of the file or when the line
// is longer than any line a demo holds.
bool readLine(DemoReader& reader, std::string& text, bool& tooLong) {
    text.clear();
    tooLong = false;
    int c;
    while ((c = std::getc(reader.file)) != EOF && c != '\n') {
        if (text.size() == kMaxLine) {
            tooLong = true;
            return false;
        }
        text.push_back(static_cast<char>(c));
    }
    if (c == EOF && text.empty()) return false;
    if (!text.empty() && text.back() == '\r') text.pop_back();  // a demo that went through CRLF line ends
    ++reader.line;
    return true;
}

// Splits a line into words separated by single spaces.
std::size_t splitWords(const std::string& text, std::string words[], std::size_t most) {
    std::size_t count = 0, at = 0;
    while (at <= text.size()) {
        std::size_t space = text.find(' ', at);
        if (space == std::string::npos) space = text.size();
        if (count == most) return most + 1;
        words[count++] = text.substr(at, space - at);
        at = space + 1;
    }
    return count;
}

bool parseNumber(const std::string& word, std::int64_t& value) {
    if (word.empty() || word.size() > 20) return false;
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || !(std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-')) {
        return false;
    }
    value = parsed;
    return true;
}

bool copySave(DemoReader& reader, std::int64_t bytes, std::FILE* saveOut) {
    char buffer[65536];
    while (bytes > 0) {
        std::size_t want = bytes < static_cast<std::int64_t>(sizeof buffer) ? static_cast<std::size_t>(bytes) : sizeof buffer;
        std::size_t got = std::fread(buffer, 1, want, reader.file);
        if (got == 0) return fail(reader, "the starting save is cut short");
        if (saveOut && std::fwrite(buffer, 1, got, saveOut) != got) return fail(reader, "could not copy the starting save");
        bytes -= static_cast<std::int64_t>(got);
    }
    int next = std::getc(reader.file);
    if (next == '\r') next = std::getc(reader.file);
    if (next != '\n') return fail(reader, "the starting save is not followed by a line break");
    return true;
}

bool checkRanges(DemoReader& reader, const DemoEvent& e) {
    if (e.tick < 0 || e.tick > maxDemoTicks) return fail(reader, "tick out of range");
    switch (e.kind) {
        case DemoEvent::keyDown:
        case DemoEvent::keyUp:
            if (e.a < 0 || e.a > 255) return fail(reader, "key code out of range");
            break;
        case DemoEvent::specialDown:
        case DemoEvent::specialUp:
            if (e.a < 0 || e.a > 0xffff) return fail(reader, "special key code out of range");
            break;
        case DemoEvent::mouseDrag:
        case DemoEvent::reshape:
            if (e.a < -1000000 || e.a > 1000000 || e.b < -1000000 || e.b > 1000000) {
                return fail(reader, "position or size out of range");
            }
            break;
        case DemoEvent::calendarFrom:
            if (e.b < 0) return fail(reader, "reading count out of range");
            break;
        default: break;
    }
    return true;
}

}  // namespace

bool openDemoForWriting(const char* path, const std::string& startSave, bool newGame, std::string& why) {
    out = openDemoOutput(path, why);
    writeFailed = out == nullptr;
    if (!out) return false;
    writeLine(std::string(kMagic) + "\n");
    if (newGame) {
        writeLine("start new\n");
    } else {
        writeLine("start save " + std::to_string(startSave.size()) + "\n" + startSave + "\n");
    }
    if (writeFailed) why = "the start could not be written";
    return !writeFailed;
}

void writeDemoEvent(const DemoEvent& e) {
    const KindName* kind = kindOf(e.kind);
    std::string text = std::string(kind->name) + " " + std::to_string(e.tick);
    if (kind->fields >= 1) text += " " + std::to_string(e.a);
    if (kind->fields >= 2) text += " " + std::to_string(e.b);
    if (e.kind == DemoEvent::end) text += " " + e.digest;
    writeLine(text + "\n");
}

bool closeDemoForWriting() {
    if (!out) return false;
    bool ok = !writeFailed;
    ok = std::fclose(out) == 0 && ok;
    out = nullptr;
    if (!outTemp.empty()) ok = ok ? std::rename(outTemp.c_str(), outPath.c_str()) == 0 : (unlink(outTemp.c_str()), false);
    return ok;
}

bool openDemo(DemoReader& reader, const DemoSource& source, std::FILE* saveOut, bool& newGame) {
    reader.path = source.path;
    // The source's own name reopens it with an offset of this cursor's own.
    const std::string own = "/proc/self/fd/" + std::to_string(source.fd);
    reader.file = source.fd >= 0 ? std::fopen(own.c_str(), "rb") : nullptr;
    if (!reader.file) return fail(reader, std::strerror(errno));
    std::string text, words[4];
    bool tooLong;
    if (!readLine(reader, text, tooLong) || (text != kMagic && text != kMagicVersion1)) {
        return fail(reader, "not a Vilarota demo (version 1 or 2)");
    }
    reader.version = text == kMagic ? 2 : 1;
    if (!readLine(reader, text, tooLong)) return fail(reader, "the demo ends before its start");
    std::size_t count = splitWords(text, words, 3);
    newGame = count == 2 && words[0] == "start" && words[1] == "new";
    if (newGame) return true;
    std::int64_t bytes = 0;
    if (count != 3 || words[0] != "start" || words[1] != "save" || !parseNumber(words[2], bytes)) {
        return fail(reader, "the start is neither a new game nor a save");
    }
    if (bytes < 0) return fail(reader, "the starting save has a negative size");
    if (bytes > maxDemoSaveBytes) return fail(reader, "the starting save is larger than 512 MB");
    return copySave(reader, bytes, saveOut);
}

bool readDemoEvent(DemoReader& reader, DemoEvent& e) {
    std::string text, words[5];
    bool tooLong;
    if (!readLine(reader, text, tooLong)) return tooLong ? fail(reader, "line too long") : false;
    std::size_t count = splitWords(text, words, 4);
    const KindName* kind = count <= 4 ? kindNamed(words[0]) : nullptr;
    // Each version has its own way of writing the calendar.
    if (kind && kind->kind == (reader.version == 1 ? DemoEvent::calendarFrom : DemoEvent::calendar)) kind = nullptr;
    if (!kind) return fail(reader, "unknown line \"" + text + "\"");
    const std::size_t expected = 2 + kind->fields + (kind->kind == DemoEvent::end ? 1 : 0);
    if (count != expected) return fail(reader, "wrong number of fields");
    e = DemoEvent{kind->kind, 0, 0, 0, ""};
    bool ok = parseNumber(words[1], e.tick);
    if (kind->fields >= 1) ok = ok && parseNumber(words[2], e.a);
    if (kind->fields >= 2) ok = ok && parseNumber(words[3], e.b);
    if (!ok) return fail(reader, "not a number");
    if (e.kind == DemoEvent::end) e.digest = words[2];
    return checkRanges(reader, e);
}

void closeDemo(DemoReader& reader) {
    if (reader.file) std::fclose(reader.file);
    reader.file = nullptr;
}

std::string stateDigest(const std::string& saveBytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : saveBytes) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%zu:%016" PRIx64, saveBytes.size(), hash);
    return text;
}

// ---------------------------------------------------------------- the source

namespace {

constexpr std::int64_t maxPipedDemoBytes = 1024LL * 1024 * 1024;
constexpr int fifoWriterWaitMs = 10000;

bool sourceFails(DemoSource& source, const std::string& why) {
    source.error = source.path + ": " + why;
    if (source.fd >= 0) close(source.fd);
    source.fd = -1;
    return false;
}

// Waits for the first bytes of a pipe (or for its end). A FIFO that nobody
// has opened for writing reads as ended at once: give a writer ten seconds
// to come, saying so, rather than hanging or refusing in a race.
bool awaitPipe(int fd, DemoSource& source) {
    bool said = false;
    for (int waited = 0;; waited += 100) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) return true;
        if ((p.revents & POLLHUP) != 0) return true;  // a writer came and went: read what it left
        if (waited >= fifoWriterWaitMs) return sourceFails(source, "no program wrote into this pipe within ten seconds");
        if (!said && waited >= 1000) {
            std::fprintf(stderr, "Vilarota: waiting for a program to write the demo into %s\n", source.path.c_str());
            said = true;
        }
    }
}

// A pipe's bytes, copied once into a memory file that both cursors reopen.
bool copyPipe(int in, DemoSource& source) {
    const int copy = memfd_create("vilarota-demo", MFD_CLOEXEC);
    if (copy < 0) return sourceFails(source, std::strerror(errno));
    if (!awaitPipe(in, source)) {
        close(copy);
        return false;
    }
    fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
    char buffer[65536];
    std::int64_t total = 0;
    ssize_t got;
    while ((got = read(in, buffer, sizeof buffer)) > 0) {
        total += got;
        if (total > maxPipedDemoBytes || write(copy, buffer, static_cast<std::size_t>(got)) != got) {
            close(copy);
            return sourceFails(source, total > maxPipedDemoBytes ? "more than 1 GB through a pipe; give it as a file"
                                                                 : std::string("could not be copied: ") + std::strerror(errno));
        }
    }
    close(in);
    source.fd = copy;
    return got == 0 || sourceFails(source, std::strerror(errno));
}

}  // namespace

bool openDemoSource(DemoSource& source, const char* path) {
    source = DemoSource{};
    source.path = path;
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    source.fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source.fd < 0) return sourceFails(source, std::strerror(errno));
    struct stat info;
    if (fstat(source.fd, &info) != 0) return sourceFails(source, std::strerror(errno));
    if (S_ISREG(info.st_mode)) return true;
    if (!S_ISFIFO(info.st_mode)) return sourceFails(source, "not a file or a pipe");
    const int pipeFd = source.fd;
    source.fd = -1;
    return copyPipe(pipeFd, source);
}

void closeDemoSource(DemoSource& source) {
    if (source.fd >= 0) close(source.fd);
    source.fd = -1;
}
