// The shader programs of the web render device: GL 1.x's fixed pipeline
// for what the game uses (per-vertex lighting by light 0 with materials,
// emission and colour material; modulated textures; GL_EXP fog; lines widened
// on the screen; glyph coverage for bitmap text). Needs a current WebGL1
// context; compiled from emscripten's GLES2 headers only.
#pragma once

// Where the vertex attributes are bound. The position has four
// coordinates: clip coordinates when the device transformed the vertex,
// else object coordinates with w = 1. The eye z is the one the device
// computed for fog; the shader adds it to its own (uEyeZRow . eye), which
// uEyeZRow = 0 leaves out.
enum WebglAttribute { attrPosition = 0, attrNormal, attrTexCoord, attrColor, attrAcross, attrEyeZ };

// How the fragment takes its texture.
enum WebglTexturing { texturingNone = 0, texturingModulate = 1, texturingGlyph = 2 };

struct WebglUniforms {
    int projection, modelview, normalMatrix, viewportSize, pointSize;
    int lighting, light0, colorMaterial, lightDirection, lightAmbient, lightDiffuse, lightSpecular;
    int materialAmbient, materialDiffuse, materialSpecular, materialEmission, shininess;
    int texturing, sampler, fog, fogDensity, fogColor, eyeZRow;
};

struct WebglProgram {
    unsigned program = 0;
    WebglUniforms at{};
};

// Compiles and links the program; prints the log and returns a program of
// name 0 when the context refuses it. Only the program built with
// `wideLines` widens lines (BatchVertex::across): the other spares every
// vertex that work, which a software rasteriser does whatever the branch.
WebglProgram buildWebglProgram(bool wideLines);
