// Prepares a read model for drawing: size normalisation, facet normals and
// per-corner vertex normals averaged within an angle.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "models/obj_model.h"
#include "platform/heap.h"

namespace {

// Divides by the length; a vector of length 0 stays (0, 0, 0) instead of
// becoming not-a-number.
void normalize(float* n) {
    float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length == 0.0f) return;
    n[0] /= length;
    n[1] /= length;
    n[2] /= length;
}

float dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

float mdlNormalizeSize(ObjModel* model) {
    if (model->vertexCount == 0) return 1.0f;
    float* v = model->vertices.data();
    float maxV[3] = {v[3], v[4], v[5]}, minV[3] = {v[3], v[4], v[5]};
    for (uint32_t i = 2; i <= model->vertexCount; ++i) {
        for (int a = 0; a < 3; ++a) {
            float c = v[3 * i + a];
            if (c > maxV[a]) maxV[a] = c;
            if (c < minV[a]) minV[a] = c;
        }
    }
    // Extents add the absolute bounds: a model on one side of 0 comes out smaller.
    float largest = 0.0f, centre[3];
    for (int a = 0; a < 3; ++a) {
        float extent = std::fabs(maxV[a]) + std::fabs(minV[a]);
        if (extent > largest) largest = extent;
        centre[a] = float((maxV[a] + minV[a]) * 0.5);
    }
    // Every vertex at the origin leaves nothing to scale: keep the size.
    float scale = largest > 0.0f ? float(2.0 / largest) : 1.0f;
    for (uint32_t i = 1; i <= model->vertexCount; ++i)
        for (int a = 0; a < 3; ++a) v[3 * i + a] = (v[3 * i + a] - centre[a]) * scale;
    return scale;
}

void mdlTriangleNormals(ObjModel* model) {
    model->facetNormalCount = model->triangleCount;
    assignOnLargePages(model->facetNormals, 3 * (size_t(model->triangleCount) + 1), 0.0f);
    const float* v = model->vertices.data();
    for (uint32_t i = 0; i < model->triangleCount; ++i) {
        ObjTriangle& t = model->triangles[i];
        t.facetNormalIndex = int32_t(i + 1);
        const float* p0 = v + 3 * t.vertexIndices[0];
        const float* p1 = v + 3 * t.vertexIndices[1];
        const float* p2 = v + 3 * t.vertexIndices[2];
        float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        float w[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        float* n = &model->facetNormals[3 * (size_t(i) + 1)];
        n[0] = u[1] * w[2] - u[2] * w[1];
        n[1] = u[2] * w[0] - u[0] * w[2];
        n[2] = u[0] * w[1] - u[1] * w[0];
        normalize(n);
    }
}

namespace {

// The triangles at each vertex as singly linked lists in flat arrays: an entry
// pushed at the head of its vertex's list, so a list runs from the last triangle
// of the file to the first.
struct CornerLists {
    std::vector<uint32_t> head;  // per vertex: first entry + 1, 0 for an empty list
    std::vector<uint32_t> next;  // per entry: following entry + 1, 0 at the end
    std::vector<uint32_t> triangle;
    std::vector<uint8_t> averaged;
};

CornerLists buildCornerLists(const ObjModel* model) {
    CornerLists lists;
    assignOnLargePages(lists.head, size_t(model->vertexCount) + 1, 0u);
    size_t entries = 3 * size_t(model->triangleCount);
    assignOnLargePages(lists.next, entries, 0u);
    assignOnLargePages(lists.triangle, entries, 0u);
    assignOnLargePages(lists.averaged, entries, uint8_t(0));
    uint32_t e = 0;
    for (uint32_t i = 0; i < model->triangleCount; ++i) {
        for (int32_t v : model->triangles[i].vertexIndices) {
            lists.triangle[e] = i;
            lists.next[e] = lists.head[size_t(v)];
            lists.head[size_t(v)] = ++e;
        }
    }
    return lists;
}

const float* facetOf(const ObjModel* model, uint32_t triangle) {
    return &model->facetNormals[3 * size_t(model->triangles[triangle].facetNormalIndex)];
}

int cornerOf(const ObjTriangle& t, uint32_t vertex) {
    for (int k = 0; k < 3; ++k)
        if (uint32_t(t.vertexIndices[k]) == vertex) return k;
    return 0;
}

}  // namespace

void mdlVertexNormals(ObjModel* model, float angle) {
    if (model->facetNormals.size() != 3 * (size_t(model->triangleCount) + 1))
        mdlTriangleNormals(model);  // without facet normals there is nothing to average
    const float cosAngle = float(std::cos(double(angle) * double(3.1415927f) / 180.0));
    std::vector<float> work;
    assignOnLargePages(work, 3 * (3 * size_t(model->triangleCount) + 1), 0.0f);
    uint32_t nextNormal = 1;
    CornerLists lists = buildCornerLists(model);
    for (uint32_t v = 1; v <= model->vertexCount; ++v) {
        if (lists.head[v] == 0) {
            std::fprintf(stderr, "mdlVertexNormals(): vertex w/o a triangle\n");
            continue;
        }
        const float* reference = facetOf(model, lists.triangle[lists.head[v] - 1]);
        float sum[3] = {0.0f, 0.0f, 0.0f};
        bool anyAveraged = false;
        for (uint32_t e = lists.head[v]; e != 0; e = lists.next[e - 1]) {
            const float* facet = facetOf(model, lists.triangle[e - 1]);
            float d = dot(facet, reference);
            lists.averaged[e - 1] = d > cosAngle;
            if (!lists.averaged[e - 1]) continue;
            anyAveraged = true;
            for (int a = 0; a < 3; ++a) sum[a] += facet[a];
        }
        uint32_t shared = 0;
        if (anyAveraged) {
            normalize(sum);
            shared = nextNormal++;
            std::copy(sum, sum + 3, &work[3 * size_t(shared)]);
        }
        for (uint32_t e = lists.head[v]; e != 0; e = lists.next[e - 1]) {
            ObjTriangle& t = model->triangles[lists.triangle[e - 1]];
            int corner = cornerOf(t, v);
            if (lists.averaged[e - 1]) {
                t.normalIndices[corner] = int32_t(shared);
            } else {
                const float* facet = facetOf(model, lists.triangle[e - 1]);
                std::copy(facet, facet + 3, &work[3 * size_t(nextNormal)]);
                t.normalIndices[corner] = int32_t(nextNormal++);
            }
        }
    }
    model->normalCount = nextNormal - 1;
    model->normals.assign(work.begin(), work.begin() + 3 * (size_t(model->normalCount) + 1));
}
