// Where the game finds its files in a web page: the assets preloaded into the
// working directory (/ArquivosJogo), and the play folder /vilarota, which the
// page fills from the browser's storage before the game starts and copies
// back after every file the game keeps (platform/play_storage_web.js mounts
// it under the same name).
#include <filesystem>

#include "platform/asset_folder.h"
#include "platform/game_folders.h"

namespace fs = std::filesystem;

namespace {
const char* const pagePlayFolder = "/vilarota";
}  // namespace

GameFolders findGameFolders(const std::string& workingDir, const std::string&, const char*, const char*) {
    GameFolders folders;
    const fs::path here = fs::path(workingDir) / kAssetFolder;
    if (!isFolder(here)) {
        folders.problem = "the game's files (" + std::string(kAssetFolder) + ") are not in the page's " + cleanPath(here);
        return folders;
    }
    folders.found = true;
    folders.assetRoot = cleanPath(here);
    folders.playFolder = pagePlayFolder;
    return folders;
}

GameFolders findGameFoldersHere() {
    std::error_code ec;
    const fs::path workingDir = fs::current_path(ec);
    return findGameFolders(workingDir.string(), "", nullptr, nullptr);
}
