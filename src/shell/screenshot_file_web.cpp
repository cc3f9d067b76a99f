// F12 in a page: the frame read back before the swap, encoded as PNG by the
// page (a 2D canvas's toBlob) and offered as the download
// "vilarota-YYYYMMDD-HHMMSS.png"; the browser says where it went.
#include <emscripten.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "render/device.h"
#include "render/screenshot.h"
#include "shell/screenshot_file.h"
#include "world/messages.h"

namespace {

// RGB rows bottom first, as GL reads them, into the picture's rows top first.
// False when the page can't make a picture.
EM_JS(int, offerPictureDownload, (const char* name, const unsigned char* rgb, int width, int height), {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d');
    if (!context || !canvas.toBlob) return 0;
    var picture = context.createImageData(width, height);
    var out = picture.data;
    for (var y = 0; y < height; y++) {
        var from = rgb + (height - 1 - y) * width * 3;
        var to = y * width * 4;
        for (var x = 0; x < width; x++) {
            out[to + 4 * x] = HEAPU8[from + 3 * x];
            out[to + 4 * x + 1] = HEAPU8[from + 3 * x + 1];
            out[to + 4 * x + 2] = HEAPU8[from + 3 * x + 2];
            out[to + 4 * x + 3] = 255;
        }
    }
    context.putImageData(picture, 0, 0);
    var fileName = UTF8ToString(name);
    canvas.toBlob(function(blob) {
        if (!blob) {
            console.error('Vilarota: could not encode the screenshot ' + fileName);
            return;
        }
        var link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = fileName;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
        if (Module.vilarotaScreenshot) Module.vilarotaScreenshot(fileName, blob);
    }, 'image/png');
    return 1;
});

}  // namespace

void takeScreenshot() {
    char stamp[40];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "vilarota-%Y%m%d-%H%M%S.png", std::localtime(&now));
    rdReadBackBuffer();
    const FrameImage frame = readFrame();
    if (frame.width > 0 && frame.height > 0 && offerPictureDownload(stamp, frame.rgb.data(), frame.width, frame.height)) {
        std::printf("\nVilarota: screenshot offered as the download %s\n", stamp);
        showMessage(std::string("Foto da tela salva em ") + stamp);
        return;
    }
    std::fprintf(stderr, "Vilarota: could not make the screenshot %s\n", stamp);
    showMessage(std::string("Nao foi possivel gravar a foto da tela ") + stamp);
}
