#include "shell/autosave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_path.h"
#include "platform/regular_file.h"
#include "shell/demo_file.h"
#include "world/messages.h"
#include "world/save_file.h"

const char* const autosaveFileName = "Jogo_Salvo.autosave.pxo";

namespace {

const char* const markWord = "vilarota-autosave";
// Far beyond a lifetime of sessions, and far from overflowing when one is added.
constexpr long long maxAutosaveNumber = 1000000000000000LL;

std::string startDigest;      // the state just after start-up or the last load
std::string writtenDigest;    // the state the last autosave of this session holds
std::string loadedAutosave;   // the autosave that state came from, if any
std::string offered;          // the unsaved game offered at start-up
std::string passedOver;       // why the newest autosave is not the one offered
bool played = false;
std::string lastFailure;      // why the last attempt failed, or ""

bool isRegularName(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool slotFree(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// The save's bytes and whether there is a regular save to compare with.
struct SaveNow {
    bool present = false;   // something stands at the save's name
    bool readable = false;  // a regular file, read whole
    std::string bytes;
};

SaveNow readSaveNow() {
    SaveNow save;
    struct stat info;
    save.present = stat(saveFileName, &info) == 0;
    save.readable = save.present && readRegularFile(saveFileName, SIZE_MAX, save.bytes) == WholeFile::ok;
    return save;
}

std::string fingerprintOf(const SaveNow& save) {
    if (!save.present) return "-";
    return save.readable ? stateDigest(save.bytes) : "?";
}

// The regular autosave with the highest number (`highest`) or the lowest,
// leaving out `except`; ties go to the lower slot.
std::string autosaveByNumber(bool highest, const std::string& except, AutosaveMark* found = nullptr) {
    std::string chosen;
    AutosaveMark best, mark;
    for (int slot = 1; slot <= autosaveSlots; ++slot) {
        const std::string path = autosavePath(slot);
        if (path == except || !readAutosaveMark(path, mark)) continue;
        if (chosen.empty() || (highest ? mark.sequence > best.sequence : mark.sequence < best.sequence)) {
            chosen = path;
            best = mark;
        }
    }
    if (found) *found = best;
    return chosen;
}

long long nextSequence() {
    AutosaveMark newest;
    if (autosaveByNumber(true, "", &newest).empty()) return 1;
    return newest.sequence < maxAutosaveNumber ? newest.sequence + 1 : maxAutosaveNumber;
}

// Where this session's autosave goes: the autosave it continued or wrote
// already; else the first free name; else the lowest numbered autosave. The
// game offered at start-up is never the one replaced, and names held by
// anything but a regular file (a link, a pipe) are never used.
std::string slotToWrite() {
    if (!loadedAutosave.empty() && (isRegularName(loadedAutosave) || slotFree(loadedAutosave))) return loadedAutosave;
    for (int slot = 1; slot <= autosaveSlots; ++slot) {
        if (slotFree(autosavePath(slot))) return autosavePath(slot);
    }
    return autosaveByNumber(false, offered);
}

AutosaveOutcome failed(std::string* why, const std::string& reason) {
    lastFailure = reason;
    if (why) *why = reason;
    return AutosaveOutcome::failed;
}

}  // namespace

std::string autosavePath(int slot) {
    return slot == 1 ? autosaveFileName : "Jogo_Salvo.autosave." + std::to_string(slot) + ".pxo";
}

std::string autosaveMarkLine(long long sequence, const std::string& origin) {
    return std::string(markWord) + " " + std::to_string(sequence) + " " + origin + "\n";
}

bool readAutosaveMark(const std::string& path, AutosaveMark& mark) {
    mark = AutosaveMark();
    if (!isRegularName(path)) return false;
    const int fd = openWithoutBlocking(path.c_str(), O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string tail;
    if (regular) {
        const off_t from = info.st_size > 200 ? info.st_size - 200 : 0;
        if (lseek(fd, from, SEEK_SET) == from) readUpTo(fd, 200, tail);
    }
    close(fd);
    if (!regular) return false;
    const std::size_t at = tail.rfind(std::string("\n") + markWord + " ");
    if (at == std::string::npos) return true;
    // "vilarota-autosave <number> <origin>": anything else counts as no mark.
    const char* text = tail.c_str() + at + 1 + std::strlen(markWord);
    char* end = nullptr;
    errno = 0;
    const long long sequence = std::strtoll(text, &end, 10);
    char origin[64] = "";
    if (errno == 0 && sequence > 0 && sequence <= maxAutosaveNumber && *end == ' ' && std::sscanf(end, " %63s", origin) == 1) {
        mark.sequence = sequence;
        mark.origin = origin;
    }
    return true;
}

std::string saveFingerprint() { return fingerprintOf(readSaveNow()); }

std::string currentStateBytes() { return saveGameBytes(); }

void chooseUnsavedGame() {
    AutosaveMark newest;
    offered = autosaveByNumber(true, "", &newest);
    passedOver.clear();
    if (offered.empty() || newest.origin.empty()) return;  // an older version's autosave: its origin is unknown
    const std::string save = saveFingerprint();
    if (newest.origin == save) return;
    passedOver = offered + (newest.origin == "-" ? " was written before there was a save"
                                                 : " grew from another save than " + std::string(saveFileName)) +
                 ", which was saved since: the save is the newer game";
    offered.clear();
}

const std::string& offeredAutosave() { return offered; }

const std::string& passedOverNewest() { return passedOver; }

void announceUnsavedGame() {
    if (!passedOver.empty()) std::printf("\nVilarota: %s\n", passedOver.c_str());
    if (offered.empty()) return;
    std::printf("\nVilarota: %s holds an unsaved game newer than the save; start with --continue to load it\n",
                offered.c_str());
    showMessage("Ha um jogo nao salvo (" + offered + "): Esc e \"Continuar o jogo nao salvo\"");
}

void noteStartState(const std::string& loaded) {
    startDigest = stateDigest(currentStateBytes());
    writtenDigest.clear();
    loadedAutosave = loaded;
    played = false;
}

void notePlayed() { played = true; }

bool unsavedGameWaiting() { return !offered.empty() && offered != loadedAutosave; }

void forgetOfferedGame() { offered.clear(); }

const std::string& lastAutosaveFailure() { return lastFailure; }

AutosaveOutcome autosaveIfChanged(std::string* why) {
    lastFailure.clear();
    const std::string now = currentStateBytes();
    const std::string digest = stateDigest(now);
    if (now.empty() || digest == startDigest || digest == writtenDigest) return AutosaveOutcome::nothingToKeep;
    if (!played && loadedAutosave.empty()) {
        std::printf("\nVilarota: no key was played in this session: no autosave written, the save and the unsaved games stay as they are\n");
        return AutosaveOutcome::nothingToKeep;
    }
    const SaveNow save = readSaveNow();
    if (save.readable && now == save.bytes) return AutosaveOutcome::nothingToKeep;
    const std::string path = slotToWrite();
    if (path.empty()) {
        std::fprintf(stderr, "Vilarota: the unsaved changes could not be kept: every autosave name is taken by something that is not a regular file\n");
        return failed(why, "todos os nomes de salvamento automatico estao ocupados por algo que nao e um arquivo comum");
    }
    if (!saveBytesTo(path.c_str(), now + autosaveMarkLine(nextSequence(), fingerprintOf(save)))) {
        return failed(why, lastSaveFailure());
    }
    writtenDigest = digest;
    loadedAutosave = path;  // a later autosave of this session replaces its own
    std::printf("\nVilarota: unsaved changes written to %s (start with --continue to go on from them)\n", path.c_str());
    return AutosaveOutcome::written;
}

void sayAutosavesPassedOver() {
    for (int slot = 1; slot <= autosaveSlots; ++slot) {
        const std::string path = autosavePath(slot);
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) continue;
        std::fprintf(stderr, "Vilarota: %s is %s, not a regular file; autosaves never read or write through it\n",
                     path.c_str(), fileKindName(info.st_mode));
        showMessage(path + " nao e um arquivo comum: os salvamentos automaticos o ignoram");
    }
}
