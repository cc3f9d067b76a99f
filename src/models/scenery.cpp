/*
 * Loads the scenery models and moves the four dolphins and the airplane through their global
 * state. setUpScenery must run before the step functions, since it seeds the generator and sets
 * the starting positions. Each step changes only the path position in the Dolphin or Airplane, not
 * the position inside its SceneryObject.
 */
#include "models/scenery.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/file_path.h"
#include "platform/game_rand.h"

Dolphin dolphin1, dolphin2, dolphin3, dolphin4;
Airplane airplane;

namespace {

const char* const dolphinPath = "ArquivosJogo/dolphins.obj";
const char* const airplanePath = "ArquivosJogo/F15.obj";

// Per dolphin: the step along x per frame, the edge it swims past, and the
// random new place it jumps to once past it.
struct DolphinLane {
    double step;
    float edge;  // passed when x < edge (step < 0) or x > edge (step > 0)
    int xSpread, zSpread, zBase;
};

const DolphinLane lanes[4] = {
    {-0.025, -250.0f, 200, 50, 210},
    {+0.025, 250.0f, 200, 50, 210},
    {-0.025, -250.0f, 300, 5, 205},
    {+0.025, 250.0f, 300, 10, 205},
};

bool loadInto(SceneryObject& object, const char* path) {
    // The handle is replaced before loading, so after a failure the object holds a handle whose
    // model is null.
    object.handle = std::make_shared<ModelHandle>();
    if (object.handle->load(platformPath(path).c_str())) return true;
    std::printf("Problem loading model!");
    return false;
}

void startDolphin(Dolphin& d, const std::shared_ptr<ModelHandle>& model, float x, float z, bool rising,
                  bool turned) {
    // A fresh object has yaw 0, so the half turn below is absolute. It goes to dolphins 2 and 4,
    // whose lanes run towards +x.
    d.object = SceneryObject();
    d.object.handle = model;
    d.x = x;
    d.y = -1.0f;
    d.z = z;
    d.rising = rising ? 1 : 0;
    if (turned) d.object.turnBy(3.141592f);
}

}  // namespace

bool ModelHandle::load(const char* path) {
    model.reset();
    model = mdlReadOBJ(path);
    if (!model) return false;
    mdlNormalizeSize(model.get());
    mdlTriangleNormals(model.get());
    mdlVertexNormals(model.get(), 90.0f);
    return true;
}

void SceneryObject::moveTo(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
}

void SceneryObject::turnBy(float radians) { yaw += radians; }

bool loadDolphin(Dolphin& dolphin) { return loadInto(dolphin.object, dolphinPath); }

bool loadAirplane(Airplane& plane) { return loadInto(plane.object, airplanePath); }

bool setUpScenery() {
    seedFromClock();
    dolphin1.object = SceneryObject();
    loadDolphin(dolphin1);
    // This copy keeps the handle alive while startDolphin replaces every object, dolphin1's
    // included.
    std::shared_ptr<ModelHandle> dolphinModel = dolphin1.object.handle;
    startDolphin(dolphin1, dolphinModel, 0.0f, 220.0f, true, false);
    startDolphin(dolphin2, dolphinModel, 100.0f, 240.0f, true, true);
    startDolphin(dolphin3, dolphinModel, -200.0f, 205.0f, false, false);
    startDolphin(dolphin4, dolphinModel, 200.0f, 210.0f, false, true);
    airplane.object = SceneryObject();
    bool loaded = loadAirplane(airplane);
    airplane.x = 0.0f;
    airplane.y = 7.5f;
    airplane.z = -400.0f;
    airplane.speed = 0.015f;
    return loaded;
}

void stepAirplane() {
    Airplane& a = airplane;
    if (a.z > 180.0f) a.y = float(a.y + 0.005);
    // Climbing 0.005 a tick from 7.5 to 50 takes about 8500 ticks, so at speed 0.015 the restart
    // comes near z 307.
    if (a.y > 50.0f) {
        // Alternate sides: from the negative side to the positive and back.
        a.x = a.x < 0.0f ? float(gameRand() % 100) : float(-(gameRand() % 100));
        a.z = -400.0f;
        a.y = float(7.5 + gameRand() % 3);
        a.speed = 0.015f;
    }
    a.z += a.speed;
}

// `number` indexes lanes directly, so it must stay within 1 to 4.
void stepDolphin(Dolphin& d, int number) {
    const DolphinLane& lane = lanes[number - 1];
    d.x = float(d.x + lane.step);
    if (d.rising) {
        d.y = float(d.y + 0.01);
        if (d.y >= 0.0f) d.rising = 0;
        return;
    }
    d.y = float(d.y - 0.01);
    if (d.y > -3.0f) return;
    d.rising = 1;
    // The edge is tested only at the bottom of a dive, about every 600 frames, so a dolphin can
    // overshoot it by roughly 15 units.
    bool passed = lane.step < 0 ? d.x < lane.edge : d.x > lane.edge;
    if (!passed) return;
    int draw = gameRand() % lane.xSpread;
    // Both directions restart on the side away from their edge or near the middle: with a spread
    // of 200, x falls in -50 to 149 for a negative step and -149 to 50 for a positive one.
    d.x = float(lane.step < 0 ? draw - 50 : 50 - draw);
    d.z = float(gameRand() % lane.zSpread + lane.zBase);
}
