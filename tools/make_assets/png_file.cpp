/*
 * Encodes rows of pixels as a PNG in memory through libpng, and optionally saves the result. The
 * caller supplies each row through a callback, top row first, and an empty result means failure.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A real function is passed because libpng's default flush would treat the byte vector as a FILE.
void flushNothing(png_structp) {}

}  // namespace

std::vector<unsigned char> encodePng(int width, int height, int channels,
                                     const std::function<const unsigned char*(int y)>& row) {
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null checks must come before png_jmpbuf uses the pointer. Later libpng errors jump back
    // here, clean up and return nothing.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

bool writePng(const std::string& path, int width, int height, int channels,
              const std::function<const unsigned char*(int y)>& row) {
    const std::vector<unsigned char> bytes = encodePng(width, height, channels, row);
    // Encoding is finished before the file is opened, so a failed encoding leaves an existing file
    // untouched.
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it can also report a
    // failure to write buffered data.
    return std::fclose(f) == 0 && written;
}
