/*
 * Holds the GLSL sources of both shader stages and turns them into a linked program with its
 * uniform locations. The vertex stage transforms each vertex, picks a lit or plain colour and
 * passes on a fog distance; the fragment stage applies the texture first and the fog last, so fog
 * covers the textured colour. With density 0.01 and distance 100, exp(-1) leaves about 37% of that
 * colour. buildWebglProgram compiles, binds the attributes, links, and only then looks up
 * uniforms, because their locations exist only in a linked program.
 */
#include "render/webgl_program.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <string>

namespace {

// GL 1.x lighting for one directional light and no local viewer: emission,
// the scene's ambient (0.2), then light 0's ambient, diffuse and specular,
// with the normal as the modelview turned it (not renormalised, as GL leaves
// it without GL_NORMALIZE). Colour material takes ambient and diffuse from
// the vertex colour. Vertices the device transformed itself come with both
// matrices the identity: the position in clip coordinates, the normal in eye
// coordinates and the eye z for fog beside them.
const char* vertexSource = R"(
attribute vec4 aPosition;
attribute vec3 aNormal;
attribute vec2 aTexCoord;
attribute vec4 aColor;
attribute vec4 aAcross;
attribute float aEyeZ;
uniform mat4 uProjection;
uniform mat4 uModelview;
uniform mat3 uNormalMatrix;
uniform vec2 uViewportSize;
uniform float uPointSize;
uniform bool uLighting;
uniform bool uLight0;
uniform bool uColorMaterial;
uniform vec3 uLightDirection;
uniform vec4 uLightAmbient;
uniform vec4 uLightDiffuse;
uniform vec4 uLightSpecular;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialSpecular;
uniform vec4 uMaterialEmission;
uniform float uShininess;
uniform vec4 uEyeZRow;
varying vec4 vColor;
varying vec2 vTexCoord;
varying float vFogDistance;

vec4 lit(vec3 n, vec4 color) {
    vec4 ambient = uColorMaterial ? color : uMaterialAmbient;
    vec4 diffuse = uColorMaterial ? color : uMaterialDiffuse;
    vec3 c = uMaterialEmission.rgb + ambient.rgb * vec3(0.2);
    if (uLight0) {
        vec3 l = normalize(uLightDirection);
        float nl = dot(n, l);
        c += ambient.rgb * uLightAmbient.rgb;
        if (nl > 0.0) {
            c += nl * diffuse.rgb * uLightDiffuse.rgb;
            float nh = dot(n, normalize(l + vec3(0.0, 0.0, 1.0)));
            if (nh > 0.0) c += pow(nh, uShininess) * uMaterialSpecular.rgb * uLightSpecular.rgb;
        }
    }
    return vec4(c, diffuse.a);
}

void main() {
    vec4 eye = uModelview * aPosition;
    vec4 clip = uProjection * eye;
#ifdef WIDE_LINES
    if (aAcross.w != 0.0) {
        // A wide line's corner. The line is first cut to the view volume (a
        // few pixels wider than the window), as GL clips a line before
        // widening it: a rasteriser draws a sliver reaching far outside the
        // window too thick. Then the corner moves across the line by half
        // its width in pixels, along y for a line more horizontal than
        // vertical, else along x.
        vec4 otherEye = uModelview * vec4(aAcross.xyz, 1.0);
        vec4 other = uProjection * otherEye;
        vec2 wider = 1.0 + 8.0 / uViewportSize;
        vec4 planes[6];
        planes[0] = vec4(1.0, 0.0, 0.0, wider.x);
        planes[1] = vec4(-1.0, 0.0, 0.0, wider.x);
        planes[2] = vec4(0.0, 1.0, 0.0, wider.y);
        planes[3] = vec4(0.0, -1.0, 0.0, wider.y);
        planes[4] = vec4(0.0, 0.0, 1.0, 1.0);
        planes[5] = vec4(0.0, 0.0, -1.0, 1.0);
        float near = 0.0, far = 1.0;
        for (int i = 0; i < 6; ++i) {
            float a = dot(planes[i], clip), b = dot(planes[i], other);
            if (a < 0.0 && b < 0.0) far = -1.0;
            else if (a < 0.0) near = max(near, a / (a - b));
            else if (b < 0.0) far = min(far, a / (a - b));
        }
        if (near > far) {
            clip = vec4(0.0, 0.0, 2.0, 1.0);  // nothing of the line is seen
        } else {
            vec4 start = clip;
            clip = mix(start, other, near);
            other = mix(start, other, far);
            eye = mix(eye, otherEye, near);
            vec2 d = (other.xy / other.w - clip.xy / clip.w) * uViewportSize;
            vec2 side = abs(d.x) >= abs(d.y) ? vec2(0.0, 1.0) : vec2(1.0, 0.0);
            clip.xy += side * aAcross.w * 2.0 / uViewportSize * clip.w;
        }
    }
#endif
    gl_Position = clip;
    gl_PointSize = uPointSize;
    vec4 color = clamp(aColor, 0.0, 1.0);
    vColor = uLighting ? clamp(lit(uNormalMatrix * aNormal, color), 0.0, 1.0) : color;
    vTexCoord = aTexCoord;
    vFogDistance = abs(dot(uEyeZRow, eye) + aEyeZ);
}
)";

// GL_MODULATE with an RGB texture repeating (the images need not be powers
// of two, which WebGL1 repeats only in the shader); glyphs keep the raster
// colour where their bit is set; GL_EXP fog from the eye distance.
const char* fragmentSource = R"(
precision highp float;
uniform int uTexturing;
uniform sampler2D uSampler;
uniform bool uFog;
uniform float uFogDensity;
uniform vec3 uFogColor;
varying vec4 vColor;
varying vec2 vTexCoord;
varying float vFogDistance;

void main() {
    vec4 c = vColor;
    if (uTexturing == 1) {
        c.rgb *= texture2D(uSampler, fract(vTexCoord)).rgb;
    } else if (uTexturing == 2) {
        if (texture2D(uSampler, vTexCoord).a < 0.5) discard;
    }
    if (uFog) c.rgb = mix(uFogColor, c.rgb, clamp(exp(-uFogDensity * vFogDistance), 0.0, 1.0));
    gl_FragColor = c;
}
)";

// Compiles one stage and returns its name even when that fails, after printing the log. The
// failure is not lost: a program with an uncompiled shader attached does not link, so
// buildWebglProgram stops at its own check.
GLuint compiled(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    // The null length array means the source ends at its terminator. GL copies the text, so the
    // caller's string need not outlive this call.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Starts empty, so the print below has a terminated string even if GL writes nothing; a
        // longer log is cut to fit.
        char log[1024] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "webgl: shader not compiled: %s\n", log);
    }
    return shader;
}

}  // namespace

// With wideLines, the shader cuts a line to the view by fractions: plane distances -1 and 3 at its
// ends give near = -1 / (-1 - 3) = 0.25, so the first quarter goes. A line wholly outside one
// plane sets far to -1, which stays below near. The corner then shifts by aAcross.w pixels: 1.5 in
// a window 600 high is 1.5 * 2 / 600 = 0.005, multiplied by w because the later perspective
// division takes it out again. The window size is a divisor here, so uViewportSize must be set
// before such a line is drawn.
WebglProgram buildWebglProgram(bool wideLines) {
    WebglProgram p;
    const GLuint program = glCreateProgram();
    // The define has to stand before the source for its #ifdef to see it; without it the widening
    // block is not compiled at all. A #version line could not simply be added to vertexSource,
    // since it must come before the define.
    const std::string vertex = std::string(wideLines ? "#define WIDE_LINES\n" : "") + vertexSource;
    glAttachShader(program, compiled(GL_VERTEX_SHADER, vertex.c_str()));
    glAttachShader(program, compiled(GL_FRAGMENT_SHADER, fragmentSource));
    const char* attributes[] = {"aPosition", "aNormal", "aTexCoord", "aColor", "aAcross", "aEyeZ"};
    // The array follows the order of WebglAttribute, so index i is the location callers use.
    // Bindings take effect at the next link, so they must come before it. Both variants get the
    // same locations; binding aAcross where the shader does not use it is allowed.
    for (GLuint i = 0; i < 6; ++i) glBindAttribLocation(program, i, attributes[i]);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "webgl: shader program not linked: %s\n", log);
        // p still has program 0 and zeroed locations here, since its name is set only after a
        // successful link.
        return p;
    }
    p.program = program;
    // A uniform the linked shaders do not use gives -1, which the glUniform calls silently ignore,
    // so setting it needs no test for the variant.
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    WebglUniforms& u = p.at;
    // Filled by position: the names must stay in the field order of WebglUniforms. Every field is
    // an int, so a swapped pair would compile and then set the wrong uniform.
    u = {at("uProjection"), at("uModelview"), at("uNormalMatrix"), at("uViewportSize"), at("uPointSize"),
         at("uLighting"), at("uLight0"), at("uColorMaterial"), at("uLightDirection"), at("uLightAmbient"),
         at("uLightDiffuse"), at("uLightSpecular"), at("uMaterialAmbient"), at("uMaterialDiffuse"),
         at("uMaterialSpecular"), at("uMaterialEmission"), at("uShininess"), at("uTexturing"), at("uSampler"),
         at("uFog"), at("uFogDensity"), at("uFogColor"), at("uEyeZRow")};
    return p;
}
