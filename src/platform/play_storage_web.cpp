// The page's side of play_storage.h: the copies themselves are
// play_storage_web.js's (linked in with --pre-js), each begun at once; the
// page's hiding and leaving run the game's keeping of its play here, then
// one more copy for anything changed without a kept file.
#include "platform/play_storage.h"

#include <emscripten.h>

namespace {

void (*keepPlay)() = nullptr;
bool listening = false;

EM_JS(void, copyPlayFolder, (), {
    if (Module.vilarotaKeepFiles) Module.vilarotaKeepFiles();
});

// visibilitychange to hidden comes first when a tab closes or goes to the
// background, pagehide when the page is left; a mobile browser may end a
// hidden page without either coming again. IndexedDB work begun in them
// normally completes.
EM_JS(void, listenForPageClose, (), {
    if (typeof window != 'object') return;  // no page (node)
    function pageMayClose() {
        try {
            Module._vilarotaPageMayClose();
        } catch (e) {
            err('Vilarota: the play could not be kept as the page closed: ' + e);
        }
    }
    window.addEventListener('pagehide', pageMayClose);
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState == 'hidden') pageMayClose();
    });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vilarotaPageMayClose() {
    if (!keepPlay) return;
    keepPlay();
    copyPlayFolder();
}

void keepWrittenFiles() { copyPlayFolder(); }

void onPageMayClose(void (*keep)()) {
    keepPlay = keep;
    if (!listening && keep) listenForPageClose();
    listening = listening || keep;
}
