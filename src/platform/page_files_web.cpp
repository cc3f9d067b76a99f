// The page's side of page_files.h: a download through a link to a Blob, and
// the file picker through an <input type="file"> clicked from the key press
// that chose it (the browser opens a picker only from the player's own act).
#include "platform/page_files.h"

#include <emscripten.h>

namespace {

void (*pickedHandler)(const char*, const char*) = nullptr;
std::string pickedPath;

EM_JS(int, downloadBytes, (const char* name, const char* bytes, int size), {
    if (typeof document != 'object' || typeof Blob != 'function') return 0;
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'application/octet-stream'});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    return 1;
});

// The picked file's bytes go into the page's files at `into` before the game
// hears of it; a file that can't be read leaves nothing there.
EM_JS(void, openFilePicker, (const char* into), {
    var path = UTF8ToString(into);
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.pxo';
    input.style.display = 'none';
    input.addEventListener('change', function() {
        var file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        function tellGame() { ccall('vilarotaFilePicked', null, ['string'], [file.name]); }
        try {
            FS.unlink(path);
        } catch (e) {
        }
        // The page's files live in its memory: a file far beyond any save
        // would take it all and end the game. It is refused unread.
        var limit = 512 * 1024 * 1024;
        if (file.size > limit) {
            err('Vilarota: the picked file ' + file.name + ' is ' + file.size +
                ' bytes, more than the page takes for a save (512 MiB): it is not read');
            tellGame();
            return;
        }
        file.arrayBuffer().then(function(bytes) {
            FS.writeFile(path, new Uint8Array(bytes));
        }).catch(function(e) {
            err('Vilarota: the picked file ' + file.name + ' could not be read: ' + e);
        }).then(tellGame);
    });
    document.body.appendChild(input);
    input.click();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vilarotaFilePicked(const char* name) {
    if (pickedHandler) pickedHandler(pickedPath.c_str(), name);
}

bool pageFilesOffered() { return true; }

bool offerDownload(const std::string& name, const std::string& bytes) {
    return downloadBytes(name.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}

void pickFile(const std::string& into, void (*picked)(const char* path, const char* name)) {
    pickedHandler = picked;
    pickedPath = into;
    openFilePicker(into.c_str());
}
