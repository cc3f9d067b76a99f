// Geometry of the standard GLUT solids and wire shapes the game draws (cone,
// torus, dodecahedron, cube), generated once as plain vertex lists: the same
// vertices, normals, primitives and order as the GLUT calls emit, so that
// replaying them draws the same picture at a fraction of the cost.
#pragma once
#include <vector>

enum class MeshPrimitive { triangles, triangleStrip, lines, lineLoop };

struct MeshVertex {
    float normal[3];
    float position[3];
};

struct MeshPart {
    MeshPrimitive primitive;
    std::vector<MeshVertex> vertices;
};

struct ShapeMesh {
    std::vector<MeshPart> parts;
};

// A cone on the x/y plane with its apex at z = height (as glutSolidCone).
ShapeMesh solidConeMesh(double base, double height, int slices, int stacks);
// Its wire form: the slice lines to the apex, then one ring per stack.
ShapeMesh wireConeMesh(double base, double height, int slices, int stacks);
// A torus around the z axis (as glutSolidTorus).
ShapeMesh solidTorusMesh(double innerRadius, double outerRadius, int sides, int rings);
// A dodecahedron of circumradius sqrt(3) (as glutSolidDodecahedron).
ShapeMesh solidDodecahedronMesh();
// The edges of a cube, one loop per face (as glutWireCube).
ShapeMesh wireCubeMesh(double size);
