// What the GL tests capture from a drawing: the matrix, surface colour and
// texture state each GLUT shape is drawn with, the vertices GL forms through
// feedback mode, and solid-colour textures standing in for the game's own so
// a pixel tells which texture was bound.
#pragma once
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "render/glut_shapes.h"
#include "render/textures.h"

namespace glcapture {

// A column-major 4 by 4 matrix, as GL returns it.
struct Mat {
    double m[16];
};

inline Mat identity() {
    Mat r{};
    for (int i = 0; i < 16; i += 5) r.m[i] = 1;
    return r;
}

inline Mat operator*(const Mat& a, const Mat& b) {
    Mat r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) r.m[col * 4 + row] += a.m[k * 4 + row] * b.m[col * 4 + k];
    return r;
}

inline Mat translation(double x, double y, double z) {
    Mat r = identity();
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
}

inline Mat scaling(double x, double y, double z) {
    Mat r = identity();
    r.m[0] = x, r.m[5] = y, r.m[10] = z;
    return r;
}

// A turn by `degrees` about the x (axis 0), y (1) or z (2) axis, as glRotate.
inline Mat rotation(double degrees, int axis) {
    const double a = degrees * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
    Mat r = identity();
    int i = (axis + 1) % 3, j = (axis + 2) % 3;
    r.m[i * 4 + i] = c, r.m[i * 4 + j] = s, r.m[j * 4 + i] = -s, r.m[j * 4 + j] = c;
    return r;
}

// Whether `actual` holds `expected` within float rounding: 1e-5 of each
// element's size, or of 1 for the small ones.
inline bool sameWithinRounding(const Mat& actual, const Mat& expected) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(actual.m[i] - expected.m[i]) > 1e-5 * std::fmax(1, std::fabs(expected.m[i]))) return false;
    }
    return true;
}

// One GLUT shape as it was drawn.
struct ShapeDrawn {
    ShapeKind kind;
    double size1, size2;
    Mat projection;  // the modelview stays the identity in the 3D pass
    float emission[4];
    float lightDiffuse[4];
};

inline std::vector<ShapeDrawn>& shapesDrawn() {
    static std::vector<ShapeDrawn> shapes;
    return shapes;
}

inline void recordShape(ShapeKind kind, double size1, double size2) {
    ShapeDrawn s{kind, size1, size2, {}, {}, {}};
    glGetDoublev(GL_PROJECTION_MATRIX, s.projection.m);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, s.emission);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, s.lightDiffuse);
    shapesDrawn().push_back(s);
}

// The shapes `draw` draws, starting from an identity projection (selected)
// and modelview, so each captured matrix is the drawing's own transform.
inline std::vector<ShapeDrawn> shapesOf(const std::function<void()>& draw) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    shapesDrawn().clear();
    setShapeObserver(recordShape);
    draw();
    setShapeObserver(nullptr);
    return shapesDrawn();
}

// One vertex GL formed in feedback mode, back in world units.
struct FedVertex {
    float x, y, z;
    float rgba[4];
    float s, t;
};

struct FedPrimitive {
    bool polygon;  // else a line
    std::vector<FedVertex> vertices;
};

// Every polygon and line `draw` forms, with world coordinates within `extent`
// of the origin read back as drawn: the projection is a plain scale by
// 1 / extent and the viewport a large square centred on the window's origin,
// so GL's snapping of window coordinates to a fine grid loses little.
inline std::vector<FedPrimitive> feedbackOf(const std::function<void()>& draw, double extent) {
    std::vector<float> buffer(1 << 20);
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    const int half = std::min(4096, std::min(largest[0], largest[1]) / 2);
    const double toWorld = extent / half;
    glViewport(-half, -half, 2 * half, 2 * half);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScaled(1 / extent, 1 / extent, 1 / extent);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint used = glRenderMode(GL_RENDER);
    glViewport(0, 0, 800, 600);
    std::vector<FedPrimitive> out;
    const int perVertex = 4 + 4 + 4;
    for (GLint i = 0; i < used;) {
        int token = static_cast<int>(buffer[i++]);
        int count = 0;
        if (token == GL_POLYGON_TOKEN) {
            count = static_cast<int>(buffer[i++]);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            count = 2;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += perVertex;
            continue;
        } else {  // pass-through: one value
            i += 1;
            continue;
        }
        FedPrimitive p{token == GL_POLYGON_TOKEN, {}};
        for (int v = 0; v < count; ++v, i += perVertex) {
            const float* f = &buffer[i];
            p.vertices.push_back({static_cast<float>(f[0] * toWorld), static_cast<float>(f[1] * toWorld),
                                  static_cast<float>((2 * f[2] - 1) * extent),
                                  {f[4], f[5], f[6], f[7]}, f[8], f[9]});
        }
        out.push_back(p);
    }
    return out;
}

// A 2 by 2 texture of one colour, with the filters the game sets.
inline TextureId solidTexture(unsigned char r, unsigned char g, unsigned char b) {
    const unsigned char texels[12] = {r, g, b, r, g, b, r, g, b, r, g, b};
    TextureId id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return id;
}

// The fifteen texture handles, each pointed at a texture of its own colour
// for the life of this record, then given back.
struct StandInTextures {
    static constexpr int count = 15;
    TextureId* handles[count] = {&texRes0, &texRes1, &texRes2, &texRes3, &texRoof,
                                 &texCom0, &texCom1, &texCom2, &texInd0, &texSky,
                                 &texGrass, &texRoad, &texMoon, &texNight, &texMessageMoon};
    TextureId saved[count];
    TextureId made[count];

    StandInTextures() {
        for (int i = 0; i < count; ++i) {
            saved[i] = *handles[i];
            const unsigned char* c = color(i);
            made[i] = *handles[i] = solidTexture(c[0], c[1], c[2]);
        }
    }
    ~StandInTextures() {
        for (int i = 0; i < count; ++i) *handles[i] = saved[i];
        glDeleteTextures(count, made);
    }
    // The colour of texture `i`, in the order of `handles`: no two alike,
    // and none grey, so neither a plain surface colour nor the clear colour
    // can pass for one.
    static const unsigned char* color(int i) {
        static const unsigned char colors[count][3] = {
            {200, 40, 10},  {180, 60, 30},  {160, 80, 50},  {140, 100, 70}, {120, 120, 90},
            {100, 140, 110}, {80, 160, 130}, {60, 180, 150}, {40, 200, 170}, {20, 220, 190},
            {10, 30, 230},  {30, 10, 210},  {50, 230, 20},  {70, 210, 40},  {90, 190, 240}};
        return colors[i];
    }
    const unsigned char* colorOf(const TextureId& handle) const {
        for (int i = 0; i < count; ++i)
            if (handles[i] == &handle) return color(i);
        return nullptr;
    }
};

// GL's default material and light colours, which the model drawing changes:
// the pictures of these tests are computed with the defaults.
inline void defaultMaterial() {
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glDisable(GL_COLOR_MATERIAL);
}

}  // namespace glcapture
