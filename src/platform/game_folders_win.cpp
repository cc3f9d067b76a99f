// Where the game looks for its files on Windows: ArquivosJogo beside the
// executable, with the play folder %APPDATA%\Vilarota; else the working
// directory's ArquivosJogo, played in right there.
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/asset_folder.h"
#include "platform/game_folders.h"

namespace fs = std::filesystem;

namespace {

// %APPDATA%, or the roaming folder under the profile when it is unset.
fs::path roamingFolder(const char* appData, const char* profile) {
    if (appData && fs::path(appData).is_absolute()) return appData;
    if (profile && fs::path(profile).is_absolute()) return fs::path(profile) / "AppData" / "Roaming";
    return {};
}

}  // namespace

// On Windows the last two arguments are %APPDATA% and %USERPROFILE%.
GameFolders findGameFolders(const std::string& workingDir, const std::string& executable, const char* appData,
                            const char* profile) {
    GameFolders folders;
    const fs::path beside = fs::path(executable).parent_path() / kAssetFolder;
    const fs::path here = fs::path(workingDir) / kAssetFolder;
    if (!executable.empty() && isFolder(beside)) {
        const fs::path roaming = roamingFolder(appData, profile);
        if (roaming.empty()) {
            folders.problem = "neither APPDATA nor USERPROFILE names a folder to play in";
            return folders;
        }
        folders.found = true;
        folders.assetRoot = cleanPath(beside);
        folders.playFolder = cleanPath(roaming / "Vilarota");
        return folders;
    }
    folders.found = isFolder(here);
    if (!folders.found)
        folders.problem = "the game's files (" + std::string(kAssetFolder) + ") are in neither " + cleanPath(beside) +
                          " nor " + cleanPath(here);
    return folders;
}

GameFolders findGameFoldersHere() {
    std::error_code ec;
    const fs::path workingDir = fs::current_path(ec);
    wchar_t module[32768];
    const DWORD length = GetModuleFileNameW(nullptr, module, sizeof module / sizeof module[0]);
    const std::string executable = length > 0 && length < sizeof module / sizeof module[0]
                                       ? fs::path(std::wstring(module, length)).string()
                                       : std::string();
    return findGameFolders(workingDir.string(), executable, std::getenv("APPDATA"), std::getenv("USERPROFILE"));
}
