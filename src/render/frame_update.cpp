#include "render/frame_update.h"

#include "models/scenery.h"
#include "render/car_pose.h"
#include "render/season.h"
#include "sim/car_watch.h"
#include "vehicle/camera.h"
#include "world/game_state.h"

namespace {

// The drawn place of each dolphin is kept on its object, then its path moves on.
void swim(Dolphin& d, int number) {
    d.object.moveTo(d.x, d.y, d.z);
    stepDolphin(d, number);
}

}  // namespace

void beginFrame() {
    placeCamera();
    seasonStep();
    watchTheCar();
}

void endFrame() {
    if (game.animationsOn) {
        swim(dolphin1, 1);
        swim(dolphin2, 2);
        swim(dolphin3, 3);
        swim(dolphin4, 4);
    }
    game.car.sideStepAngle = fadeSideStep(game.car.sideStepAngle);
}
