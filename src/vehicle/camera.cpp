/*
 * Turns the car's position and the camera heading into one rotation and one translation. walkerX
 * and walkerZ hold the eye's position negated, ready to serve as the translation. In views 1 and 4
 * placeCamera moves that eye and stores it in `game`, and cameraView rebuilds the same view from
 * the stored fields, so it relies on placeCamera having run first.
 */
#include "vehicle/camera.h"

#include <cmath>

#include "world/game_state.h"

namespace {

// The eye's distance band and height of a trailing view.
struct TrailBand {
    float nearest;
    float farthest;
    float cameraY;
    bool snapHeadingInBand;  // the small view turns rigidly with the car
};

const TrailBand mainBand = {10, 20, -6, false};
const TrailBand smallBand = {1, 2, 0.3f, true};

// The eye `distance` behind the car along the camera's heading.
void eyeBehind(float distance) {
    double b = game.cameraHeading * 3.141592 / 180;
    // With the car at the origin, heading 0 and distance 15 this gives (0, -15): the eye stands at
    // z = 15, behind a car that faces -z.
    game.walkerX = static_cast<float>(distance * std::sin(b) - game.car.x);
    game.walkerZ = static_cast<float>(-game.car.z - distance * std::cos(b));
}

CameraView aboutY(float angle, double x, double y, double z) {
    return {angle, 0, 1, 0, x, y, z};
}

CameraView trailingView(const TrailBand& band) {
    const CarState& car = game.car;
    float dx = car.x + game.walkerX;
    float dz = car.z + game.walkerZ;
    float dist = std::sqrt(dx * dx + dz * dz);

    game.cameraY = band.cameraY;
    float r;
    if (dist >= band.farthest) {
        r = band.farthest;
    } else if (dist <= band.nearest) {
        r = band.nearest;
    } else {
        r = dist;
        if (band.snapHeadingInBand) game.cameraHeading = car.heading;
    }

    // Only the distance is kept from the old eye; its direction comes afresh from cameraHeading,
    // so the snap above must happen first.
    eyeBehind(r);
    return aboutY(game.cameraHeading, game.walkerX, game.cameraY, game.walkerZ);
}

CameraView topView() {
    const CarState& car = game.car;
    CameraView view = {90, 1, 0, 0, -car.x, -50, -car.z};
    if (car.x > 350 || car.x < -350 || car.z > 350 || car.z < -350) {
        // Past 350 the view stops following the car and stays over the point (-300, 300).
        view.translateX = 300;
        view.translateZ = -300;
    }
    return view;
}

CameraView personView() {
    return aboutY(game.cameraHeading, game.walkerX, 0.3, game.walkerZ);
}

}  // namespace

CameraView placeCamera() {
    switch (game.viewMode) {
        case 2: return topView();
        case 3: return personView();
        case 4: return trailingView(smallBand);
        default: return trailingView(mainBand);
    }
}

CameraView cameraView() {
    switch (game.viewMode) {
        case 2: return topView();
        case 3: return personView();
        default: return aboutY(game.cameraHeading, game.walkerX, game.cameraY, game.walkerZ);
    }
}

void placeCameraBehindCar() {
    game.cameraHeading = game.car.heading;
    eyeBehind(15);
}

double viewAspect(int width, int height) {
    return width / static_cast<double>(height > 0 ? height : 1);
}
