/* Compares two screenshots of the same frame, pixel by pixel:
 *   picture_diff A.png B.png MAX_PIXELS [TOLERANCE]
 * A pixel differs when any of its red, green and blue values differ by more
 * than TOLERANCE (0 unless given). Prints "N of M pixels differ (largest
 * difference D)" and exits 0 when N is at most MAX_PIXELS, 1 when more, 2
 * when a picture can't be read or the two are not the same size. */
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    png_uint_32 width, height;
    png_bytep rgb; /* three bytes a pixel, rows top to bottom */
} Picture;

/* Any PNG the game writes or could write, read as 8-bit RGB. */
static int readPicture(const char* path, Picture* picture) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        fprintf(stderr, "picture_diff: %s: %s\n", path, image.message);
        return 0;
    }
    image.format = PNG_FORMAT_RGB;
    picture->width = image.width;
    picture->height = image.height;
    picture->rgb = malloc(PNG_IMAGE_SIZE(image));
    if (!picture->rgb || !png_image_finish_read(&image, NULL, picture->rgb, 0, NULL)) {
        fprintf(stderr, "picture_diff: %s: %s\n", path, picture->rgb ? image.message : "out of memory");
        png_image_free(&image);
        return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        fprintf(stderr, "usage: picture_diff A.png B.png MAX_PIXELS [TOLERANCE]\n");
        return 2;
    }
    const long maxPixels = atol(argv[3]);
    const int tolerance = argc == 5 ? atoi(argv[4]) : 0;
    Picture a, b;
    if (!readPicture(argv[1], &a) || !readPicture(argv[2], &b)) return 2;
    if (a.width != b.width || a.height != b.height) {
        fprintf(stderr, "picture_diff: %s is %ux%u, %s is %ux%u\n", argv[1], (unsigned)a.width, (unsigned)a.height, argv[2],
                (unsigned)b.width, (unsigned)b.height);
        return 2;
    }
    const long pixels = (long)a.width * (long)a.height;
    long differing = 0;
    int largest = 0;
    for (long p = 0; p < pixels; ++p) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = abs(a.rgb[3 * p + c] - b.rgb[3 * p + c]);
            if (d > worst) worst = d;
        }
        if (worst > largest) largest = worst;
        if (worst > tolerance) ++differing;
    }
    printf("%ld of %ld pixels differ (largest difference %d)\n", differing, pixels, largest);
    free(a.rgb);
    free(b.rgb);
    return differing <= maxPixels ? 0 : 1;
}
