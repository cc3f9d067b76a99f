#include "shell/demo_file.h"

#include <cctype>
#include <cstdio>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

// A file is flushed to the disk at the end (a pipe has no disk), so a
// failure the disk reports late is still heard.
bool syncedAndClosed(std::FILE* file) {
    struct stat info;
    const int fd = fileno(file);
    bool ok = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fsync(fd) == 0;
    const int error = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok && errno == 0) errno = error;
    return ok;
}

// The first line: the version, and in version 2 the platform the demo was
// recorded on; a demo without one comes from Linux, the only platform there
// was before.
bool readMagic(DemoReader& reader, const std::string& text) {
    const std::string markedMagic = std::string(kMagic) + " ";
    const bool marked = text.rfind(markedMagic, 0) == 0 && text.size() > markedMagic.size() &&
                        text.find(' ', markedMagic.size()) == std::string::npos;
    if (text != kMagic && text != kMagicVersion1 && !marked) return false;
    reader.version = text == kMagicVersion1 ? 1 : 2;
    reader.platform = marked ? text.substr(markedMagic.size()) : "linux";
    return true;
}

bool fail(DemoReader& reader, const std::string& why) {
    if (reader.error.empty()) reader.error = reader.path + ", line " + std::to_string(reader.line) + ": " + why;
    return false;
}

// One line without its break; false at the end of the file or when the line
// is longer than any line a demo holds. Every line is written whole with its
// break, so one without a break at the end was cut short with the recording:
// it is not read, and the file ends before it (`cutShort`).
bool readLine(DemoReader& reader, std::string& text, bool& tooLong) {
    text.clear();
    tooLong = false;
    int c;
    while ((c = std::getc(reader.file)) != EOF && c != '\n') {
        if (text.size() > kMaxLine) {  // room for a CR after the longest line, no more
            tooLong = true;
            return false;
        }
        text.push_back(static_cast<char>(c));
    }
    if (c == EOF) {
        reader.cutShort = !text.empty();
        return false;
    }
    if (!text.empty() && text.back() == '\r') {  // a demo that went through CRLF line ends
        text.pop_back();
        if (reader.line == 0) reader.crlf = true;
    }
    if (text.size() > kMaxLine) {
        tooLong = true;
        return false;
    }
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

// Reads up to `want` bytes of the starting save. In a demo that went through
// CRLF line ends every CR LF was an LF in the save its size counts.
std::size_t readSaveBytes(DemoReader& reader, char* buffer, std::size_t want) {
    if (!reader.crlf) return std::fread(buffer, 1, want, reader.file);
    std::size_t got = 0;
    int c;
    while (got < want && (c = std::getc(reader.file)) != EOF) {
        if (c == '\r') {
            const int next = std::getc(reader.file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, reader.file);
            }
        }
        buffer[got++] = static_cast<char>(c);
    }
    return got;
}

bool copySave(DemoReader& reader, std::int64_t bytes, std::FILE* saveOut) {
    char buffer[65536];
    while (bytes > 0) {
        std::size_t want = bytes < static_cast<std::int64_t>(sizeof buffer) ? static_cast<std::size_t>(bytes) : sizeof buffer;
        std::size_t got = readSaveBytes(reader, buffer, want);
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
    outPath = path;
    out = openDemoOutput(path, why);
    writeFailed = out == nullptr;
    if (!out) return false;
    writeLine(std::string(kMagic) + " " + kDemoPlatform + "\n");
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
    errno = 0;
    const bool closed = syncedAndClosed(out);
    out = nullptr;
    if (!closed && !writeFailed) {
        const std::string why = std::strerror(errno ? errno : EIO);
        std::fprintf(stderr, "\nVilarota: the recording of %s could not be finished: %s\n", outPath.c_str(), why.c_str());
        showMessage("A gravacao de " + outPath + " nao pode ser concluida: " + why);
    }
    return closed && !writeFailed;
}

bool openDemo(DemoReader& reader, const DemoSource& source, std::FILE* saveOut, bool& newGame) {
    reader.path = source.path;
    reader.file = openDemoCursor(source);
    if (!reader.file) return fail(reader, std::strerror(errno));
    std::string text, words[4];
    bool tooLong;
    if (!readLine(reader, text, tooLong) || !readMagic(reader, text)) {
        return fail(reader, "not a Vilarota demo (version 1 or 2)");
    }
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

