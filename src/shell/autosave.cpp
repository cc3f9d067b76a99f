#include "shell/autosave.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_path.h"
#include "shell/state_change.h"
#include "world/messages.h"
#include "world/save_file.h"

const char* const autosaveFileName = "Jogo_Salvo.autosave.pxo";

namespace {

std::string startDigest;     // the state just after start-up or the last load
std::string loadedAutosave;  // the autosave that state came from, if any

using FileTime = std::filesystem::file_time_type;

// The file's own modification time (a link is not followed), if it is a
// regular file, at the file system's own precision (nanoseconds on Linux,
// 100 ns on Windows).
bool regularFileTime(const std::string& path, FileTime& time) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::error_code ec;
    time = std::filesystem::last_write_time(path, ec);
    return !ec;
}

bool later(const FileTime& a, const FileTime& b) { return a > b; }

// The regular autosave written last (or, with `newest` false, first).
std::string autosaveAtEnd(bool newest) {
    std::string found;
    FileTime foundTime{}, time{};
    for (int slot = 1; slot <= autosaveSlots; ++slot) {
        const std::string path = autosavePath(slot);
        if (regularFileTime(path, time) && (found.empty() || (newest ? later(time, foundTime) : later(foundTime, time)))) {
            found = path;
            foundTime = time;
        }
    }
    return found;
}

bool slotFree(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) != 0;
}

// Where this session's autosave goes: the autosave it loaded; else the first
// free name; else, with all five names taken, the oldest regular autosave.
// Names held by anything but a regular file (a link, a pipe) are never used.
std::string slotToWrite() {
    if (!loadedAutosave.empty()) return loadedAutosave;
    for (int slot = 1; slot <= autosaveSlots; ++slot) {
        if (slotFree(autosavePath(slot))) return autosavePath(slot);
    }
    return autosaveAtEnd(false);
}

}  // namespace

std::string autosavePath(int slot) {
    return slot == 1 ? autosaveFileName : "Jogo_Salvo.autosave." + std::to_string(slot) + ".pxo";
}

std::string newestAutosave() { return autosaveAtEnd(true); }

std::string newerAutosave() {
    const std::string newest = newestAutosave();
    FileTime autosave{}, save{};
    if (newest.empty() || !regularFileTime(newest, autosave)) return "";
    std::error_code ec;
    save = std::filesystem::last_write_time(saveFileName, ec);
    if (!ec && !later(autosave, save)) return "";
    return newest;
}

std::string currentStateBytes() { return saveGameBytes(); }

void noteStartState(const std::string& loaded) {
    startDigest = quickDigest(currentStateBytes());
    loadedAutosave = loaded;
}

bool unsavedGameWaiting() {
    const std::string newer = newerAutosave();
    return !newer.empty() && newer != loadedAutosave;
}

void autosaveIfChanged() { autosaveIfChanged(currentStateBytes()); }

void autosaveIfChanged(const std::string& now) {
    if (now.empty() || quickDigest(now) == startDigest || fileHolds(saveFileName, now)) return;
    const std::string path = slotToWrite();
    if (path.empty()) {
        std::fprintf(stderr, "Vilarota: the unsaved changes could not be kept: every autosave name is taken by something that is not a regular file\n");
        return;
    }
    if (saveBytesTo(path.c_str(), now)) {
        std::printf("\nVilarota: unsaved changes written to %s (start with --continue to go on from them)\n", path.c_str());
    }
}

bool announceNewerAutosave() {
    const std::string newer = newerAutosave();
    if (newer.empty()) return false;
    std::printf("\nVilarota: %s holds changes newer than the save; start with --continue to load them\n", newer.c_str());
    showMessage("Ha um jogo nao salvo mais novo que o salvo (" + newer + "): Esc e \"Continuar o jogo nao salvo\"");
    return true;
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
