#include "vehicle/driving.h"

#include <cmath>

#include "world/game_state.h"

namespace {

// The per-tick constants of the car. The small view drives a car one tenth
// the size, with mostly tenfold smaller constants.
struct DriveConstants {
    double forwardTop;     // accelerate while below
    double reverseTop;
    bool clampTop;         // at or above the top, set the speed to it
    float forwardClamp;
    float reverseClamp;
    double threshold;      // decay and move while above
    float rest;            // speed at or below the threshold, key not held
    double brake;
    float turn;
};

const DriveConstants mainViewCar = {0.08, 0.04, false, 0, 0, 0.015, 0.01f, 0.00005, 0.2f};
const DriveConstants smallViewCar = {0.008, 0.004, true, 0.008f, 0.004f, 0.0015, 0.001f, 0.0005, 0.02f};

// Heading in degrees to radians, the way the drive and walk steps do it.
float headingRadians(float heading) {
    return static_cast<float>(heading / 180 * 3.141592);
}

// The C library's sine and cosine, which work in double precision, of a
// float angle, each rounded back to float. (std::sin of a float would take
// the single-precision sinf, which differs in the last bit at some angles.)
float sineOf(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }
float cosineOf(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }

// One speed for one tick: accelerate while its key is held, otherwise decay
// toward the threshold and drop to the resting value. Returns whether the
// car moves with this speed on this tick.
bool stepSpeed(float& speed, bool keyHeld, double top, float clamp,
               const DriveConstants& k) {
    if (keyHeld) {
        if (speed < top) {
            speed = static_cast<float>(speed + 0.00001);
        } else if (k.clampTop) {
            speed = clamp;
        }
        return true;
    }
    if (speed > k.threshold) {
        speed = static_cast<float>(speed - 0.00001);
        return true;
    }
    speed = k.rest;
    return false;
}

// Moves the car along (s, -c) by `speed` (sign +1 forward, -1 backward) and
// spins the wheels with it.
void rollCar(float s, float c, float speed, int sign) {
    CarState& car = game.car;
    float dx = (sign * s) * speed;
    float dz = (-sign * c) * speed;
    car.x += dx;
    car.z += dz;
    car.wheelSpin += speed * (-6 * sign);
}

void brakeSpeed(float& speed, double amount) {
    if (speed > 0.015) speed = static_cast<float>(speed - amount);
}

}  // namespace

void turnCar(float delta) {
    float& heading = game.car.heading;
    heading += delta;
    if (heading < -360) heading += 360;
    if (heading > 360) heading -= 360;
}

void moveCar(float dx, float dz) {
    game.car.x += dx;
    game.car.z += dz;
}

void driveStep() {
    const DriveConstants& k = game.viewMode == 4 ? smallViewCar : mainViewCar;
    CarState& car = game.car;

    float a = headingRadians(car.heading);
    float s = sineOf(a);
    float c = cosineOf(a);

    if (stepSpeed(car.forwardSpeed, game.upHeld == 1, k.forwardTop, k.forwardClamp, k))
        rollCar(s, c, car.forwardSpeed, 1);
    if (stepSpeed(car.reverseSpeed, game.downHeld == 1, k.reverseTop, k.reverseClamp, k))
        rollCar(s, c, car.reverseSpeed, -1);

    if (game.brakeHeld == 1) {
        brakeSpeed(car.reverseSpeed, k.brake);
        brakeSpeed(car.forwardSpeed, k.brake);
    }

    if (game.leftHeld == 1) turnCar(-k.turn);
    if (game.rightHeld == 1) turnCar(k.turn);
}

void followHeading() {
    float& camera = game.cameraHeading;
    const float heading = game.car.heading;
    float d = heading - camera;

    // Far apart across the +-360 wrap: bring the camera onto the heading's side.
    if (d <= -200) {
        d = 360 - camera;
        camera = heading - d;
    }
    if (d >= 200) {
        d = -360 - camera;
        camera = heading - d;
    }

    bool moved = true;
    if (d >= 40 && game.rightHeld == 1) {
        camera = heading - 40;
    } else if (d <= -40 && game.leftHeld == 1) {
        camera = heading + 40;
    } else if (d > 1 && game.rightHeld == 0) {
        camera = static_cast<float>(camera + 0.1);
    } else if (d < -1 && game.leftHeld == 0) {
        camera = static_cast<float>(camera - 0.1);
    } else {
        moved = false;
    }
    if (moved) {
        if (camera < -360) camera += 360;
        if (camera > 360) camera -= 360;
    }
}

void walkStep() {
    float b = headingRadians(game.cameraHeading);
    float s = sineOf(b);
    float c = cosineOf(b);

    if (game.upHeld == 1) {
        game.walkerX = static_cast<float>(game.walkerX - s * 0.001);
        game.walkerZ = static_cast<float>(game.walkerZ + c * 0.001);
    }
    if (game.downHeld == 1) {
        game.walkerX = static_cast<float>(game.walkerX + s * 0.001);
        game.walkerZ = static_cast<float>(game.walkerZ - c * 0.001);
    }
    if (game.leftHeld == 1) game.cameraHeading = static_cast<float>(game.cameraHeading - 0.05);
    if (game.rightHeld == 1) game.cameraHeading = static_cast<float>(game.cameraHeading + 0.05);
}

void sideStep(SideStep direction) {
    float a = static_cast<float>(-game.car.heading / 180 * 3.1415927410125732);
    float s = sineOf(a);
    float c = cosineOf(a);
    if (direction == SideStep::left) {
        moveCar(-c, s);
        game.car.sideStepAngle = 30;
    } else {
        moveCar(c, -s);
        game.car.sideStepAngle = -30;
    }
    game.sideStepArmed = 0;
}

void snapHeading() {
    float& heading = game.car.heading;
    // A whole number of steps: adding +0 turns the -0 that truncating a
    // heading in (-15, 0) gives into the 0 the whole number stands for.
    float t = std::trunc(heading / 15) * 15 + 0.0f;
    if (t != heading) {
        heading = t;
    } else {
        turnCar(heading >= 0 ? 15.0f : -15.0f);
    }
}
