/*
 * Turns GL 1.x primitives into plain triangle, line or point lists, and builds a sphere as vertex
 * strips. batchModeOf names the kind of list and appendPrimitive fills it; both must be given the
 * same primitive and width, since the vertices don't record which kind they form. sphereStrips
 * stands apart: its result is still in quad strips.
 */
#include "render/primitive_batch.h"

#include <cmath>

#include "render/device.h"

namespace {

bool isLineKind(unsigned primitive) {
    return primitive == RD_LINES || primitive == RD_LINE_STRIP || primitive == RD_LINE_LOOP;
}

// Quad a b c d as two triangles sharing the b-d diagonal, as Mesa splits it.
void appendQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d,
                std::vector<BatchVertex>& out) {
    // Both triangles keep the quad's own turning direction, so face culling treats them alike.
    out.insert(out.end(), {a, b, d, b, c, d});
}

// A segment wider than a pixel: four corners, each knowing the other end.
void appendWideSegment(const BatchVertex& from, const BatchVertex& to, float lineWidth, std::vector<BatchVertex>& out) {
    // Corners 0 and 1 stay at one end, 2 and 3 at the other; a width of 3 gives them -1.5 and 1.5
    // in turn. The order 0, 2, 3, 1 goes out along the negative sign and back along the positive
    // one.
    BatchVertex corners[4] = {from, from, to, to};
    const float half = lineWidth / 2;
    for (int i = 0; i < 4; ++i) {
        const BatchVertex& other = i < 2 ? to : from;
        for (int k = 0; k < 3; ++k) corners[i].across[k] = other.position[k];
        corners[i].across[3] = i % 2 == 0 ? -half : half;
    }
    appendQuad(corners[0], corners[2], corners[3], corners[1], out);
}

void appendSegment(const BatchVertex& from, const BatchVertex& to, float lineWidth, std::vector<BatchVertex>& out) {
    // Must stay the same test as in batchModeOf, or wide corners would be drawn as lines and line
    // ends as triangles.
    if (lineWidth > 1) return appendWideSegment(from, to, lineWidth, out);
    out.push_back(from);
    out.push_back(to);
}

}  // namespace

BatchMode batchModeOf(unsigned primitive, float lineWidth) {
    if (primitive == RD_POINTS) return BatchMode::points;
    if (isLineKind(primitive)) return lineWidth > 1 ? BatchMode::triangles : BatchMode::lines;
    return BatchMode::triangles;
}

void appendPrimitive(unsigned primitive, float lineWidth, const std::vector<BatchVertex>& v,
                     std::vector<BatchVertex>& out) {
    const size_t n = v.size();
    switch (primitive) {
        case RD_POINTS: out.insert(out.end(), v.begin(), v.end()); return;
        case RD_LINES:
            // Written as i + 1 < n because n - 1 would wrap round for an empty list. Five vertices
            // give two segments.
            for (size_t i = 0; i + 1 < n; i += 2) appendSegment(v[i], v[i + 1], lineWidth, out);
            return;
        case RD_LINE_STRIP:
        case RD_LINE_LOOP:
            for (size_t i = 0; i + 1 < n; ++i) appendSegment(v[i], v[i + 1], lineWidth, out);
            if (primitive == RD_LINE_LOOP && n > 1) appendSegment(v[n - 1], v[0], lineWidth, out);
            return;
        // Eight vertices give 8 / 3 * 3 = 6, so the last two are dropped.
        case RD_TRIANGLES: out.insert(out.end(), v.begin(), v.begin() + static_cast<long>(n / 3 * 3)); return;
        case RD_TRIANGLE_STRIP:
            for (size_t i = 0; i + 2 < n; ++i) {
                // Every other triangle turned back, so all face the same way.
                if (i % 2 == 0) out.insert(out.end(), {v[i], v[i + 1], v[i + 2]});
                else out.insert(out.end(), {v[i + 1], v[i], v[i + 2]});
            }
            return;
        case RD_QUADS:
            for (size_t i = 0; i + 3 < n; i += 4) appendQuad(v[i], v[i + 1], v[i + 2], v[i + 3], out);
            return;
        // Each further pair of vertices adds a quad. The first comes out as v0's two triangles, v2
        // v0 v3 and v0 v1 v3.
        case RD_QUAD_STRIP:
            // Split on the first-to-fourth diagonal, as Mesa splits it.
            for (size_t i = 0; i + 3 < n; i += 2) appendQuad(v[i + 2], v[i], v[i + 1], v[i + 3], out);
            return;
        default: return;
    }
}

// GLU's sphere: the angle around from the y axis towards x, the angle down
// from +z; sines and cosines kept in floats as GLU keeps them.
std::vector<SphereVertex> sphereStrips(double radius, int slices, int stacks) {
    std::vector<SphereVertex> out;
    if (slices < 2 || stacks < 1 || radius <= 0) return out;
    std::vector<float> sinAround(slices + 1), cosAround(slices + 1), sinDown(stacks + 1), cosDown(stacks + 1);
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < slices; ++i) {
        sinAround[i] = static_cast<float>(std::sin(2 * pi * i / slices));
        cosAround[i] = static_cast<float>(std::cos(2 * pi * i / slices));
    }
    // Copied, not computed, so the last column meets the first without a rounding gap.
    sinAround[slices] = sinAround[0];
    cosAround[slices] = cosAround[0];
    for (int j = 0; j <= stacks; ++j) {
        sinDown[j] = static_cast<float>(std::sin(pi * j / stacks));
        cosDown[j] = static_cast<float>(std::cos(pi * j / stacks));
    }
    sinDown[stacks] = 0;  // the bottom pole exactly on the axis
    const float r = static_cast<float>(radius);
    auto vertex = [&](int i, int j) {
        SphereVertex v;
        const float n[3] = {sinDown[j] * sinAround[i], sinDown[j] * cosAround[i], cosDown[j]};
        for (int k = 0; k < 3; ++k) {
            v.normal[k] = n[k];
            v.position[k] = r * n[k];
        }
        v.texCoord[0] = 1 - static_cast<float>(i) / static_cast<float>(slices);
        v.texCoord[1] = 1 - static_cast<float>(j) / static_cast<float>(stacks);
        return v;
    };
    // The seam column is sent twice because its s is 1 at i = 0 and 0 at i = slices. The strips
    // follow each other unmarked: 4 slices and 2 stacks give 20 vertices, to be cut after the
    // tenth.
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i <= slices; ++i) {
            out.push_back(vertex(i, j + 1));
            out.push_back(vertex(i, j));
        }
    }
    return out;
}
