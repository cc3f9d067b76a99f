// Where the game looks for its files on Linux: the working directory's
// ArquivosJogo, else the installed layout found from /proc/self/exe.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/asset_folder.h"
#include "platform/game_folders.h"

namespace fs = std::filesystem;

namespace {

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

