#include "shell/screenshot_file.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/file_replace.h"
#include "platform/game_folders.h"
#include "render/device.h"
#include "render/screenshot.h"
#include "world/messages.h"

// The frame just drawn, as "vilarota-YYYYMMDD-HHMMSS.png" in the play folder
// (with a number added if anything holds that name, a link included: the
// picture is only ever a new file). It is read from the back buffer before
// the swap: after it, that buffer's content is undefined.
void takeScreenshot() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "vilarota-%Y%m%d-%H%M%S", std::localtime(&now));
    std::string name;
    const int fd = createFirstFreeName(stamp, ".png", 999, name);
    std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !file) close(fd);
    rdReadBackBuffer();
    bool written = file && writePng(readFrame(), file);
    if (file) written = std::fclose(file) == 0 && written;
    const std::string where = inPlayFolder(name);
    if (written) {
        std::printf("\nVilarota: screenshot saved as %s\n", where.c_str());
        showMessage("Foto da tela salva em " + where);
        return;
    }
    if (fd >= 0) unlink(name.c_str());  // the picture this call began (a wide-character call on Windows)
    std::fprintf(stderr, "Vilarota: could not write the screenshot %s\n", where.c_str());
    showMessage("Nao foi possivel gravar a foto da tela " + where);
}
