/*
 * Moves the process into its play folder and holds the asset root that platformPath reads. Since
 * enterGameFolders changes the working directory, absoluteFromHere must run before it, while
 * inPlayFolder and playFolderInFull give the play folder once it has run.
 */
#include "platform/game_folders.h"

#include "platform/asset_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string currentAssetRoot;
}  // namespace

bool enterGameFolders(GameFolders& folders) {
    if (!folders.found) return false;
    if (!folders.playFolder.empty()) {
        std::error_code ec;
        fs::create_directories(pathOf(folders.playFolder), ec);
        if (ec || chdir(folders.playFolder.c_str()) != 0) {
            folders.problem = "cannot play in " + folders.playFolder + ": " +
                              (ec ? ec.message() : std::error_code(errno, std::generic_category()).message());
            return false;
        }
    }
    // Reached only after the folder was entered, so a failed call leaves the asset root as it was.
    setAssetRoot(folders.assetRoot);
    return true;
}

std::string absoluteFromHere(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::error_code ec;
    const fs::path absolute = fs::absolute(pathOf(path), ec);
    return ec ? path : absolute.u8string();
}

std::string playFolderInFull() {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    return ec ? "." : here.u8string();
}

std::string inPlayFolder(const std::string& name) {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    if (ec || pathOf(name).is_absolute()) return name;
    // In /home/a, "x/../s.png" becomes "/home/a/s.png"; this works on the text alone and resolves
    // no links.
    return (here / pathOf(name)).lexically_normal().u8string();
}

const std::string& assetRoot() { return currentAssetRoot; }
void setAssetRoot(const std::string& root) { currentAssetRoot = root; }
