// The web back end of the render device: GL 1.x's fixed pipeline, as much of
// it as the game uses, over WebGL1. The matrices live in memory; begin/end,
// the meshes, the shapes, the sphere, the coloured arrays and the text
// become triangles, lines and points, queued by 16-bit index with the state
// they are drawn with (runs that draw alike merged into one draw) and drawn
// from one upload of their vertices when the context must show them, by one
// of two shader programs (render/webgl_program.h). Queued vertices are put in
// clip coordinates and lit here, so runs that differ only in their matrices
// or materials merge (the game moves each building on the projection stack);
// wide lines keep their matrices and lighting for the shader, which widens them.
#include "render/device.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/device_matrix.h"
#include "render/glyph_fonts.h"
#include "render/primitive_batch.h"
#include "render/webgl_program.h"

namespace {

struct Material {
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    float specular[4] = {0, 0, 0, 1};
    float emission[4] = {0, 0, 0, 1};
    float shininess = 0;
};

struct Light {
    float ambient[4] = {0, 0, 0, 1};
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {1, 1, 1, 1};
    float position[4] = {0, 0, 1, 0};  // in eye coordinates
};

// Every setting the device keeps; rdPushAllAttrib saves all of it.
struct Settings {
    bool lighting = false, light0 = false, colorMaterial = false, fog = false, texture2D = false;
    bool depthTest = false, blend = false, scissorTest = false, cullFace = false;
    float clearColor[4] = {0, 0, 0, 0};
    int viewport[4] = {0, 0, 0, 0};
    int scissor[4] = {0, 0, 0, 0};
    float lineWidth = 1, pointSize = 1;
    unsigned blendSource = GL_ONE, blendDestination = GL_ZERO;
    unsigned shadeModel = RD_SMOOTH;
    unsigned texture = 0;
    float color[4] = {1, 1, 1, 1};
    float normal[3] = {0, 0, 1};
    float texCoord[2] = {0, 0};
    Material material;
    Light light;
    float fogDensity = 1;
    float fogColor[4] = {0, 0, 0, 0};
    bool projectionCurrent = false;
    // The raster position in window pixels, its depth and colour.
    float rasterX = 0, rasterY = 0, rasterDepth = 0;
    float rasterColor[4] = {1, 1, 1, 1};
    bool rasterValid = true;
};

// The uniforms, each with its place in the device's record of what it sent.
enum UniformSlot {
    slotProjection, slotModelview, slotNormalMatrix, slotViewportSize, slotPointSize, slotLighting, slotLight0,
    slotColorMaterial, slotLightDirection, slotLightAmbient, slotLightDiffuse, slotLightSpecular, slotMaterialAmbient,
    slotMaterialDiffuse, slotMaterialSpecular, slotMaterialEmission, slotShininess, slotTexturing, slotFog,
    slotFogDensity, slotFogColor, slotEyeZRow, uniformSlots
};
// Depth test, blend, scissor test, cull face, the blend factors, viewport, scissor.
constexpr int fragmentValues = 14;

// What the vertices gathered so far are waiting to be drawn as.
enum class BatchKind { geometry, text12, text18 };

// What a batch is drawn with, taken when its first vertices are gathered:
// the settings and matrices that reach the shader and the fragment stage,
// with those a kind of batch does not use put to fixed values, so two
// batches that would draw alike compare equal.
struct DrawState {
    Settings s;
    Matrix4 projection, modelview;
    BatchKind kind = BatchKind::geometry;
    BatchMode mode = BatchMode::triangles;
    bool wide = false;  // lines wider than a pixel, widened by the shader
    bool transformed = false;  // the vertices are in clip coordinates, the matrices the identity
};

// A queued vertex as it is sent: the position in clip coordinates and the
// eye z for fog when the device transformed it, else in object coordinates
// with w = 1 and an eye z of 0 (the shader takes its own).
struct StreamVertex {
    float position[4];
    float eyeZ;
    float normal[3];
    float texCoord[2];
    float color[4];
    float across[4];
};

// A run of `count` indices of `indices` from `first`, drawn as one.
struct QueuedDraw {
    DrawState state;
    size_t first, count;
};

struct GlyphAtlas {
    GLuint texture = 0;
    int width = 0, height = 0, cellWidth = 0;
};

struct Device {
    WebglProgram programs[2];  // without and with wide lines
    int inUse = 0;             // which of them the context uses
    GLuint stream = 0, indexStream = 0;
    MatrixStacks matrices;
    Settings s;
    std::vector<Settings> saved;
    unsigned primitive = RD_POINTS;
    std::vector<BatchVertex> open;  // between rdBegin and rdEnd
    std::vector<BatchVertex> made;  // one primitive's vertices as the batch makes them
    std::vector<StreamVertex> pending;  // the vertices of every draw queued
    std::vector<std::uint16_t> indices;  // into `pending`, run after run
    std::vector<QueuedDraw> queued;
    GlyphAtlas atlases[2];
    // What the context was last given, so a draw sends only what changed;
    // each program keeps its own uniforms.
    float sent[2][uniformSlots][16] = {};
    bool sentKnown[2][uniformSlots] = {};
    int sentFragment[fragmentValues] = {};
    bool sentFragmentKnown = false;
    GLuint boundTexture = 0;
    bool streamLayout = false;  // the attributes point into `stream`
};

Device& dev();

void copy4(float* to, const float* from) { std::memcpy(to, from, 4 * sizeof(float)); }

// The inverse transpose of the modelview's upper 3x3, which turns normals.
void normalMatrix(const Matrix4& m, float out[9]) {
    auto a = [&m](int row, int column) { return m.m[column * 4 + row]; };
    const float c[9] = {a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
                        a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0), a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2),
                        a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0), a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1),
                        a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
                        a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)};
    const float det = a(0, 0) * c[0] + a(0, 1) * c[1] + a(0, 2) * c[2];
    // c holds the cofactors row by row; the inverse transpose is c / det,
    // which column-major storage takes column by column.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out[column * 3 + row] = det != 0 ? c[row * 3 + column] / det : (row == column ? 1.0f : 0.0f);
}

void setCapability(GLenum capability, bool on) {
    if (on) glEnable(capability);
    else glDisable(capability);
}

// The fragment settings GL keeps in the context, put there before a draw
// when they changed.
void applyFragmentState(const Settings& s) {
    Device& d = dev();
    const int now[fragmentValues] = {s.depthTest, s.blend, s.scissorTest, s.cullFace,
                                     static_cast<int>(s.blendSource), static_cast<int>(s.blendDestination),
                                     s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3],
                                     s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]};
    if (d.sentFragmentKnown && std::memcmp(now, d.sentFragment, sizeof now) == 0) return;
    std::memcpy(d.sentFragment, now, sizeof now);
    d.sentFragmentKnown = true;
    setCapability(GL_DEPTH_TEST, s.depthTest);
    setCapability(GL_BLEND, s.blend);
    setCapability(GL_SCISSOR_TEST, s.scissorTest);
    setCapability(GL_CULL_FACE, s.cullFace);
    glBlendFunc(s.blendSource, s.blendDestination);
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    glScissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
}

// True when `values` differ from what `slot` last sent, which they become.
bool fresh(UniformSlot slot, const float* values, int count) {
    Device& d = dev();
    float* was = d.sent[d.inUse][slot];
    const size_t bytes = sizeof(float) * static_cast<size_t>(count);
    if (d.sentKnown[d.inUse][slot] && std::memcmp(was, values, bytes) == 0) return false;
    std::memcpy(was, values, bytes);
    d.sentKnown[d.inUse][slot] = true;
    return true;
}

void sendFloats(UniformSlot slot, int location, const float* values, int count) {
    if (!fresh(slot, values, count)) return;
    switch (count) {
        case 1: return glUniform1f(location, values[0]);
        case 2: return glUniform2fv(location, 1, values);
        case 3: return glUniform3fv(location, 1, values);
        case 4: return glUniform4fv(location, 1, values);
        case 9: return glUniformMatrix3fv(location, 1, GL_FALSE, values);
        default: return glUniformMatrix4fv(location, 1, GL_FALSE, values);
    }
}

void sendInt(UniformSlot slot, int location, int value) {
    const float asFloat = static_cast<float>(value);
    if (fresh(slot, &asFloat, 1)) glUniform1i(location, value);
}

void bindTexture(GLuint texture) {
    Device& d = dev();
    if (d.boundTexture == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    d.boundTexture = texture;
}

void applyUniforms(const DrawState& state) {
    Device& d = dev();
    const int program = state.wide ? 1 : 0;
    if (d.inUse != program) glUseProgram(d.programs[program].program);
    d.inUse = program;
    const Settings& s = state.s;
    const WebglUniforms& u = d.programs[program].at;
    const bool text = state.kind != BatchKind::geometry;
    sendFloats(slotProjection, u.projection, state.projection.m, 16);
    const Matrix4& modelview = state.modelview;
    if (fresh(slotModelview, modelview.m, 16)) {
        glUniformMatrix4fv(u.modelview, 1, GL_FALSE, modelview.m);
        float normals[9];
        normalMatrix(modelview, normals);
        sendFloats(slotNormalMatrix, u.normalMatrix, normals, 9);
    }
    const float viewportSize[2] = {static_cast<float>(s.viewport[2]), static_cast<float>(s.viewport[3])};
    sendFloats(slotViewportSize, u.viewportSize, viewportSize, 2);
    sendFloats(slotPointSize, u.pointSize, &s.pointSize, 1);
    sendInt(slotLighting, u.lighting, s.lighting);
    sendInt(slotLight0, u.light0, s.light0);
    sendInt(slotColorMaterial, u.colorMaterial, s.colorMaterial);
    sendFloats(slotLightDirection, u.lightDirection, s.light.position, 3);
    sendFloats(slotLightAmbient, u.lightAmbient, s.light.ambient, 4);
    sendFloats(slotLightDiffuse, u.lightDiffuse, s.light.diffuse, 4);
    sendFloats(slotLightSpecular, u.lightSpecular, s.light.specular, 4);
    sendFloats(slotMaterialAmbient, u.materialAmbient, s.material.ambient, 4);
    sendFloats(slotMaterialDiffuse, u.materialDiffuse, s.material.diffuse, 4);
    sendFloats(slotMaterialSpecular, u.materialSpecular, s.material.specular, 4);
    sendFloats(slotMaterialEmission, u.materialEmission, s.material.emission, 4);
    sendFloats(slotShininess, u.shininess, &s.material.shininess, 1);
    int texturing = texturingNone;
    if (text) {
        texturing = texturingGlyph;
        bindTexture(d.atlases[state.kind == BatchKind::text18 ? 1 : 0].texture);
    } else if (s.texture2D && s.texture != 0) {
        texturing = texturingModulate;
        bindTexture(s.texture);
    }
    sendInt(slotTexturing, u.texturing, texturing);
    sendInt(slotFog, u.fog, s.fog);
    sendFloats(slotFogDensity, u.fogDensity, &s.fogDensity, 1);
    sendFloats(slotFogColor, u.fogColor, s.fogColor, 3);
    static const float eyeZGiven[4] = {0, 0, 0, 0}, eyeZOfEye[4] = {0, 0, 1, 0};
    sendFloats(slotEyeZRow, u.eyeZRow, state.transformed ? eyeZGiven : eyeZOfEye, 4);
}

// Every attribute from its array in the stream, `stride` bytes a vertex.
void pointAttributes(GLsizei stride, const int offsets[6]) {
    const GLint sizes[6] = {4, 3, 2, 4, 4, 1};
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsets[i])));
    }
}

GLenum glMode(BatchMode mode) {
    return mode == BatchMode::points ? GL_POINTS : mode == BatchMode::lines ? GL_LINES : GL_TRIANGLES;
}

// The state a batch of `kind` and `mode` gathered now is drawn with. Text
// is drawn in normalised device coordinates, unlit and without fog; the
// texture counts only while texturing is on.
DrawState currentState(BatchKind kind, BatchMode mode, bool wide) {
    const Device& d = dev();
    DrawState state;
    state.s = d.s;
    state.kind = kind;
    state.mode = mode;
    state.wide = wide;
    if (kind == BatchKind::geometry) {
        state.projection = topProjection(d.matrices);
        state.modelview = topModelview(d.matrices);
    } else {
        state.projection = state.modelview = identityMatrix();
        state.s.lighting = state.s.fog = false;
    }
    if (!state.s.texture2D) state.s.texture = 0;
    // Colour material takes ambient and diffuse from the vertices.
    if (state.s.colorMaterial) {
        const Material unused;
        copy4(state.s.material.ambient, unused.ambient);
        copy4(state.s.material.diffuse, unused.diffuse);
    }
    return state;
}

bool sameFloats(const float* a, const float* b, int count) {
    return std::memcmp(a, b, sizeof(float) * static_cast<size_t>(count)) == 0;
}

bool sameMaterial(const Material& a, const Material& b) {
    return sameFloats(a.ambient, b.ambient, 4) && sameFloats(a.diffuse, b.diffuse, 4) &&
           sameFloats(a.specular, b.specular, 4) && sameFloats(a.emission, b.emission, 4) &&
           sameFloats(&a.shininess, &b.shininess, 1);
}

bool sameLight(const Light& a, const Light& b) {
    return sameFloats(a.ambient, b.ambient, 4) && sameFloats(a.diffuse, b.diffuse, 4) &&
           sameFloats(a.specular, b.specular, 4) && sameFloats(a.position, b.position, 4);
}

// True when batches of `a` and `b` draw alike, so one draw can take both.
// Lighting's and fog's values count only while they are on.
bool sameDraw(const DrawState& a, const DrawState& b) {
    const Settings &x = a.s, &y = b.s;
    if (a.kind != b.kind || a.mode != b.mode || a.wide != b.wide || a.transformed != b.transformed) return false;
    if (x.lighting != y.lighting || x.fog != y.fog || x.texture != y.texture || x.depthTest != y.depthTest ||
        x.blend != y.blend || x.scissorTest != y.scissorTest || x.cullFace != y.cullFace ||
        x.blendSource != y.blendSource || x.blendDestination != y.blendDestination || x.pointSize != y.pointSize)
        return false;
    if (std::memcmp(x.viewport, y.viewport, sizeof x.viewport) != 0 ||
        std::memcmp(x.scissor, y.scissor, sizeof x.scissor) != 0)
        return false;
    if (!sameFloats(a.projection.m, b.projection.m, 16) || !sameFloats(a.modelview.m, b.modelview.m, 16)) return false;
    if (x.lighting && (x.light0 != y.light0 || x.colorMaterial != y.colorMaterial ||
                       !sameMaterial(x.material, y.material) || !sameLight(x.light, y.light)))
        return false;
    if (x.fog && (x.fogDensity != y.fogDensity || !sameFloats(x.fogColor, y.fogColor, 3))) return false;
    return true;
}

// Draws what is queued, each run with the state it was gathered with, from
// one upload of all their vertices and indices.
void flush() {
    Device& d = dev();
    if (d.queued.empty() || d.programs[0].program == 0 || d.programs[1].program == 0) {
        d.pending.clear();
        d.indices.clear();
        d.queued.clear();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, d.stream);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.pending.size() * sizeof(StreamVertex)),
                 d.pending.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.indexStream);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint16_t)),
                 d.indices.data(), GL_STREAM_DRAW);
    if (!d.streamLayout) {
        const int offsets[6] = {offsetof(StreamVertex, position), offsetof(StreamVertex, normal),
                                offsetof(StreamVertex, texCoord), offsetof(StreamVertex, color),
                                offsetof(StreamVertex, across),   offsetof(StreamVertex, eyeZ)};
        pointAttributes(sizeof(StreamVertex), offsets);
        d.streamLayout = true;
    }
    for (const QueuedDraw& draw : d.queued) {
        applyFragmentState(draw.state.s);
        applyUniforms(draw.state);
        glDrawElements(glMode(draw.state.mode), static_cast<GLsizei>(draw.count), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(draw.first * sizeof(std::uint16_t)));
    }
    d.pending.clear();
    d.indices.clear();
    d.queued.clear();
}

// `m` times the column (x, y, z, w), summed in the order a shader's
// matrix product sums, in the same float arithmetic.
void transform4(const Matrix4& m, const float in[4], float out[4]) {
    for (int row = 0; row < 4; ++row)
        out[row] = m.m[row] * in[0] + m.m[4 + row] * in[1] + m.m[8 + row] * in[2] + m.m[12 + row] * in[3];
}

// The vertex as sent untransformed: object coordinates with w = 1.
StreamVertex streamVertex(const BatchVertex& v) {
    StreamVertex out;
    std::memcpy(out.position, v.position, sizeof v.position);
    out.position[3] = 1;
    out.eyeZ = 0;
    std::memcpy(out.normal, v.normal, sizeof v.normal);
    std::memcpy(out.texCoord, v.texCoord, sizeof v.texCoord);
    copy4(out.color, v.color);
    copy4(out.across, v.across);
    return out;
}

float clamped(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// GL 1.x lighting of one vertex, as the shader lights it (normalising by
// the reciprocal square root and raising to a power through exp2 and log2,
// as a GPU does): emission, the
// scene's ambient (0.2), then light 0's ambient, diffuse and specular, with
// the normal in eye coordinates; colour material takes ambient and diffuse
// from the vertex colour. The colour becomes the lit one.
void lightVertex(const Settings& s, const float n[3], float color[4]) {
    float vertex[4];
    for (int k = 0; k < 4; ++k) vertex[k] = clamped(color[k]);
    const float* ambient = s.colorMaterial ? vertex : s.material.ambient;
    const float* diffuse = s.colorMaterial ? vertex : s.material.diffuse;
    float c[3];
    for (int k = 0; k < 3; ++k) c[k] = s.material.emission[k] + ambient[k] * 0.2f;
    if (s.light0) {
        const float* p = s.light.position;
        const float toUnit = 1 / std::sqrt(dot3(p, p));
        const float l[3] = {p[0] * toUnit, p[1] * toUnit, p[2] * toUnit};
        const float nl = dot3(n, l);
        for (int k = 0; k < 3; ++k) c[k] += ambient[k] * s.light.ambient[k];
        if (nl > 0) {
            for (int k = 0; k < 3; ++k) c[k] += nl * diffuse[k] * s.light.diffuse[k];
            float h[3] = {l[0], l[1], l[2] + 1};
            const float hToUnit = 1 / std::sqrt(dot3(h, h));
            for (float& x : h) x *= hToUnit;
            const float nh = dot3(n, h);
            if (nh > 0) {
                const float shine = std::exp2(s.material.shininess * std::log2(nh));
                for (int k = 0; k < 3; ++k) c[k] += shine * s.material.specular[k] * s.light.specular[k];
            }
        }
    }
    for (int k = 0; k < 3; ++k) color[k] = clamped(c[k]);
    color[3] = clamped(diffuse[3]);
}

// The vertices to clip coordinates through the state's matrices, their
// eye z beside them, their normals turned into eye coordinates and, with
// lighting on, their colours lit, as the shader would; the state's matrices
// then become the identity and its lighting off, so runs that differ in
// matrices or materials draw alike.
void transformVertices(DrawState& state, StreamVertex* vertices, size_t count) {
    float normals[9];
    normalMatrix(state.modelview, normals);
    for (StreamVertex* v = vertices; v != vertices + count; ++v) {
        float eye[4], n[3];
        transform4(state.modelview, v->position, eye);
        transform4(state.projection, eye, v->position);
        v->eyeZ = eye[2];
        for (int row = 0; row < 3; ++row)
            n[row] = normals[row] * v->normal[0] + normals[3 + row] * v->normal[1] + normals[6 + row] * v->normal[2];
        std::memcpy(v->normal, n, sizeof n);
        if (state.s.lighting) lightVertex(state.s, n, v->color);
    }
    state.s.lighting = false;
    state.projection = state.modelview = identityMatrix();
    state.transformed = true;
}

// The room left for vertices drawn by 16-bit index.
constexpr size_t maxQueuedVertices = 65536;

// `vertices` and `indices` into them join the last run queued when they
// draw alike, else start a run of their own; what is queued is drawn first
// when the vertices would not fit. The settings' calls draw nothing: the
// runs are drawn when the context must show them (a clear, a read-back).
void queueIndexed(DrawState state, const std::vector<BatchVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    Device& d = dev();
    if (vertices.empty() || indices.empty()) return;
    if (d.pending.size() + vertices.size() > maxQueuedVertices) flush();
    const size_t base = d.pending.size(), first = d.indices.size();
    for (const BatchVertex& v : vertices) d.pending.push_back(streamVertex(v));
    if (!state.wide) transformVertices(state, &d.pending[base], vertices.size());
    for (std::uint32_t index : indices) d.indices.push_back(static_cast<std::uint16_t>(base + index));
    if (!d.queued.empty() && sameDraw(state, d.queued.back().state)) d.queued.back().count += indices.size();
    else d.queued.push_back({state, first, indices.size()});
}

// A primitive's vertices as triangles, lines or points, each vertex once
// (in runs short enough to be indexed).
void gatherWith(const DrawState& state, unsigned primitive, const std::vector<BatchVertex>& vertices) {
    Device& d = dev();
    d.made.clear();
    appendPrimitive(primitive, d.s.lineWidth, vertices, d.made);
    const size_t perVertex = state.mode == BatchMode::triangles ? 3 : state.mode == BatchMode::lines ? 2 : 1;
    const size_t run = maxQueuedVertices / 2 / perVertex * perVertex;
    for (size_t start = 0; start < d.made.size(); start += run) {
        const size_t count = std::min(run, d.made.size() - start);
        std::vector<BatchVertex> part(d.made.begin() + static_cast<std::ptrdiff_t>(start),
                                      d.made.begin() + static_cast<std::ptrdiff_t>(start + count));
        std::vector<std::uint32_t> indices(count);
        for (size_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint32_t>(i);
        queueIndexed(state, part, indices);
    }
}

void gather(unsigned primitive, const std::vector<BatchVertex>& vertices, BatchKind kind) {
    const float width = dev().s.lineWidth;
    const bool line = primitive == RD_LINES || primitive == RD_LINE_STRIP || primitive == RD_LINE_LOOP;
    gatherWith(currentState(kind, batchModeOf(primitive, width), line && width > 1), primitive, vertices);
}

BatchVertex currentVertex(float x, float y, float z) {
    const Settings& s = dev().s;
    BatchVertex v{};
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    std::memcpy(v.normal, s.normal, sizeof v.normal);
    std::memcpy(v.texCoord, s.texCoord, sizeof v.texCoord);
    copy4(v.color, s.color);
    return v;
}

void changeMatrix(const Matrix4& by) {
    multiplyCurrent(dev().matrices, by);
}

bool* capabilityFlag(Settings& s, unsigned capability) {
    switch (capability) {
        case RD_FOG: return &s.fog;
        case RD_LIGHTING: return &s.lighting;
        case RD_COLOR_MATERIAL: return &s.colorMaterial;
        case RD_CULL_FACE: return &s.cullFace;
        case RD_DEPTH_TEST: return &s.depthTest;
        case RD_BLEND: return &s.blend;
        case RD_SCISSOR_TEST: return &s.scissorTest;
        case RD_TEXTURE_2D: return &s.texture2D;
        case RD_LIGHT0: return &s.light0;
        default: return nullptr;
    }
}

// While colour material is on, the material's ambient and diffuse follow
// the current colour, and keep the last one when it is turned off.
void trackColorMaterial() {
    Settings& s = dev().s;
    if (!s.colorMaterial) return;
    copy4(s.material.ambient, s.color);
    copy4(s.material.diffuse, s.color);
}

void setColor(float r, float g, float b, float a) {
    Settings& s = dev().s;
    s.color[0] = r;
    s.color[1] = g;
    s.color[2] = b;
    s.color[3] = a;
    trackColorMaterial();
}

// One font's glyphs side by side in an alpha texture, 16 to a row, each in
// a cell as wide as the widest glyph; a set bit is opaque.
GlyphAtlas buildAtlas(TextFont font) {
    const GlyphFont& f = glyphFont(font);
    GlyphAtlas a;
    for (int c = 0; c < 256; ++c) a.cellWidth = std::max(a.cellWidth, glyphAdvance(font, static_cast<unsigned char>(c)));
    a.cellWidth = std::max(a.cellWidth, 1);
    a.width = 16 * a.cellWidth;
    a.height = 16 * f.height;
    std::vector<unsigned char> texels(static_cast<size_t>(a.width) * a.height, 0);
    for (int c = 0; c < 256; ++c) {
        const int advance = glyphAdvance(font, static_cast<unsigned char>(c));
        const unsigned char* rows = glyphRows(font, static_cast<unsigned char>(c));
        const int rowBytes = (advance + 7) / 8;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < advance; ++x) {
                if (!(rows[y * rowBytes + x / 8] & (0x80 >> (x % 8)))) continue;
                const int tx = (c % 16) * a.cellWidth + x, ty = (c / 16) * f.height + y;
                texels[static_cast<size_t>(ty) * a.width + tx] = 255;
            }
        }
    }
    glGenTextures(1, &a.texture);
    glBindTexture(GL_TEXTURE_2D, a.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, a.width, a.height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return a;
}

// Made on the first call, when the page has made its WebGL context current.
Device& dev() {
    static Device* device = nullptr;
    if (device) return *device;
    device = new Device();  // lives as long as the page
    resetStacks(device->matrices);
    device->programs[0] = buildWebglProgram(false);
    device->programs[1] = buildWebglProgram(true);
    glGenBuffers(1, &device->stream);
    glGenBuffers(1, &device->indexStream);
    glGetIntegerv(GL_VIEWPORT, device->s.viewport);
    std::memcpy(device->s.scissor, device->s.viewport, sizeof device->s.scissor);
    device->atlases[0] = buildAtlas(TextFont::helvetica12);
    device->atlases[1] = buildAtlas(TextFont::helvetica18);
    device->boundTexture = device->atlases[1].texture;
    for (int i : {1, 0}) {
        glUseProgram(device->programs[i].program);
        glUniform1i(device->programs[i].at.sampler, 0);
    }
    return *device;
}

// A point in object coordinates to window pixels and depth; false when it
// falls outside the view volume.
bool toWindow(float x, float y, float z, float out[3]) {
    Device& d = dev();
    float clip[4];
    transformPoint(multiply(topProjection(d.matrices), topModelview(d.matrices)), x, y, z, clip);
    const float w = clip[3];
    for (int i = 0; i < 3; ++i)
        if (!(clip[i] >= -w && clip[i] <= w)) return false;
    const int* v = d.s.viewport;
    out[0] = static_cast<float>(v[0]) + (clip[0] / w + 1) / 2 * static_cast<float>(v[2]);
    out[1] = static_cast<float>(v[1]) + (clip[1] / w + 1) / 2 * static_cast<float>(v[3]);
    out[2] = (clip[2] / w + 1) / 2;
    return true;
}

}  // namespace

void rdMatrixMode(unsigned mode) { dev().matrices.projectionCurrent = mode == RD_PROJECTION; }
void rdLoadIdentity() {
    currentMatrix(dev().matrices) = identityMatrix();
}
void rdPushMatrix() { pushMatrix(dev().matrices); }
void rdPopMatrix() {
    popMatrix(dev().matrices);
}
void rdTranslatef(float x, float y, float z) { changeMatrix(translation(x, y, z)); }
void rdTranslated(double x, double y, double z) { changeMatrix(translation(x, y, z)); }
void rdRotatef(float degrees, float x, float y, float z) { changeMatrix(rotation(degrees, x, y, z)); }
void rdScalef(float x, float y, float z) { changeMatrix(scaling(x, y, z)); }
void rdPerspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    changeMatrix(perspective(fovyDegrees, aspect, zNear, zFar));
}
void rdOrtho2D(double left, double right, double bottom, double top) {
    changeMatrix(ortho2D(left, right, bottom, top));
}
void rdCurrentMatrices(float projection[16], float modelview[16]) {
    const MatrixStacks& m = dev().matrices;
    std::memcpy(projection, topProjection(m).m, sizeof(float) * 16);
    std::memcpy(modelview, topModelview(m).m, sizeof(float) * 16);
}

void rdBegin(unsigned primitive) {
    Device& d = dev();
    d.primitive = primitive;
    d.open.clear();
}
void rdEnd() {
    Device& d = dev();
    gather(d.primitive, d.open, BatchKind::geometry);
    d.open.clear();
}
void rdVertex2f(float x, float y) { dev().open.push_back(currentVertex(x, y, 0)); }
void rdVertex3f(float x, float y, float z) { dev().open.push_back(currentVertex(x, y, z)); }
void rdVertex3fv(const float v[3]) { rdVertex3f(v[0], v[1], v[2]); }
void rdNormal3f(float x, float y, float z) {
    float* n = dev().s.normal;
    n[0] = x;
    n[1] = y;
    n[2] = z;
}
void rdNormal3fv(const float n[3]) { rdNormal3f(n[0], n[1], n[2]); }
void rdTexCoord2f(float s, float t) {
    dev().s.texCoord[0] = s;
    dev().s.texCoord[1] = t;
}
void rdTexCoord2fv(const float st[2]) { rdTexCoord2f(st[0], st[1]); }
void rdColor3f(float r, float g, float b) { setColor(r, g, b, 1); }
void rdColor3fv(const float rgb[3]) { setColor(rgb[0], rgb[1], rgb[2], 1); }
void rdColor4f(float r, float g, float b, float a) { setColor(r, g, b, a); }

void rdEnable(unsigned capability) {
    if (bool* flag = capabilityFlag(dev().s, capability)) *flag = true;
    if (capability == RD_COLOR_MATERIAL) trackColorMaterial();
}
void rdDisable(unsigned capability) {
    if (bool* flag = capabilityFlag(dev().s, capability)) *flag = false;
}
void rdClearColor(float r, float g, float b, float a) {
    float* c = dev().s.clearColor;
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}
void rdClear(unsigned bits) {
    flush();
    applyFragmentState(dev().s);
    const float* c = dev().s.clearColor;
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(bits & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}
void rdViewport(int x, int y, int width, int height) {
    int* v = dev().s.viewport;
    v[0] = x;
    v[1] = y;
    v[2] = width;
    v[3] = height;
}
void rdScissor(int x, int y, int width, int height) {
    int* v = dev().s.scissor;
    v[0] = x;
    v[1] = y;
    v[2] = std::max(width, 0);
    v[3] = std::max(height, 0);
}
void rdLineWidth(float width) {
    if (width > 0) dev().s.lineWidth = width;
}
void rdPointSize(float size) {
    if (size > 0) dev().s.pointSize = size;
}
void rdBlendFunc(unsigned source, unsigned destination) {
    dev().s.blendSource = source;
    dev().s.blendDestination = destination;
}
// Smooth is the one model the game uses and the shader's only one.
void rdShadeModel(unsigned model) { dev().s.shadeModel = model; }
// Fog is always computed per fragment, the nicest GL offers.
void rdHint(unsigned, unsigned) {}
void rdPushAllAttrib() {
    Device& d = dev();
    d.s.projectionCurrent = d.matrices.projectionCurrent;
    d.saved.push_back(d.s);
}
void rdPopAllAttrib() {
    Device& d = dev();
    if (d.saved.empty()) return;
    d.s = d.saved.back();
    d.saved.pop_back();
    d.matrices.projectionCurrent = d.s.projectionCurrent;
}

void rdMaterialfv(unsigned, unsigned parameter, const float* values) {
    Material& m = dev().s.material;
    switch (parameter) {
        case RD_AMBIENT: return copy4(m.ambient, values);
        case RD_DIFFUSE: return copy4(m.diffuse, values);
        case RD_SPECULAR: return copy4(m.specular, values);
        case RD_EMISSION: return copy4(m.emission, values);
        case RD_SHININESS: m.shininess = values[0]; return;
        default: return;
    }
}
void rdMaterialf(unsigned face, unsigned parameter, float value) { rdMaterialfv(face, parameter, &value); }
// The position is taken through the modelview current when it is given.
void rdLightfv(unsigned light, unsigned parameter, const float* values) {
    if (light != RD_LIGHT0) return;
    Device& d = dev();
    Light& l = d.s.light;
    switch (parameter) {
        case RD_AMBIENT: return copy4(l.ambient, values);
        case RD_DIFFUSE: return copy4(l.diffuse, values);
        case RD_SPECULAR: return copy4(l.specular, values);
        case RD_POSITION: {
            const Matrix4& m = topModelview(d.matrices);
            for (int row = 0; row < 4; ++row)
                l.position[row] = m.m[row] * values[0] + m.m[4 + row] * values[1] + m.m[8 + row] * values[2] +
                                  m.m[12 + row] * values[3];
            return;
        }
        default: return;
    }
}
void rdFogfv(unsigned parameter, const float* values) {
    if (parameter == RD_FOG_COLOR) copy4(dev().s.fogColor, values);
    if (parameter == RD_FOG_DENSITY && values[0] >= 0) dev().s.fogDensity = values[0];
}
void rdFogf(unsigned parameter, float value) { rdFogfv(parameter, &value); }

// Nearest texels, clamped at the edges: the shader repeats the image, which
// WebGL1 does not for sizes other than powers of two.
unsigned rdUploadTexture(int width, int height, const std::uint8_t* rgb) {
    flush();
    GLuint name = 0;
    glGenTextures(1, &name);
    bindTexture(name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    dev().s.texture = name;  // left bound, as GL leaves it
    return name;
}
void rdBindTexture(unsigned texture) {
    dev().s.texture = texture;
}

namespace {

BatchVertex meshVertex(const float normal[3], const float position[3]) {
    BatchVertex v = currentVertex(position[0], position[1], position[2]);
    std::memcpy(v.normal, normal, sizeof v.normal);
    return v;
}

}  // namespace

// The mesh's triangles queued by index, as any others, with the current
// colour and texture coordinate, so consecutive meshes merge into one draw;
// an index past the vertices is a point at the origin. Lines are queued as
// any others. The current normal stays as it was.
void rdDrawMesh(DeviceMesh& mesh) {
    const size_t count = mesh.vertices.size();
    std::vector<BatchVertex> vertices;
    for (const MeshVertex& v : mesh.vertices) vertices.push_back(meshVertex(v.normal, v.position));
    const MeshVertex origin{};
    vertices.push_back(meshVertex(origin.normal, origin.position));
    if (vertices.size() <= maxQueuedVertices) {
        std::vector<std::uint32_t> indices;
        for (std::uint32_t index : mesh.triangles) indices.push_back(static_cast<std::uint32_t>(std::min<size_t>(index, count)));
        queueIndexed(currentState(BatchKind::geometry, BatchMode::triangles, false), vertices, indices);
    } else {
        std::vector<BatchVertex> triangles;
        for (std::uint32_t index : mesh.triangles) triangles.push_back(vertices[std::min<size_t>(index, count)]);
        gather(RD_TRIANGLES, triangles, BatchKind::geometry);
    }
    std::vector<BatchVertex> lines;
    for (const MeshVertex& v : mesh.lines) lines.push_back(meshVertex(v.normal, v.position));
    gather(RD_LINES, lines, BatchKind::geometry);
}

// The meshes keep nothing in the context.
void rdReleaseMesh(DeviceMesh&) {}

void rdBeginColoredArrays() {}
void rdEndColoredArrays() {}

// The colours come with the vertices; the current colour stays as it was.
void rdDrawColoredArrays(unsigned primitive, const float* xy, const std::uint8_t* rgba, int count) {
    std::vector<BatchVertex> vertices;
    vertices.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        BatchVertex v = currentVertex(xy[2 * i], xy[2 * i + 1], 0);
        for (int k = 0; k < 4; ++k) v.color[k] = static_cast<float>(rgba[4 * i + k]) / 255;
        vertices.push_back(v);
    }
    gather(primitive, vertices, BatchKind::geometry);
}

// GLUT's shapes from the same vertex lists the meshes are made of.
void rdGlutShape(GlutShape shape, double size1, double size2, int count1, int count2) {
    ShapeMesh mesh;
    switch (shape) {
        case GlutShape::solidCone: mesh = solidConeMesh(size1, size2, count1, count2); break;
        case GlutShape::wireCone: mesh = wireConeMesh(size1, size2, count1, count2); break;
        case GlutShape::solidTorus: mesh = solidTorusMesh(size1, size2, count1, count2); break;
        case GlutShape::dodecahedron: mesh = solidDodecahedronMesh(); break;
        case GlutShape::wireCube: mesh = wireCubeMesh(size1); break;
    }
    const unsigned primitives[] = {RD_TRIANGLES, RD_TRIANGLE_STRIP, RD_LINES, RD_LINE_LOOP};
    for (const MeshPart& part : mesh.parts) {
        std::vector<BatchVertex> vertices;
        for (const MeshVertex& v : part.vertices) vertices.push_back(meshVertex(v.normal, v.position));
        gather(primitives[static_cast<int>(part.primitive)], vertices, BatchKind::geometry);
        if (!part.vertices.empty()) std::memcpy(dev().s.normal, part.vertices.back().normal, sizeof(float) * 3);
    }
}

// As gluSphere: the current texture coordinate unless `textured`.
void rdSphere(double radius, int slices, int stacks, bool textured) {
    const std::vector<SphereVertex> strips = sphereStrips(radius, slices, stacks);
    const size_t perStrip = 2 * static_cast<size_t>(slices + 1);
    for (size_t start = 0; start < strips.size(); start += perStrip) {
        std::vector<BatchVertex> strip;
        for (size_t i = start; i < start + perStrip; ++i) {
            BatchVertex v = meshVertex(strips[i].normal, strips[i].position);
            if (textured) std::memcpy(v.texCoord, strips[i].texCoord, sizeof v.texCoord);
            strip.push_back(v);
        }
        gather(RD_QUAD_STRIP, strip, BatchKind::geometry);
    }
    if (!strips.empty()) std::memcpy(dev().s.normal, strips.back().normal, sizeof(float) * 3);
}

// The raster position keeps the colour current when it is set; outside
// the view volume it is invalid and text is not drawn, as in GL.
void rdRasterPos2f(float x, float y) {
    Settings& s = dev().s;
    float window[3];
    s.rasterValid = toWindow(x, y, 0, window);
    if (!s.rasterValid) return;
    s.rasterX = window[0];
    s.rasterY = window[1];
    s.rasterDepth = window[2];
    copy4(s.rasterColor, s.color);
}

// A glyph as glBitmap places it: its lower left corner at the raster
// position less the font's origin, rounded down to a pixel; the raster
// position then moves on by the glyph's advance.
void rdBitmapCharacter(TextFont font, unsigned char c) {
    Device& d = dev();
    Settings& s = d.s;
    if (!s.rasterValid || c == 0) return;
    const GlyphFont& f = glyphFont(font);
    const GlyphAtlas& atlas = d.atlases[font == TextFont::helvetica18 ? 1 : 0];
    const int advance = glyphAdvance(font, c);
    // The small lift keeps a position computed a hair below a whole pixel
    // on that pixel, as Mesa does.
    const float lift = 0.0001f;
    const float left = std::floor(s.rasterX + lift - f.xorig), bottom = std::floor(s.rasterY + lift - f.yorig);
    const int* vp = s.viewport;
    auto ndcX = [vp](float x) { return (x - static_cast<float>(vp[0])) * 2 / static_cast<float>(vp[2]) - 1; };
    auto ndcY = [vp](float y) { return (y - static_cast<float>(vp[1])) * 2 / static_cast<float>(vp[3]) - 1; };
    const float s0 = static_cast<float>((c % 16) * atlas.cellWidth) / static_cast<float>(atlas.width);
    const float s1 = static_cast<float>((c % 16) * atlas.cellWidth + advance) / static_cast<float>(atlas.width);
    const float t0 = static_cast<float>((c / 16) * f.height) / static_cast<float>(atlas.height);
    const float t1 = static_cast<float>((c / 16 + 1) * f.height) / static_cast<float>(atlas.height);
    const float corners[4][4] = {{left, bottom, s0, t0},
                                 {left + static_cast<float>(advance), bottom, s1, t0},
                                 {left + static_cast<float>(advance), bottom + static_cast<float>(f.height), s1, t1},
                                 {left, bottom + static_cast<float>(f.height), s0, t1}};
    std::vector<BatchVertex> quad;
    for (const float* v : corners) {
        BatchVertex q{};
        q.position[0] = ndcX(v[0]);
        q.position[1] = ndcY(v[1]);
        q.position[2] = 2 * s.rasterDepth - 1;
        q.texCoord[0] = v[2];
        q.texCoord[1] = v[3];
        copy4(q.color, s.rasterColor);
        quad.push_back(q);
    }
    if (advance > 0) gather(RD_QUADS, quad, font == TextFont::helvetica18 ? BatchKind::text18 : BatchKind::text12);
    s.rasterX += static_cast<float>(advance);
}
int rdBitmapWidth(TextFont font, unsigned char c) { return glyphAdvance(font, c); }
int rdBitmapLength(TextFont font, const unsigned char* text) {
    int length = 0;
    for (; *text; ++text) length += glyphAdvance(font, *text);
    return length;
}

void rdViewportNow(int viewport[4]) { std::memcpy(viewport, dev().s.viewport, sizeof(int) * 4); }
void rdReadBackBuffer() { flush(); }
// WebGL reads RGBA only; the rows come bottom first, as GL gives them.
void rdReadPixels(int x, int y, int width, int height, std::uint8_t* rgb) {
    flush();
    if (width <= 0 || height <= 0) return;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) std::memcpy(rgb + 3 * i, &rgba[4 * i], 3);
}
// A browser's finish does not wait for the GPU; reading a pixel back does.
void rdFinish() {
    flush();
    glFinish();
    std::uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}
