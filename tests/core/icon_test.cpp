// The committed desktop icons must be what tools/make_assets draws, and be
// usable icons: the right size, transparent around the round picture, opaque
// in its middle, the car's red present.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "icon.h"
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

}  // namespace
