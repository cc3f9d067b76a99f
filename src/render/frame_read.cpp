/*
 * Reads the current viewport's pixels back, three values to a pixel; a viewport without area gives
 * an empty image and no read.
 */
#include "render/screenshot.h"

#include "render/device.h"

FrameImage readFrame() {
    int viewport[4] = {0, 0, 0, 0};
    rdViewportNow(viewport);
    FrameImage image;
    image.width = viewport[2] > 0 ? viewport[2] : 0;
    image.height = viewport[3] > 0 ? viewport[3] : 0;
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    if (image.rgb.empty()) return image;
    rdReadPixels(viewport[0], viewport[1], image.width, image.height, image.rgb.data());
    return image;
}
