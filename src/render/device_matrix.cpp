/*
 * Builds 4x4 transforms and keeps the two stacks they are applied to. The builders each return a
 * fresh matrix, and multiplyCurrent folds it into the top of whichever stack projectionCurrent
 * selects. Because it goes on the right, the transform given last acts first on a point.
 * resetStacks has to run before the stacks are used, since it puts the identity at the bottom of
 * each.
 */
#include "render/device_matrix.h"

#include <cmath>

Matrix4 identityMatrix() {
    Matrix4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // Row of a times column of b. For column 3, row 1, this sums a.m[k * 4 + 1] * b.m[12 +
            // k] into r.m[13].
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    }
    return r;
}

void transformPoint(const Matrix4& m, float x, float y, float z, float out[4]) {
    for (int row = 0; row < 4; ++row) out[row] = m.m[row] * x + m.m[4 + row] * y + m.m[8 + row] * z + m.m[12 + row];
}

void resetStacks(MatrixStacks& s) {
    // Only the bottom entries need setting: pushMatrix overwrites each higher one before it
    // becomes the top.
    s.projection[0] = s.modelview[0] = identityMatrix();
    s.projectionTop = s.modelviewTop = 0;
    s.projectionCurrent = false;
}

Matrix4& currentMatrix(MatrixStacks& s) {
    return s.projectionCurrent ? s.projection[s.projectionTop] : s.modelview[s.modelviewTop];
}

const Matrix4& topProjection(const MatrixStacks& s) { return s.projection[s.projectionTop]; }
const Matrix4& topModelview(const MatrixStacks& s) { return s.modelview[s.modelviewTop]; }

void pushMatrix(MatrixStacks& s) {
    Matrix4* stack = s.projectionCurrent ? s.projection : s.modelview;
    int& top = s.projectionCurrent ? s.projectionTop : s.modelviewTop;
    if (top + 1 >= MatrixStacks::depth) return;
    stack[top + 1] = stack[top];
    ++top;
}

void popMatrix(MatrixStacks& s) {
    int& top = s.projectionCurrent ? s.projectionTop : s.modelviewTop;
    if (top > 0) --top;
}

void multiplyCurrent(MatrixStacks& s, const Matrix4& by) {
    Matrix4& current = currentMatrix(s);
    // The product is built in a separate matrix, so reading and replacing the current one is
    // sound.
    current = multiply(current, by);
}

Matrix4 translation(double x, double y, double z) {
    Matrix4 r = identityMatrix();
    r.m[12] = static_cast<float>(x);
    r.m[13] = static_cast<float>(y);
    r.m[14] = static_cast<float>(z);
    return r;
}

Matrix4 rotation(double degrees, double x, double y, double z) {
    Matrix4 r = identityMatrix();
    const double length = std::sqrt(x * x + y * y + z * z);
    // An axis of length zero has no direction; the identity avoids dividing by it.
    if (length == 0) return r;
    x /= length;
    y /= length;
    z /= length;
    const double a = degrees * 3.14159265358979323846 / 180;
    const double c = std::cos(a), s = std::sin(a), t = 1 - c;
    // Each inner list is a column. For 90 degrees about z, c = 0, s = 1 and t = 1, so the first
    // column is (0, 1, 0): the x axis turns onto y.
    const double columns[3][3] = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
                                  {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
                                  {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) r.m[column * 4 + row] = static_cast<float>(columns[column][row]);
    return r;
}

Matrix4 scaling(double x, double y, double z) {
    Matrix4 r = identityMatrix();
    r.m[0] = static_cast<float>(x);
    r.m[5] = static_cast<float>(y);
    r.m[10] = static_cast<float>(z);
    return r;
}

Matrix4 perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    Matrix4 r{};
    // Dividing by 360 gives half the angle in radians: 90 degrees gives tan(45 degrees) = 1, so f
    // = 1.
    const double f = 1 / std::tan(fovyDegrees * 3.14159265358979323846 / 360);
    const double depth = zNear - zFar;
    if (aspect == 0 || depth == 0) return identityMatrix();
    r.m[0] = static_cast<float>(f / aspect);
    r.m[5] = static_cast<float>(f);
    r.m[10] = static_cast<float>((zFar + zNear) / depth);
    // Makes w equal to -z, the distance in front of the eye. With zNear 1 and zFar 3, m[10] is -2
    // and m[14] is -3, so z = -1 ends at depth -1 and z = -3 at 3 / 3 = 1.
    r.m[11] = -1;
    r.m[14] = static_cast<float>(2 * zFar * zNear / depth);
    return r;
}

Matrix4 ortho2D(double left, double right, double bottom, double top) {
    Matrix4 r = identityMatrix();
    if (right == left || top == bottom) return r;
    r.m[0] = static_cast<float>(2 / (right - left));
    r.m[5] = static_cast<float>(2 / (top - bottom));
    r.m[10] = -1;
    // Shifts the range to centre on 0: for left 0 and right 800 this is -1, so x = 0 maps to -1
    // and x = 800 to 1.
    r.m[12] = static_cast<float>(-(right + left) / (right - left));
    r.m[13] = static_cast<float>(-(top + bottom) / (top - bottom));
    return r;
}
