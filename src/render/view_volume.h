// The volume a frame can show, as six planes taken from the product of its
// projection and modelview matrices, and a test that tells when a bounding
// sphere lies wholly outside it: such an object cannot colour a pixel.
#pragma once

struct ViewVolume {
    double planes[6][4];  // a*x + b*y + c*z + d >= 0 inside; not normalised
};

// `projection` and `modelview` are column-major, as glGetFloatv returns them.
ViewVolume viewVolumeOf(const float projection[16], const float modelview[16]);

// True only when the whole sphere is outside one of the planes. A centre or
// radius that is not finite is never reported outside.
bool sphereOutside(const ViewVolume& volume, double x, double y, double z, double radius);
