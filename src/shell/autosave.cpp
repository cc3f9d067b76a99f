#include "shell/autosave.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shell/demo_file.h"
#include "world/save_file.h"

const char* const autosaveFileName = "Jogo_Salvo.autosave.pxo";

namespace {

std::string startDigest;  // the state just after start-up

std::string fileBytes(const std::string& path) {
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

// The save file's bytes if it is a regular file (a pipe must not block).
std::string savedBytes() {
    struct stat info;
    if (stat(saveFileName, &info) != 0 || !S_ISREG(info.st_mode)) return "";
    return fileBytes(saveFileName);
}

}  // namespace

std::string currentStateBytes() {
    char pattern[] = "/tmp/vilarota-state-XXXXXX";
    if (!mkdtemp(pattern)) return "";
    const std::string path = std::string(pattern) + "/state.pxo";
    std::string bytes = saveGameTo(path.c_str()) ? fileBytes(path) : "";
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return bytes;
}

void noteStartState() { startDigest = stateDigest(currentStateBytes()); }

void autosaveIfChanged() {
    const std::string now = currentStateBytes();
    if (now.empty() || stateDigest(now) == startDigest || now == savedBytes()) return;
    if (saveGameTo(autosaveFileName)) {
        std::printf("\nVilarota: unsaved changes written to %s (start with --continue to go on from them)\n",
                    autosaveFileName);
    }
}

bool announceNewerAutosave() {
    struct stat autosave, save;
    if (stat(autosaveFileName, &autosave) != 0 || !S_ISREG(autosave.st_mode)) return false;
    const bool newer = stat(saveFileName, &save) != 0 ||
                       autosave.st_mtim.tv_sec > save.st_mtim.tv_sec ||
                       (autosave.st_mtim.tv_sec == save.st_mtim.tv_sec && autosave.st_mtim.tv_nsec > save.st_mtim.tv_nsec);
    if (newer) {
        std::printf("\nVilarota: %s holds changes newer than the save; start with --continue to load them\n",
                    autosaveFileName);
    }
    return newer;
}
