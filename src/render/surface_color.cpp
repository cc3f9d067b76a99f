#include "render/surface_color.h"

#include <GL/gl.h>

void setSurfaceColor(const float emission[4], const float light[4]) {
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
}
