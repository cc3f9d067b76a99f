// make_assets <output-dir>: writes the game's asset folder.
// make_assets --contact-sheet <png>: all textures on one labelled sheet.
// make_assets --model-sheet <png>: flat-shaded views of the two models.
// make_assets --icons <dir>: the desktop icons as PNG and SVG under dir (data/icons/hicolor).
// make_assets --windows-icon <ico>: the Windows icon (data/windows/vilarota.ico).
#include <cstdio>
#include <cstring>

#include "assets.h"
#include "icon.h"
#include "preview.h"
#include "windows_icon.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0) return assets::writeContactSheet(argv[2]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--model-sheet") == 0) return assets::writeModelSheet(argv[2]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return assets::writeIcons(argv[2]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--windows-icon") == 0) return assets::writeWindowsIcon(argv[2]) ? 0 : 1;
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: make_assets <output-dir> | --contact-sheet <png> | --model-sheet <png> | --icons <dir> | --windows-icon <ico>\n");
        return 2;
    }
    if (!assets::writeAssets(argv[1])) {
        std::fprintf(stderr, "make_assets: can't write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
