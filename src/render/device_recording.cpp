/*
 * Carries out the render device's calls in memory, so that what was drawn can be examined without
 * a display. Setting calls update one shared Recorder; drawing calls turn their vertices into
 * window pixels at once, through the matrices and viewport of that moment, and append them to its
 * lists. resetRecordingDevice should come before any drawing, because it gives the matrix stacks
 * their identity matrices. clearRecording empties the lists but keeps the state. Normals, texture
 * coordinates, materials, lights, hints and clears leave no trace.
 */
#include "render/device_recording.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "render/glyph_fonts.h"

namespace {

struct Recorder {
    DeviceSettings settings;
    // What rdPushAllAttrib saved: the settings and which matrix was current.
    std::vector<std::pair<DeviceSettings, bool>> attribStack;
    MatrixStacks matrices;
    bool coloredArrays = false;
    // Counts nested rdBeginColoredArrays calls, so that only the outermost end turns coloredArrays
    // off.
    int clientDepth = 0;
    // Already in window pixels with y down, fixed when the position is set; later matrix changes
    // do not move the text.
    float rasterX = 0, rasterY = 0;
    float rasterColor[4] = {1, 1, 1, 1};
    bool rasterMoved = true;  // the next glyph starts a new piece of text
    bool inPrimitive = false;
    // Collects vertices between rdBegin and rdEnd, then moves into primitives.
    RecordedPrimitive open;
    std::vector<RecordedPrimitive> primitives;
    std::vector<RecordedText> texts;
    // Starts at 1 because 0 never names an uploaded texture.
    unsigned nextTexture = 1;
};

Recorder& rec() {
    static Recorder* recorder = new Recorder();  // lives as long as the process
    return *recorder;
}

// Compares bytes, not values: 0.0 and -0.0 count as different, and a NaN equals an identical NaN.
bool sameFloats(const float* a, const float* b, int n) { return std::memcmp(a, b, sizeof(float) * n) == 0; }

// Object coordinates to window pixels with y down, through both matrices
// and the viewport, as GL places a vertex.
void toWindow(float x, float y, float z, float& outX, float& outY) {
    Recorder& r = rec();
    // Projection on the left, so a point goes through the modelview matrix first.
    const Matrix4 both = multiply(topProjection(r.matrices), topModelview(r.matrices));
    float clip[4];
    transformPoint(both, x, y, z, clip);
    // Avoids a division by zero. Nothing is clipped, so points outside the view, or behind the
    // eye, are recorded as well.
    const float w = clip[3] != 0 ? clip[3] : 1;
    const int* v = r.settings.viewport;
    outX = static_cast<float>(v[0]) + (clip[0] / w + 1) / 2 * static_cast<float>(v[2]);
    const float fromBottom = static_cast<float>(v[1]) + (clip[1] / w + 1) / 2 * static_cast<float>(v[3]);
    // Measured down from the viewport's top edge, so v[1] cancels out. With a viewport 600 high, a
    // clip height of 0.5 is 450 from the bottom and gives 150. outX, by contrast, keeps the
    // viewport's left offset.
    outY = static_cast<float>(v[1] + v[3]) - fromBottom;
}

// Position and colour are worked out now, so later changes of matrix or colour leave the vertex
// alone. A vertex given outside rdBegin and rdEnd also lands in the open primitive, and the next
// rdBegin discards it.
void addVertex(float x, float y, float z, const float* color) {
    Recorder& r = rec();
    RecordedVertex v{};
    toWindow(x, y, z, v.x, v.y);
    std::copy(color, color + 4, v.color);
    r.open.vertices.push_back(v);
}

// For draws that arrive in one call. They bypass the open primitive and note whether texturing is
// enabled at this moment.
void recordWhole(unsigned primitive, std::vector<RecordedVertex> vertices) {
    Recorder& r = rec();
    r.primitives.push_back({primitive, std::move(vertices), r.settings.enabled.count(RD_TEXTURE_2D) > 0});
}

// The four values of a colour or a rectangle, set together.
template <typename T>
void setFour(T* to, T a, T b, T c, T d) {
    to[0] = a;
    to[1] = b;
    to[2] = c;
    to[3] = d;
}

void setColor(float red, float green, float blue, float alpha) { setFour(rec().settings.color, red, green, blue, alpha); }

}  // namespace

// Written out member by member: a setting added to DeviceSettings must be added here too, or two
// states differing only in it will compare equal.
bool DeviceSettings::operator==(const DeviceSettings& o) const {
    return enabled == o.enabled && sameFloats(clearColor, o.clearColor, 4) &&
           std::equal(viewport, viewport + 4, o.viewport) && std::equal(scissor, scissor + 4, o.scissor) &&
           lineWidth == o.lineWidth && pointSize == o.pointSize && blendSource == o.blendSource &&
           blendDestination == o.blendDestination && shadeModel == o.shadeModel && sameFloats(color, o.color, 4) &&
           texture == o.texture && fogDensity == o.fogDensity && sameFloats(fogColor, o.fogColor, 4);
}

// Compares the depths and top matrices alone; a difference lower in a stack goes unseen until pops
// bring it to the top.
bool DeviceState::operator==(const DeviceState& o) const {
    return settings == o.settings && projectionDepth == o.projectionDepth && modelviewDepth == o.modelviewDepth &&
           sameFloats(projection, o.projection, 16) && sameFloats(modelview, o.modelview, 16) &&
           projectionCurrent == o.projectionCurrent && attribDepth == o.attribDepth && coloredArrays == o.coloredArrays;
}

void resetRecordingDevice() {
    Recorder& r = rec();
    // Also empties the lists and starts texture names at 1 again, so names from before the reset
    // can be given out a second time.
    r = Recorder();
    resetStacks(r.matrices);
}

void clearRecording() {
    rec().primitives.clear();
    rec().texts.clear();
}

// Returns a copy, which later calls do not change. Depths count the matrices above the bottom one,
// so a freshly reset device reports 0 for both.
DeviceState recordedDeviceState() {
    const Recorder& r = rec();
    DeviceState s;
    s.settings = r.settings;
    s.projectionDepth = r.matrices.projectionTop;
    s.modelviewDepth = r.matrices.modelviewTop;
    std::copy(topProjection(r.matrices).m, topProjection(r.matrices).m + 16, s.projection);
    std::copy(topModelview(r.matrices).m, topModelview(r.matrices).m + 16, s.modelview);
    s.projectionCurrent = r.matrices.projectionCurrent;
    s.attribDepth = static_cast<int>(r.attribStack.size());
    s.coloredArrays = r.coloredArrays;
    return s;
}

const std::vector<RecordedPrimitive>& recordedPrimitives() { return rec().primitives; }
const std::vector<RecordedText>& recordedTexts() { return rec().texts; }

std::string recordedTextLines() {
    std::string lines;
    for (const RecordedText& t : rec().texts) lines += t.text + "\n";
    return lines;
}

// Every mode other than RD_PROJECTION selects the modelview stack.
void rdMatrixMode(unsigned mode) { rec().matrices.projectionCurrent = mode == RD_PROJECTION; }
void rdLoadIdentity() { currentMatrix(rec().matrices) = identityMatrix(); }
void rdPushMatrix() { pushMatrix(rec().matrices); }
void rdPopMatrix() { popMatrix(rec().matrices); }
void rdTranslatef(float x, float y, float z) { multiplyCurrent(rec().matrices, translation(x, y, z)); }
void rdTranslated(double x, double y, double z) { multiplyCurrent(rec().matrices, translation(x, y, z)); }
void rdRotatef(float degrees, float x, float y, float z) {
    multiplyCurrent(rec().matrices, rotation(degrees, x, y, z));
}
void rdScalef(float x, float y, float z) { multiplyCurrent(rec().matrices, scaling(x, y, z)); }
void rdPerspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    multiplyCurrent(rec().matrices, perspective(fovyDegrees, aspect, zNear, zFar));
}
void rdOrtho2D(double left, double right, double bottom, double top) {
    multiplyCurrent(rec().matrices, ortho2D(left, right, bottom, top));
}
void rdCurrentMatrices(float projection[16], float modelview[16]) {
    std::copy(topProjection(rec().matrices).m, topProjection(rec().matrices).m + 16, projection);
    std::copy(topModelview(rec().matrices).m, topModelview(rec().matrices).m + 16, modelview);
}

void rdBegin(unsigned primitive) {
    Recorder& r = rec();
    r.inPrimitive = true;
    // Replaces whatever was open, so a second rdBegin without an rdEnd drops the vertices gathered
    // so far. Whether the primitive is textured is fixed here, not at rdEnd.
    r.open = {primitive, {}, r.settings.enabled.count(RD_TEXTURE_2D) > 0};
}
void rdEnd() {
    Recorder& r = rec();
    // An rdEnd without its rdBegin records nothing.
    if (!r.inPrimitive) return;
    r.inPrimitive = false;
    r.primitives.push_back(std::move(r.open));
    r.open = {};
}
void rdVertex2f(float x, float y) { addVertex(x, y, 0, rec().settings.color); }
void rdVertex3f(float x, float y, float z) { addVertex(x, y, z, rec().settings.color); }
void rdVertex3fv(const float v[3]) { addVertex(v[0], v[1], v[2], rec().settings.color); }
void rdNormal3f(float, float, float) {}
void rdNormal3fv(const float*) {}
void rdTexCoord2f(float, float) {}
void rdTexCoord2fv(const float*) {}
void rdColor3f(float r, float g, float b) { setColor(r, g, b, 1); }
void rdColor3fv(const float rgb[3]) { setColor(rgb[0], rgb[1], rgb[2], 1); }
void rdColor4f(float r, float g, float b, float a) { setColor(r, g, b, a); }

void rdEnable(unsigned capability) { rec().settings.enabled.insert(capability); }
void rdDisable(unsigned capability) { rec().settings.enabled.erase(capability); }
void rdClearColor(float r, float g, float b, float a) { setFour(rec().settings.clearColor, r, g, b, a); }
void rdClear(unsigned) {}
void rdViewport(int x, int y, int width, int height) { setFour(rec().settings.viewport, x, y, width, height); }
void rdScissor(int x, int y, int width, int height) { setFour(rec().settings.scissor, x, y, width, height); }
void rdLineWidth(float width) { rec().settings.lineWidth = width; }
void rdPointSize(float size) { rec().settings.pointSize = size; }
void rdBlendFunc(unsigned source, unsigned destination) {
    rec().settings.blendSource = source;
    rec().settings.blendDestination = destination;
}
void rdShadeModel(unsigned model) { rec().settings.shadeModel = model; }
void rdHint(unsigned, unsigned) {}
// Saves which stack is current but not the matrices themselves, so transforms made before the
// matching pop stay in force.
void rdPushAllAttrib() { rec().attribStack.emplace_back(rec().settings, rec().matrices.projectionCurrent); }
void rdPopAllAttrib() {
    Recorder& r = rec();
    // A pop with nothing saved leaves the settings as they are.
    if (r.attribStack.empty()) return;
    r.settings = r.attribStack.back().first;
    r.matrices.projectionCurrent = r.attribStack.back().second;
    r.attribStack.pop_back();
}

void rdMaterialfv(unsigned, unsigned, const float*) {}
void rdMaterialf(unsigned, unsigned, float) {}
void rdLightfv(unsigned, unsigned, const float*) {}
void rdFogfv(unsigned parameter, const float* values) {
    // Other fog parameters are dropped. A colour must supply four floats.
    if (parameter == RD_FOG_COLOR) std::copy(values, values + 4, rec().settings.fogColor);
}
void rdFogf(unsigned parameter, float value) {
    if (parameter == RD_FOG_DENSITY) rec().settings.fogDensity = value;
}

unsigned rdUploadTexture(int, int, const std::uint8_t*) {
    // The image itself is ignored. The new name becomes the bound texture, as it does in the GL
    // back end; the first two uploads after a reset return 1 and 2.
    const unsigned name = rec().nextTexture++;
    rec().settings.texture = name;
    return name;
}
void rdBindTexture(unsigned texture) { rec().settings.texture = texture; }

void rdDrawMesh(DeviceMesh& mesh) {
    std::vector<RecordedVertex> vertices;
    // Writes out one vertex per index, so a square of 4 vertices and 6 indices is recorded as 6.
    // Line segments are not recorded: a mesh made of lines alone gives a primitive without
    // vertices.
    for (std::uint32_t index : mesh.triangles) {
        const float* p = mesh.vertices[index].position;
        RecordedVertex v{};
        toWindow(p[0], p[1], p[2], v.x, v.y);
        std::copy(rec().settings.color, rec().settings.color + 4, v.color);
        vertices.push_back(v);
    }
    recordWhole(RD_TRIANGLES, std::move(vertices));
}
void rdReleaseMesh(DeviceMesh&) {}

void rdBeginColoredArrays() {
    rec().coloredArrays = true;
    ++rec().clientDepth;
}
void rdEndColoredArrays() {
    Recorder& r = rec();
    // With two begins open, the first end lowers the depth to 1 and the arrays stay on; the second
    // turns them off. The test for a depth above 0 keeps a surplus end from making it negative.
    if (r.clientDepth > 0 && --r.clientDepth == 0) r.coloredArrays = false;
}
void rdDrawColoredArrays(unsigned primitive, const float* xy, const std::uint8_t* rgba, int count) {
    std::vector<RecordedVertex> vertices;
    for (int i = 0; i < count; ++i) {
        RecordedVertex v{};
        toWindow(xy[2 * i], xy[2 * i + 1], 0, v.x, v.y);
        // Bytes become the 0 to 1 range of the other colours: 255 gives 1 and 51 gives 0.2. The
        // current colour is neither used nor changed.
        for (int k = 0; k < 4; ++k) v.color[k] = static_cast<float>(rgba[4 * i + k]) / 255;
        vertices.push_back(v);
    }
    recordWhole(primitive, std::move(vertices));
}

// The entry without vertices still shows that a shape was drawn, and where it came in the order.
void rdGlutShape(GlutShape, double, double, int, int) { recordWhole(RD_TRIANGLES, {}); }
void rdSphere(double, int, int, bool) { recordWhole(RD_TRIANGLES, {}); }

void rdRasterPos2f(float x, float y) {
    Recorder& r = rec();
    toWindow(x, y, 0, r.rasterX, r.rasterY);
    std::copy(r.settings.color, r.settings.color + 4, r.rasterColor);
    r.rasterMoved = true;
}
void rdBitmapCharacter(TextFont font, unsigned char c) {
    Recorder& r = rec();
    // Characters join the last text until the position is set again. The second test is needed
    // after clearRecording, which can empty the list while rasterMoved is still false.
    if (r.rasterMoved || r.texts.empty()) {
        r.texts.push_back({"", font, r.rasterX, r.rasterY, {}, 0});
        std::copy(r.rasterColor, r.rasterColor + 4, r.texts.back().color);
        r.rasterMoved = false;
    }
    RecordedText& t = r.texts.back();
    t.text += static_cast<char>(c);
    // The raster position itself stays put; the growing width tells how far the text reaches from
    // its start.
    t.width += glyphAdvance(font, c);
}
int rdBitmapWidth(TextFont font, unsigned char c) { return glyphAdvance(font, c); }
// The widest line, as GLUT measures a string with line breaks.
int rdBitmapLength(TextFont font, const unsigned char* text) {
    int widest = 0, line = 0;
    for (; *text; ++text) {
        // A line break starts the count again, so "ab\ncde" measures as the wider of "ab" and
        // "cde". The text must end in a zero byte, and an empty one measures 0.
        line = *text == '\n' ? 0 : line + glyphAdvance(font, *text);
        widest = std::max(widest, line);
    }
    return widest;
}

void rdViewportNow(int viewport[4]) { std::copy(rec().settings.viewport, rec().settings.viewport + 4, viewport); }
void rdReadBackBuffer() {}
void rdReadPixels(int, int, int width, int height, std::uint8_t* rgb) {
    // Every pixel reads as black. The cast comes before the multiplication so that large sizes are
    // not computed in int; 2 by 2 pixels fill 12 bytes.
    std::fill(rgb, rgb + static_cast<std::size_t>(width) * height * 3, 0);
}
void rdFinish() {}
