// The browser menu's "Exportar jogo" and "Importar jogo": the save handed
// out as it is on disk, and a file the player picked put in its place once
// the game's own loader accepts it whole. The page's download and file
// picker are platform/save_transfer.h; these are the decisions.
#pragma once
#include <string>

// What Exportar gives: the save's bytes, or the lines saying why there are none.
struct SaveExport {
    bool ok = false;
    std::string bytes;
    std::string console;  // one line for the console when not ok
    std::string screen;   // the message line's
};
SaveExport saveForExport();

enum class ImportOutcome { imported, refused, failed };
struct SaveImport {
    ImportOutcome outcome = ImportOutcome::refused;
    std::string console;  // one console line saying what happened
    std::string screen;   // the message line's
};
// The picked file, copied to `chosen` and named `shownName` in the lines.
// Refused, touching nothing, when the loader would not load it whole. Else
// this session's unsaved play goes to an autosave first (when that fails,
// nothing is replaced), then the file replaces the save safely, the old save
// kept as ".bak". The caller then loads the save as the game loads it.
SaveImport importSaveFrom(const char* chosen, const std::string& shownName);
