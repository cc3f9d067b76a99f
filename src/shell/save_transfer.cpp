/*
 * Decides whether a save may leave or enter the game, and returns the outcome with an English
 * console line and a Portuguese screen line. An import goes through check, autosave and
 * replacement in that order, and a failure at one step returns before the next, so the save is
 * replaced only once the picked file is accepted and the session's play has not failed to be kept.
 */
#include "shell/save_transfer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/file_path.h"
#include "platform/game_folders.h"
#include "platform/regular_file.h"
#include "shell/autosave.h"
#include "world/save_file.h"

namespace {

// A picked file's name as the lines show it: control characters would break
// the line, and a name can be as long as the browser allows.
std::string shown(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Tested before adding, so a name of exactly 60 bytes comes back whole and one of 61 as
        // its first 60 and "...".
        if (out.size() == 60) return out + "...";
        // Without the cast, bytes from 0x80 up could be negative where char is signed, and
        // accented letters would turn into '?'.
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    return out;
}

// Completes the screen line after "recusado:". A whole file has no refusal, so it gets the empty
// string.
const char* refusalWords(SaveVerdict verdict) {
    switch (verdict) {
        case SaveVerdict::notRegular: return "nao e um arquivo comum";
        case SaveVerdict::unreadable: return "nao pode ser lido";
        case SaveVerdict::damaged: return "esta danificado";
        case SaveVerdict::overCap: return "tem mais registros do que um jogo salvo pode ter";
        case SaveVerdict::outOfMemory: return "precisa de mais memoria do que ha";
        case SaveVerdict::whole: break;
    }
    return "";
}

}  // namespace

SaveExport saveForExport() {
    SaveExport out;
    const std::string save = saveFileName;
    struct stat info;
    if (stat(saveFileName, &info) != 0) {
        out.console = "Vilarota: there is no save to export (" + save + " is not there; s saves the game)";
        out.screen = "Nao ha jogo salvo para exportar: s salva o jogo";
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.console = "Vilarota: " + save + " is " + fileKindName(info.st_mode) + ", not a regular file; nothing exported";
        out.screen = save + " nao e um arquivo comum: nada foi exportado";
        return out;
    }
    if (readRegularFile(saveFileName, SIZE_MAX, out.bytes) != WholeFile::ok) {
        // Drops whatever a failed read left behind, so an export that is not ok carries no bytes.
        out.bytes.clear();
        out.console = "Vilarota: " + save + " can't be read (" + std::strerror(errno) + "); nothing exported";
        out.screen = save + " nao pode ser lido: nada foi exportado";
        return out;
    }
    out.ok = true;
    out.console = "Vilarota: " + save + " exported (" + std::to_string(out.bytes.size()) + " bytes)";
    out.screen = "Jogo salvo exportado: " + save;
    return out;
}

SaveImport importSaveFrom(const char* chosen, const std::string& shownName) {
    const std::string name = shown(shownName);
    // The check comes before anything is written, so a refused file costs neither an autosave nor
    // the present save.
    const SaveCheck check = checkSaveFile(chosen);
    if (check.verdict != SaveVerdict::whole) {
        return {ImportOutcome::refused, "Vilarota: " + name + " was not imported: it " + check.why + "; the save is left as it is",
                name + " recusado: " + refusalWords(check.verdict) + "; o jogo salvo fica como esta"};
    }
    std::string why;
    // Only `failed` stops the import; having nothing new to keep does not.
    if (autosaveIfChanged(&why) == AutosaveOutcome::failed) {
        return {ImportOutcome::failed, "Vilarota: " + name + " was not imported: this session's play could not be kept (" + why + ")",
                "O jogo desta sessao nao pode ser guardado (" + why + "): " + name + " nao foi importado"};
    }
    // Must be resolved before the replacement: afterwards a save exists in either case, and
    // `before.exists` could no longer tell whether there was an older one.
    const PathTarget before = resolvePathTarget(saveFileName);
    if (!replaceSaveWith(chosen)) {
        return {ImportOutcome::failed, "Vilarota: " + name + " was not imported; the save is left as it is",
                name + " nao foi importado: o jogo salvo fica como esta"};
    }
    // The autosaves that grew from the save replaced are no longer offered.
    chooseUnsavedGame();
    // With no earlier save there is no backup to name, so the lines leave it out.
    if (!before.exists) {
        return {ImportOutcome::imported, "Vilarota: " + name + " imported as " + saveFileName, name + " importado"};
    }
    const std::string backup = inPlayFolder(before.path + ".bak");
    return {ImportOutcome::imported, "Vilarota: " + name + " imported as " + saveFileName + "; the save it replaced is kept as " + backup,
            name + " importado: o jogo salvo anterior fica em " + backup};
}
