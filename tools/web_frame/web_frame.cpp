// The screenshot tool's shots drawn in the browser through the web render
// device: each shot named in the page's query (?day.png,night.png; all when
// there is none) is drawn twice, as the Linux tool draws it (the second
// frame timed, "frame NAME: N ms"), then its pixels
// are printed to the console as base64 lines ("shot NAME WIDTH HEIGHT",
// "pixels ...", "end NAME"), RGB rows bottom first; "done" ends the run.
// scripts/web-frame.sh builds it, runs it in headless Chromium and compares
// the pictures with the Linux tool's.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "render/device.h"
#include "screenshots/sample_scenes.h"

void playedFrame() {
    beginFrame();
    composeFrame();
    endFrame();
}

namespace {

constexpr int width = 800, height = 600;

std::string base64(const std::uint8_t* data, size_t size) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const std::uint32_t b0 = data[i], b1 = i + 1 < size ? data[i + 1] : 0, b2 = i + 2 < size ? data[i + 2] : 0;
        const std::uint32_t triple = b0 << 16 | b1 << 8 | b2;
        out += digits[triple >> 18 & 63];
        out += digits[triple >> 12 & 63];
        out += i + 1 < size ? digits[triple >> 6 & 63] : '=';
        out += i + 2 < size ? digits[triple & 63] : '=';
    }
    return out;
}

// The console takes long lines badly: the picture goes out in pieces.
void printPixels(const char* name) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    rdReadPixels(0, 0, width, height, rgb.data());
    std::printf("shot %s %d %d\n", name, width, height);
    const size_t piece = 3 * 8192;
    for (size_t at = 0; at < rgb.size(); at += piece) {
        const size_t size = rgb.size() - at < piece ? rgb.size() - at : piece;
        std::printf("pixels %s\n", base64(rgb.data() + at, size).c_str());
    }
    std::printf("end %s\n", name);
}

bool wanted(const std::string& query, const char* file) {
    if (query.empty()) return true;
    const std::string list = "," + query + ",";
    return list.find("," + std::string(file) + ",") != std::string::npos;
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = true;
    attributes.antialias = false;
    attributes.preserveDrawingBuffer = true;
    attributes.majorVersion = 1;
    emscripten_set_canvas_element_size("#canvas", width, height);
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::printf("web_frame: no WebGL context\n");
        std::printf("done\n");
        return 1;
    }
    char* search = emscripten_run_script_string("decodeURIComponent(location.search.slice(1))");
    const std::string query = search ? search : "";
    rdViewport(0, 0, width, height);
    prepareShots();
    for (const Shot& shot : sampleShots()) {
        if (!wanted(query, shot.file)) continue;
        setUpShot(shot, width, height);
        playedFrame();
        const double start = emscripten_get_now();
        playedFrame();
        rdFinish();
        std::printf("frame %s: %.1f ms\n", shot.file, emscripten_get_now() - start);
        printPixels(shot.file);
    }
    std::printf("done\n");
    return 0;
}
