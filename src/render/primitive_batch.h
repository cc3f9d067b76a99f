// GL 1.x primitives as the plain triangles, lines and points a GLES2/WebGL
// device draws: quads, strips and loops split, lines wider than one pixel
// turned into quads that the vertex shader widens on the screen, and GLU's
// sphere as vertices. No GL here, so the splitting can be tested anywhere.
#pragma once
#include <vector>

// One vertex as the web device's shader takes it. `across` is zero but for
// the corners of a wide line: there xyz is the line's other end and w half
// its width in pixels, negative on one side of the line.
struct BatchVertex {
    float position[3];
    float normal[3];
    float texCoord[2];
    float color[4];
    float across[4];
};

enum class BatchMode { triangles, lines, points };

// The two primitives GLU and GLUT draw that the device's calls do not name.
constexpr unsigned RD_LINE_LOOP = 0x0002;
constexpr unsigned RD_TRIANGLE_STRIP = 0x0005;
constexpr unsigned RD_QUAD_STRIP = 0x0008;

// What `primitive` becomes when lines are `lineWidth` pixels wide.
BatchMode batchModeOf(unsigned primitive, float lineWidth);
// Appends the vertices of `primitive` (RD_POINTS ... RD_QUAD_STRIP) in the
// form batchModeOf names; a last incomplete primitive is dropped, as GL does.
void appendPrimitive(unsigned primitive, float lineWidth, const std::vector<BatchVertex>& vertices,
                     std::vector<BatchVertex>& out);

// A sphere as gluSphere draws it, around the z axis: `stacks` quad strips
// from the top (+z) down, each of 2 * (slices + 1) vertices (lower, upper)
// with smooth outward normals; s runs around from 1 to 0, t from 1 at the
// top to 0 at the bottom.
struct SphereVertex {
    float normal[3];
    float position[3];
    float texCoord[2];
};
std::vector<SphereVertex> sphereStrips(double radius, int slices, int stacks);
