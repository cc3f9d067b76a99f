// The committed desktop icons must be what tools/make_assets draws, and be
// usable icons: the right size, transparent around the round picture, opaque
// in its middle, the car's red present.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "icon.h"
#include "windows_icon.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kIconDir = fs::path(VILAROTA_SOURCE_DIR) / "data" / "icons" / "hicolor";

assets::RgbaImage readPng(const std::string& path) {
    assets::RgbaImage img;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return img;
    image.format = PNG_FORMAT_RGBA;
    img.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, img.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return assets::RgbaImage();
    }
    img.width = int(image.width);
    img.height = int(image.height);
    return img;
}

const uint8_t* pixel(const assets::RgbaImage& img, int x, int y) {
    return &img.rgba[(std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4];
}

std::string pngName(int size) {
    return std::to_string(size) + "x" + std::to_string(size) + "/apps/" + assets::kIconName + ".png";
}

class IconSize : public testing::TestWithParam<int> {};

TEST_P(IconSize, IsARoundOpaquePictureOnTransparency) {
    const int size = GetParam();
    const assets::RgbaImage img = readPng((kIconDir / pngName(size)).string());
    ASSERT_EQ(img.width, size);
    ASSERT_EQ(img.height, size);
    for (int corner : {0, size - 1}) {
        EXPECT_EQ(pixel(img, corner, 0)[3], 0) << "corner";
        EXPECT_EQ(pixel(img, corner, size - 1)[3], 0) << "corner";
    }
    EXPECT_EQ(pixel(img, size / 2, size / 2)[3], 255) << "middle";
    int red = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = pixel(img, x, y);
            if (p[3] == 255 && p[0] > 180 && p[1] < 60 && p[2] < 60) ++red;
        }
    EXPECT_GT(red, size * size / 50) << "the car's red body";
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconSize, testing::Values(48, 128, 256));

// Drawn again into a new folder, the pixels and the SVG text are the committed ones.
TEST(Icons, RegenerateIntoANewFolder) {
    TempDir dir;
    const fs::path out = dir.path / "hicolor";
    ASSERT_TRUE(assets::writeIcons(out.string()));
    for (int size : assets::kIconSizes) {
        const assets::RgbaImage fresh = readPng((out / pngName(size)).string());
        const assets::RgbaImage committed = readPng((kIconDir / pngName(size)).string());
        EXPECT_EQ(fresh.width, size);
        EXPECT_TRUE(fresh.rgba == committed.rgba) << size << " px differs from the committed icon";
    }
    const std::string svg = std::string("scalable/apps/") + assets::kIconName + ".svg";
    EXPECT_EQ(readFile((out / svg).string()), readFile((kIconDir / svg).string()));
    EXPECT_EQ(readFile((out / svg).string()), assets::iconSvg());
}

// The SVG is well formed enough for a viewer: one root element, every shape closed.
TEST(Icons, SvgShapesAreClosedElements) {
    const std::string svg = assets::iconSvg();
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    std::size_t opened = 0, closed = 0;
    for (std::size_t at = svg.find("<polygon"); at != std::string::npos; at = svg.find("<polygon", at + 1)) ++opened;
    for (std::size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1)) ++opened;
    for (std::size_t at = svg.find("/>"); at != std::string::npos; at = svg.find("/>", at + 1)) ++closed;
    EXPECT_EQ(opened, closed);
    EXPECT_GT(opened, 10u);
    EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
}

uint32_t little(const std::string& bytes, std::size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

// The Windows icon compiled into the executable is what make_assets writes,
// and Explorer can read every size of it: the directory names 16, 32, 48 and
// 256 pixels (0 standing for 256), each entry lies inside the file, the small
// ones are bitmaps of twice their height (picture and mask) whose pixels are
// the drawn icon's, transparent corners masked; the largest is a PNG.
TEST(Icons, WindowsIconHoldsEverySizeAsDrawn) {
    const std::string ico = readFile((fs::path(VILAROTA_SOURCE_DIR) / "data" / "windows" / "vilarota.ico").string());
    const std::vector<unsigned char> fresh = assets::windowsIcon();
    ASSERT_EQ(ico, std::string(fresh.begin(), fresh.end())) << "regenerate: make_assets --windows-icon data/windows/vilarota.ico";
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(little(ico, 2, 2), 1u) << "an icon";
    ASSERT_EQ(little(ico, 4, 2), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const int size = assets::kWindowsIconSizes[i];
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(int(uint8_t(ico[entry])), size % 256);
        const uint32_t length = little(ico, entry + 8, 4), offset = little(ico, entry + 12, 4);
        ASSERT_LE(std::size_t(offset) + length, ico.size()) << size;
        if (size == 256) {
            EXPECT_EQ(ico.substr(offset, 4), "\x89PNG");
            continue;
        }
        ASSERT_EQ(little(ico, offset + 8, 4), uint32_t(2 * size)) << size;
        const assets::RgbaImage drawn = assets::drawIcon(size);
        const std::size_t pixels = offset + 40, mask = pixels + std::size_t(size) * size * 4;
        const std::size_t maskRow = (size + 31) / 32 * 4;
        int wrong = 0;
        for (int y = 0; y < size; ++y)  // bitmap rows go bottom up
            for (int x = 0; x < size; ++x) {
                const uint8_t* p = pixel(drawn, x, y);
                const std::size_t at = pixels + (std::size_t(size - 1 - y) * size + x) * 4;
                const bool masked = uint8_t(ico[mask + std::size_t(size - 1 - y) * maskRow + x / 8]) & (0x80 >> (x % 8));
                if (uint8_t(ico[at]) != p[2] || uint8_t(ico[at + 1]) != p[1] || uint8_t(ico[at + 2]) != p[0] ||
                    uint8_t(ico[at + 3]) != p[3] || masked != (p[3] == 0))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << size << " px";
        EXPECT_EQ(uint8_t(ico[pixels + 3]), 0) << "a transparent corner at " << size;
    }
}

}  // namespace
