// The animated scenery: four dolphins swimming beyond the world's far edge and an
// airplane crossing the world, their models and their motion. Everything here is
// free of GL; the drawing, draw() included, belongs to the render library.
#pragma once
#include <cstdint>
#include <memory>

#include "models/obj_model.h"

// Owns at most one model.
class ModelHandle {
public:
    std::unique_ptr<ObjModel> model;

    // Reads `path` and prepares the model for drawing (size, facet and vertex
    // normals); false when the read yields no model.
    bool load(const char* path);
};

// A placed model: drawn at (x, y, z), turned by yaw radians about +y. Objects
// may share one handle: drawing never changes the model.
class SceneryObject {
public:
    std::shared_ptr<ModelHandle> handle;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f;

    void moveTo(float newX, float newY, float newZ);
    void turnBy(float radians);
    void draw() const;  // GL, in the render library: pushes, places, draws smooth with materials, pops
};

struct Dolphin {
    SceneryObject object;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // path position
    uint8_t rising = 0;
};

struct Airplane {
    SceneryObject object;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // path position
    float speed = 0.0f;                  // world units per tick along +z
};

extern Dolphin dolphin1, dolphin2, dolphin3, dolphin4;
extern Airplane airplane;

// Give the object a new handle and load its model; on failure print
// "Problem loading model!" and return false.
bool loadDolphin(Dolphin& dolphin);
bool loadAirplane(Airplane& plane);

// Seeds the random generator, loads the models (the dolphin file once, its
// model shared by the four dolphins) and sets the five starting states.
// Returns the airplane's load result.
bool setUpScenery();

// One tick of the airplane: climb past z 180, restart above y 50, advance.
void stepAirplane();

// One frame of dolphin `number` (1 to 4), after it was drawn: swim along x, bob,
// and at the bottom of a dive past its edge jump to a new random place.
void stepDolphin(Dolphin& dolphin, int number);
