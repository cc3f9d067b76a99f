// The render device: the one door through which the game draws. Its calls are
// shaped like the subset of OpenGL 1.x the game uses (matrix stacks, begin/end
// with per-vertex normal, texture coordinate and colour, material and light,
// fog, textures, the GLUT shapes, bitmap text, read-back); the constants carry
// GL's own values. The desktop back end (device_gl1.cpp) makes exactly the GL
// call each function is named after; the recording back end (tests) keeps the
// matrices in its own memory and records what was drawn, without a display.
#pragma once
#include <cstdint>
#include <vector>

#include "render/shape_mesh.h"

// Primitives.
constexpr unsigned RD_POINTS = 0x0000;
constexpr unsigned RD_LINES = 0x0001;
constexpr unsigned RD_LINE_STRIP = 0x0003;
constexpr unsigned RD_TRIANGLES = 0x0004;
constexpr unsigned RD_QUADS = 0x0007;
// Capabilities for rdEnable/rdDisable.
constexpr unsigned RD_FOG = 0x0B60;
constexpr unsigned RD_LIGHTING = 0x0B50;
constexpr unsigned RD_COLOR_MATERIAL = 0x0B57;
constexpr unsigned RD_CULL_FACE = 0x0B44;
constexpr unsigned RD_DEPTH_TEST = 0x0B71;
constexpr unsigned RD_BLEND = 0x0BE2;
constexpr unsigned RD_SCISSOR_TEST = 0x0C11;
constexpr unsigned RD_TEXTURE_2D = 0x0DE1;
constexpr unsigned RD_LIGHT0 = 0x4000;
// Matrix modes.
constexpr unsigned RD_MODELVIEW = 0x1700;
constexpr unsigned RD_PROJECTION = 0x1701;
// Clear bits.
constexpr unsigned RD_DEPTH_BUFFER_BIT = 0x0100;
constexpr unsigned RD_COLOR_BUFFER_BIT = 0x4000;
// Material faces and parameters, light parameters.
constexpr unsigned RD_FRONT = 0x0404;
constexpr unsigned RD_FRONT_AND_BACK = 0x0408;
constexpr unsigned RD_AMBIENT = 0x1200;
constexpr unsigned RD_DIFFUSE = 0x1201;
constexpr unsigned RD_SPECULAR = 0x1202;
constexpr unsigned RD_POSITION = 0x1203;
constexpr unsigned RD_EMISSION = 0x1600;
constexpr unsigned RD_SHININESS = 0x1601;
// Shading, fog and blending.
constexpr unsigned RD_SMOOTH = 0x1D01;
constexpr unsigned RD_FOG_DENSITY = 0x0B62;
constexpr unsigned RD_FOG_COLOR = 0x0B66;
constexpr unsigned RD_FOG_HINT = 0x0C54;
constexpr unsigned RD_NICEST = 0x1102;
constexpr unsigned RD_SRC_ALPHA = 0x0302;
constexpr unsigned RD_ONE_MINUS_SRC_ALPHA = 0x0303;

// Matrices: the current one is changed in place, as in GL.
void rdMatrixMode(unsigned mode);
void rdLoadIdentity();
void rdPushMatrix();
void rdPopMatrix();
void rdTranslatef(float x, float y, float z);
void rdTranslated(double x, double y, double z);
void rdRotatef(float degrees, float x, float y, float z);
void rdScalef(float x, float y, float z);
void rdPerspective(double fovyDegrees, double aspect, double zNear, double zFar);  // as gluPerspective
void rdOrtho2D(double left, double right, double bottom, double top);              // as gluOrtho2D
// The current projection and modelview matrices, column-major.
void rdCurrentMatrices(float projection[16], float modelview[16]);

// Immediate drawing: the vertex takes the normal, texture coordinate and
// colour current when it is given.
void rdBegin(unsigned primitive);
void rdEnd();
void rdVertex2f(float x, float y);
void rdVertex3f(float x, float y, float z);
void rdVertex3fv(const float v[3]);
void rdNormal3f(float x, float y, float z);
void rdNormal3fv(const float n[3]);
void rdTexCoord2f(float s, float t);
void rdTexCoord2fv(const float st[2]);
void rdColor3f(float r, float g, float b);
void rdColor3fv(const float rgb[3]);
void rdColor4f(float r, float g, float b, float a);

// Settings. rdPushAllAttrib saves every setting rdPopAllAttrib gives back.
void rdEnable(unsigned capability);
void rdDisable(unsigned capability);
void rdClearColor(float r, float g, float b, float a);
void rdClear(unsigned bits);
void rdViewport(int x, int y, int width, int height);
void rdScissor(int x, int y, int width, int height);
void rdLineWidth(float width);
void rdPointSize(float size);
void rdBlendFunc(unsigned source, unsigned destination);
void rdShadeModel(unsigned model);
void rdHint(unsigned target, unsigned mode);
void rdPushAllAttrib();
void rdPopAllAttrib();

// Material, light 0 and fog.
void rdMaterialfv(unsigned face, unsigned parameter, const float* values);
void rdMaterialf(unsigned face, unsigned parameter, float value);
void rdLightfv(unsigned light, unsigned parameter, const float* values);
void rdFogfv(unsigned parameter, const float* values);
void rdFogf(unsigned parameter, float value);

// Textures: an RGB image with rows bottom first, drawn modulated by the
// colour, nearest texels. Returns the texture's name (never 0 on success).
unsigned rdUploadTexture(int width, int height, const std::uint8_t* rgb);
void rdBindTexture(unsigned texture);

// Vertex arrays the shapes draw from (normals and positions interleaved):
// triangles as indices into `vertices`, and separate line segments. The GL
// back end keeps the arrays in buffer objects after the first draw where
// the driver has them (the names live in `buffers`).
struct DeviceMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> triangles;
    std::vector<MeshVertex> lines;
    unsigned buffers[3] = {0, 0, 0};
};
void rdDrawMesh(DeviceMesh& mesh);
void rdReleaseMesh(DeviceMesh& mesh);
// Coloured 2D vertices (x, y floats; r, g, b, a bytes) from the game's
// memory, drawn as `primitive`.
void rdDrawColoredArrays(unsigned primitive, const float* xy, const std::uint8_t* rgba, int count);
// Turns the vertex and colour arrays on for rdDrawColoredArrays, saving the
// array state that rdEndColoredArrays gives back.
void rdBeginColoredArrays();
void rdEndColoredArrays();

// GLUT's own shapes (the slow path kept to compare the meshes against) and
// GLU's sphere, with its normals smooth and texture coordinates if asked.
enum class GlutShape { solidCone, wireCone, solidTorus, dodecahedron, wireCube };
void rdGlutShape(GlutShape shape, double size1, double size2, int count1, int count2);
void rdSphere(double radius, int slices, int stacks, bool textured);

// Bitmap text at the raster position, in the colour current when it was set.
enum class TextFont { helvetica12, helvetica18 };
void rdRasterPos2f(float x, float y);
void rdBitmapCharacter(TextFont font, unsigned char c);
int rdBitmapWidth(TextFont font, unsigned char c);
int rdBitmapLength(TextFont font, const unsigned char* text);

// Read-back: the viewport, and its pixels as RGB rows bottom first, packed
// without padding, from the back buffer.
void rdViewportNow(int viewport[4]);
void rdReadBackBuffer();  // later reads come from the back buffer
void rdReadPixels(int x, int y, int width, int height, std::uint8_t* rgb);
// Waits until every drawing call so far has reached the screen.
void rdFinish();
