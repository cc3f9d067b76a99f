// Fast stand-ins for the GLUT shapes the game draws: each shape's geometry is
// generated once per size and replayed from vertex arrays, giving the same
// picture as the GLUT call. Like GLUT's own shapes they leave the current
// normal and colour untouched.
#pragma once
#include "render/device.h"
#include "render/shape_mesh.h"

void drawSolidCone(double base, double height, int slices, int stacks);
void drawWireCone(double base, double height, int slices, int stacks);
void drawSolidTorus(double innerRadius, double outerRadius, int sides, int rings);
void drawSolidDodecahedron();
void drawWireCube(double size);

// Draws a mesh the way the shapes above do.
void drawShapeMesh(const ShapeMesh& mesh);

// On (the default), the shapes above replay their cached geometry; off, they
// call GLUT itself. Lets tests and the frame benchmark compare the two.
void setShapeReplay(bool on);

// For tests: told of each shape above just before it is drawn, with its first
// two size arguments (the cube's edge and 0 for the cube, 0 and 0 for the
// dodecahedron), so a test can read the GL state it is drawn with. Null (the
// default) tells no one.
using ShapeKind = GlutShape;
using ShapeObserver = void (*)(ShapeKind kind, double size1, double size2);
void setShapeObserver(ShapeObserver observer);
