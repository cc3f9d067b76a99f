/*
 * Draws a model group by group in immediate mode. The requested mode is first trimmed to what the
 * model's arrays can serve, then steers which material, colour, normal and texture calls go out.
 * Indices are checked before use, so a bad one drops a triangle or an attribute instead of reading
 * outside an array.
 */
#include "render/model_draw.h"

#include <cstdio>

#include "render/device.h"

namespace {

// Drops the mode bits the model can't serve, warning on each, in a fixed order.
unsigned correctMode(const ObjModel* model, unsigned mode) {
    struct Correction {
        unsigned when, clear;
        bool applies;
        const char* warning;
    };
    const bool noMaterials = model->materials.empty();
    // Order matters, as each row sees the mode left by those before it. Smooth without normals is
    // cleared first, so flat survives when both were requested; the rows for missing materials
    // come before the one that picks material over color.
    const Correction corrections[] = {
        {mdlModeSmooth, mdlModeSmooth, model->normals.empty(),
         "mdlDraw() warning: smooth render mode requested with no normals defined.\n"},
        {mdlModeTexture, mdlModeTexture, model->texcoords.empty(),
         "mdlDraw() warning: texture render mode requested with no texture coordinates defined.\n"},
        {mdlModeFlat | mdlModeSmooth, mdlModeFlat, true,
         "mdlDraw() warning: flat render mode requested and smooth render mode requested (using smooth).\n"},
        {mdlModeColor, mdlModeColor, noMaterials,
         "mdlDraw() warning: color render mode requested with no materials defined.\n"},
        {mdlModeMaterial, mdlModeMaterial, noMaterials,
         "mdlDraw() warning: material render mode requested with no materials defined.\n"},
        {mdlModeColor | mdlModeMaterial, mdlModeColor, true,
         "mdlDraw() warning: color and material render mode requested using only material mode.\n"},
    };
    for (const Correction& c : corrections) {
        if ((mode & c.when) != c.when || !c.applies) continue;
        std::fputs(c.warning, stdout);
        mode &= ~c.clear;
    }
    return mode;
}

// Entry `index` of a 1-based array of `width` floats, or null when the index is
// 0 ("not given") or lies outside the array: such a corner sends nothing.
const float* entry(const std::vector<float>& array, int32_t index, size_t width) {
    // Slot 0 is unused, so two normals take 9 floats: index 2 needs 9 and passes, index 3 needs 12
    // and gives null. Testing for below 1 first keeps negatives out of the size_t conversion.
    if (index < 1 || (size_t(index) + 1) * width > array.size()) return nullptr;
    return &array[size_t(index) * width];
}

void setMaterial(const ObjMaterial& m) {
    rdMaterialfv(RD_FRONT_AND_BACK, RD_AMBIENT, m.ambient);
    rdMaterialfv(RD_FRONT_AND_BACK, RD_DIFFUSE, m.diffuse);
    rdMaterialfv(RD_FRONT_AND_BACK, RD_SPECULAR, m.specular);
    rdMaterialf(RD_FRONT_AND_BACK, RD_SHININESS, m.shininess);
}

// All three corners are looked up before anything is sent: a lone vertex inside rdBegin would
// shift the grouping by threes for every later triangle in the group.
void drawTriangle(const ObjModel* model, const ObjTriangle& t, unsigned mode) {
    const float* corners[3];
    for (int k = 0; k < 3; ++k)
        if (!(corners[k] = entry(model->vertices, t.vertexIndices[k], 3))) return;
    const float* n;
    if ((mode & mdlModeFlat) && (n = entry(model->facetNormals, t.facetNormalIndex, 3)))
        rdNormal3fv(n);
    // Normal and texture coordinate go before their vertex, which takes the current values. When
    // one is missing, the last one sent stays in force.
    for (int k = 0; k < 3; ++k) {
        if ((mode & mdlModeSmooth) && (n = entry(model->normals, t.normalIndices[k], 3)))
            rdNormal3fv(n);
        const float* tc;
        if ((mode & mdlModeTexture) && (tc = entry(model->texcoords, t.texcoordIndices[k], 2)))
            rdTexCoord2fv(tc);
        rdVertex3fv(corners[k]);
    }
}

}  // namespace

void mdlDraw(const ObjModel* model, unsigned mode) {
    mode = correctMode(model, mode);
    // With neither bit set, the color-material switch stays as the caller left it; it is not
    // restored on return either.
    if (mode & mdlModeColor)
        rdEnable(RD_COLOR_MATERIAL);
    else if (mode & mdlModeMaterial)
        rdDisable(RD_COLOR_MATERIAL);
    for (const ObjGroup* g = model->groups; g; g = g->next) {
        // With an index out of range m is null, and the group is drawn with whatever material or
        // colour is already current.
        const ObjMaterial* m = size_t(g->materialIndex) < model->materials.size()
                                   ? &model->materials[size_t(g->materialIndex)]
                                   : nullptr;
        if ((mode & mdlModeMaterial) && m) setMaterial(*m);
        if ((mode & mdlModeColor) && m) rdColor3fv(m->diffuse);
        rdBegin(RD_TRIANGLES);
        for (uint32_t i = 0; i < g->triangleCount; ++i) {
            int32_t index = g->triangleIndices[i];
            // A negative index becomes a huge size_t, so this one comparison rejects both ends.
            if (size_t(index) < model->triangles.size())
                drawTriangle(model, model->triangles[size_t(index)], mode);
        }
        rdEnd();
    }
}
