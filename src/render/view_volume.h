// The volume a frame can show, as six planes taken from the product of its
// projection and modelview matrices, and a test that tells when a box lies
// wholly outside it: whatever the box holds cannot colour a pixel.
#pragma once

struct ViewVolume {
    double planes[6][4];  // a*x + b*y + c*z + d >= 0 inside, (a, b, c) of length 1
};

// Two opposite corners of an axis-aligned box, in either order.
struct Box3 {
    double a[3];
    double b[3];
};

// `projection` and `modelview` are column-major, as glGetFloatv returns them.
ViewVolume viewVolumeOf(const float projection[16], const float modelview[16]);

// True only when the whole box is outside one of the planes, clear of it by
// a little more than the driver's single-precision rounding could move a
// vertex. A box with a coordinate that is not finite is never outside.
bool boxOutside(const ViewVolume& volume, const Box3& box);
