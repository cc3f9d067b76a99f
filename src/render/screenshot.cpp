#include "render/screenshot.h"

#include <png.h>

#include <cstdio>

namespace {

// libpng reports fatal errors by longjmp; everything set up before the jump
// is released by the caller's cleanup below.
bool writeRows(std::FILE* file, const FrameImage& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // GL's first row is the bottom one; PNG rows go top to bottom.
    for (int y = image.height - 1; y >= 0; --y) {
        png_write_row(png, const_cast<png_bytep>(image.at(0, y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const FrameImage& image, std::FILE* file) {
    return image.width > 0 && image.height > 0 && writeRows(file, image) && std::fflush(file) == 0;
}

bool writePng(const FrameImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = writePng(image, file);
    return std::fclose(file) == 0 && ok;
}

bool saveScreenshot(const std::string& path) { return writePng(readFrame(), path); }
