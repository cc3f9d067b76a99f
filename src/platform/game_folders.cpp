#include "platform/game_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kAssetFolder = "ArquivosJogo";

std::string currentAssetRoot;

bool isFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// A lexically clean absolute path (no "." or ".." parts) for the messages and
// the asset paths; the folders on it need not exist.
std::string cleanPath(const fs::path& path) { return path.lexically_normal().string(); }

std::string homeFolder(const char* home) {
    if (home && home[0] == '/') return home;
    // No usable HOME (a service, a stripped environment): the account's own.
    const passwd* account = getpwuid(getuid());
    return account && account->pw_dir ? account->pw_dir : "/";
}

}  // namespace

GameFolders findGameFolders(const std::string& workingDir, const std::string& executable, const char* xdgDataHome,
                            const char* home) {
    GameFolders folders;
    const fs::path here = fs::path(workingDir) / kAssetFolder;
    if (isFolder(here)) {
        folders.found = true;
        return folders;
    }
    const fs::path installed = fs::path(executable).parent_path() / ".." / "share" / "vilarota" / kAssetFolder;
    if (executable.empty() || !isFolder(installed)) {
        folders.problem = "the game's files (" + std::string(kAssetFolder) + ") are in neither " + cleanPath(here) +
                          (executable.empty() ? "" : " nor " + cleanPath(installed));
        return folders;
    }
    folders.found = true;
    folders.assetRoot = cleanPath(installed);
    // Relative values of XDG_DATA_HOME are to be ignored, as if unset.
    const fs::path data = xdgDataHome && xdgDataHome[0] == '/' ? fs::path(xdgDataHome)
                                                                : fs::path(homeFolder(home)) / ".local" / "share";
    folders.playFolder = cleanPath(data / "vilarota");
    return folders;
}

GameFolders findGameFoldersHere() {
    std::error_code ec;
    const fs::path workingDir = fs::current_path(ec);
    // The real path: a link to the binary (say in ~/bin) still finds the
    // share folder beside the real bin folder.
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    return findGameFolders(workingDir.string(), ec ? std::string() : executable.string(), std::getenv("XDG_DATA_HOME"),
                           std::getenv("HOME"));
}

bool enterGameFolders(GameFolders& folders) {
    if (!folders.found) return false;
    if (!folders.playFolder.empty()) {
        std::error_code ec;
        fs::create_directories(folders.playFolder, ec);
        if (ec || chdir(folders.playFolder.c_str()) != 0) {
            folders.problem = "cannot play in " + folders.playFolder + ": " +
                              (ec ? ec.message() : std::error_code(errno, std::generic_category()).message());
            return false;
        }
    }
    setAssetRoot(folders.assetRoot);
    return true;
}

std::string absoluteFromHere(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.string();
}

const std::string& assetRoot() { return currentAssetRoot; }
void setAssetRoot(const std::string& root) { currentAssetRoot = root; }
