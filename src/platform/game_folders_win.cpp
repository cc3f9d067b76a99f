// Where the game looks for its files on Windows: ArquivosJogo beside the
// executable, with the play folder Vilarota in the roaming application data
// folder (%APPDATA%); else the working directory's ArquivosJogo, played in
// right there. Every path is read through the wide calls and kept as UTF-8.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <system_error>

#include "platform/asset_folder.h"
#include "platform/game_folders.h"
#include "platform/utf8_win.h"

namespace fs = std::filesystem;

namespace {

bool isAbsolute(const char* path) { return path && pathOf(path).is_absolute(); }

// The roaming folder, else the one under the profile.
fs::path roamingFolder(const char* appData, const char* profile) {
    if (isAbsolute(appData)) return pathOf(appData);
    if (isAbsolute(profile)) return pathOf(profile) / "AppData" / "Roaming";
    return {};
}

std::string knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::string utf8;
    if (SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path) == S_OK) utf8 = utf8FromWide(path);
    CoTaskMemFree(path);
    return utf8;
}

}  // namespace

// On Windows the last two arguments are the roaming application data folder
// and the profile folder, in UTF-8.
GameFolders findGameFolders(const std::string& workingDir, const std::string& executable, const char* appData,
                            const char* profile) {
    GameFolders folders;
    const fs::path beside = pathOf(executable).parent_path() / kAssetFolder;
    const fs::path here = pathOf(workingDir) / kAssetFolder;
    if (!executable.empty() && isFolder(beside)) {
        const fs::path roaming = roamingFolder(appData, profile);
        if (roaming.empty()) {
            folders.problem = "o Windows nao informa a pasta de dados de aplicativos (APPDATA) onde o jogo salva";
            return folders;
        }
        folders.found = true;
        folders.assetRoot = cleanPath(beside);
        folders.playFolder = cleanPath(roaming / "Vilarota");
        return folders;
    }
    folders.found = isFolder(here);
    if (!folders.found)
        folders.problem = "os arquivos do jogo (" + std::string(kAssetFolder) + ") nao estao nem em " + cleanPath(beside) +
                          " nem em " + cleanPath(here);
    return folders;
}

GameFolders findGameFoldersHere() {
    std::error_code ec;
    const fs::path workingDir = fs::current_path(ec);
    wchar_t module[32768];
    const DWORD length = GetModuleFileNameW(nullptr, module, sizeof module / sizeof module[0]);
    const std::string executable =
        length > 0 && length < sizeof module / sizeof module[0] ? utf8FromWide(std::wstring(module, length)) : std::string();
    const std::string roaming = knownFolder(FOLDERID_RoamingAppData);
    const std::string profile = knownFolder(FOLDERID_Profile);
    return findGameFolders(workingDir.u8string(), executable, roaming.c_str(), profile.c_str());
}
