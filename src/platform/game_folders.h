// Where the game finds its assets and where it plays (keeps its save, its
// autosave, its history and its screenshots).
//  1. An ArquivosJogo folder in the working directory: the game plays right
//     there and reads the assets through the relative paths it names them by.
//     scripts/run.sh and the tests start it this way.
//  2. Otherwise, installed: the assets are ../share/vilarota/ArquivosJogo from
//     the folder of the executable's real path, and the game plays in
//     $XDG_DATA_HOME/vilarota (~/.local/share/vilarota when that is unset or
//     not absolute), made on the first start.
// On Windows ArquivosJogo beside the executable comes first, with the play
// folder %APPDATA%\Vilarota; else rule 1 (game_folders_win.cpp).
#pragma once
#include <string>

struct GameFolders {
    bool found = false;
    std::string assetRoot;   // empty: ArquivosJogo in the working directory; else its absolute path
    std::string playFolder;  // empty: the working directory; else the folder to play in
    std::string problem;     // when not found: one line saying where the assets were looked for
};

// The decision alone, from the working directory, the executable's path and
// the two environment variables (either may be null). Looks only at which
// folders exist; makes and changes nothing.
GameFolders findGameFolders(const std::string& workingDir, const std::string& executable, const char* xdgDataHome,
                            const char* home);

// The decision for this process: its working directory, /proc/self/exe and
// its environment.
GameFolders findGameFoldersHere();

// Makes the play folder (and its parents) if needed, changes into it and
// routes the asset paths to the asset root. False, with the reason in
// `problem`, if the folder can't be made or entered.
bool enterGameFolders(GameFolders& folders);

// A path given on the command line, made absolute against the working
// directory, so it names the same file after enterGameFolders moved away.
std::string absoluteFromHere(const std::string& path);

// A file of the folder the game plays in (the working directory once
// enterGameFolders moved there) named in full, for the messages that say
// where a file went; an absolute name stays as it is.
std::string inPlayFolder(const std::string& name);
// That folder itself, in full ("." when the working directory can't be read).
std::string playFolderInFull();

// The folder the asset paths ("ArquivosJogo\...") lead into; empty when they
// stay relative to the working directory.
const std::string& assetRoot();
void setAssetRoot(const std::string& root);
