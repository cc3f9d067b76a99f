// Windows bitmap (DIB/BMP) decoding into a plain RGB image, and the game's
// image loader that checks a file exists before decoding it. Failures print
// one line on standard error and give no image; bad files never crash it.
#pragma once
#include <cstddef>
#include <optional>
#include <vector>

// A decoded picture: width * height * 3 bytes, red, green, blue per pixel,
// rows without any alignment padding, the bottom row of the picture first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// Accepted: BMP files with the 14-byte "BM" file header (pixels at the offset
// it gives) and packed DIBs without it (pixels right after the colour table);
// the 12-byte core header (3-byte palette entries; 1, 4, 8 or 24 bits) and
// the 40-byte info header (4-byte palette entries, biClrUsed honoured; 1, 4,
// 8, 16, 24 or 32 bits); uncompressed, RLE8, RLE4 and bit fields (16 and 32
// bits; 16-bit default 5-5-5, 32-bit default 8-8-8); bottom-up and top-down
// rows (RLE is bottom-up only).
//
// Bounds: uncompressed data must be wholly inside the buffer before anything
// is allocated, so the image is never more than 24 times the input's size.
// An RLE image may hold no more pixels than its stream could paint, 128 per
// byte (an encoded run paints 255 pixels with two bytes), so it is never more
// than 384 times the input's size; a larger one is a conversion error.
// Pixels an RLE stream never writes take palette colour 0. Pixels of a run
// past the end of its row are dropped (ImageMagick encodes each row's padding
// as pixels); runs above the top row, deltas and end-of-line codes must stay
// inside the image, a kept pixel's palette index must exist in the colour
// table, and the stream must end with its end-of-bitmap code.
//
// Messages on failure (standard error, one line each):
//   "Failed to open DIB file <path>."  the file cannot be opened or read, is
//                                      not a regular file (a pipe, a device,
//                                      a folder) or is empty (decodeDib only)
//   "DIB file <path> is larger than 512 MB."
//                                      (decodeDib only; nothing is read)
//   "Unknown DIB file format."         header size neither 12 nor 40
//   "Out of memory."                   the image or file cannot be allocated
//   "Image file conversion error."     anything else that cannot be decoded
std::optional<RgbImage> decodeDibMemory(const unsigned char* data, size_t size);

// Twice a 8192 × 8192 picture at 32 bits: more than any texture the game
// draws, and few enough bytes to hold with their decoded picture.
constexpr size_t dibMaxFileSize = size_t(512) << 20;
std::optional<RgbImage> decodeDib(const char* path);

// The game's loader: the path is written the game's way (backslashes). A file
// that cannot be opened gives no image and no message; otherwise decodeDib.
std::optional<RgbImage> loadImage(const char* gamePath);
