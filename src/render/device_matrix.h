// The projection and modelview matrix stacks of a render device kept in its
// own memory, with GL 1.x's meaning for each operation (column-major, each
// new transform multiplied on the right of the current matrix).
#pragma once

struct Matrix4 {
    float m[16];  // column-major: m[column * 4 + row]
};

Matrix4 identityMatrix();
Matrix4 multiply(const Matrix4& a, const Matrix4& b);  // a * b
// The point (x, y, z, 1) through `m`: clip coordinates x, y, z, w.
void transformPoint(const Matrix4& m, float x, float y, float z, float out[4]);

// The two stacks of a device, 32 deep as GL's modelview stack at least is.
struct MatrixStacks {
    static constexpr int depth = 32;
    Matrix4 projection[depth];
    Matrix4 modelview[depth];
    int projectionTop = 0;
    int modelviewTop = 0;
    bool projectionCurrent = false;  // which one the operations change
};

void resetStacks(MatrixStacks& s);
Matrix4& currentMatrix(MatrixStacks& s);
const Matrix4& topProjection(const MatrixStacks& s);
const Matrix4& topModelview(const MatrixStacks& s);
// A push beyond the depth or a pop of the last matrix is ignored, as GL
// ignores it (with an error the game never reads).
void pushMatrix(MatrixStacks& s);
void popMatrix(MatrixStacks& s);
void multiplyCurrent(MatrixStacks& s, const Matrix4& by);

Matrix4 translation(double x, double y, double z);
Matrix4 rotation(double degrees, double x, double y, double z);
Matrix4 scaling(double x, double y, double z);
Matrix4 perspective(double fovyDegrees, double aspect, double zNear, double zFar);
Matrix4 ortho2D(double left, double right, double bottom, double top);
