/*
 * Draws the body cone, then calls wheel twice for points on opposite sides of the car. Each part
 * sets its own colours and works between a matrix push and pop, so its transform doesn't carry
 * into the next.
 */
#include "render/car_draw.h"

#include <cmath>

#include "render/car_pose.h"
#include "render/device.h"
#include "render/glut_shapes.h"
#include "render/surface_color.h"
#include "world/game_state.h"

namespace {

const float kBodyEmission[4] = {0.2f, 0.1f, 0, 1};
const float kBodyLight[4] = {0.6f, 0.4f, 0.1f, 1};
const float kWheelEmission[4] = {0.4f, 0, 0, 1};
const float kWheelLight[4] = {1, 0, 0, 1};

void wheel(double x, float y, double z, float yaw, const CarSize& size) {
    rdPushMatrix();
    setEmissionAndLightColor(kWheelEmission, kWheelLight);
    rdTranslatef(static_cast<float>(x), y, static_cast<float>(z));
    rdRotatef(180, 1, 0, 0);
    rdRotatef(yaw, 0, 1, 0);
    rdRotatef(game.car.wheelSpin, 0, 0, 1);
    drawSolidTorus(size.wheelInner, size.wheelOuter, 10, 10);
    rdPopMatrix();
}

}  // namespace

void drawCar() {
    const CarState& car = game.car;
    CarSize size = carSize(game.viewMode);
    float y = carDrawHeight(game.viewMode, car.x, car.z);
    float h = car.heading, s = car.sideStepAngle;

    rdPushMatrix();
    setEmissionAndLightColor(kBodyEmission, kBodyLight);
    rdTranslatef(car.x, y, car.z);
    rdRotatef(180, 1, 0, 0);
    rdRotatef(h + s, 0, 1, 0);
    drawWireCone(size.bodyRadius, size.bodyHeight, 10, 10);
    rdPopMatrix();

    // The wheels are placed by the heading alone; the side step only turns them where they are. At
    // heading 0 they sit at x plus and minus wheelOffset, and at 90 the offset lies along z.
    double a = h * 3.141592 / 180;
    double dx = std::cos(a) * size.wheelOffset;
    double dz = std::sin(a) * size.wheelOffset;
    wheel(car.x + dx, y, car.z + dz, h + 90 + s, size);
    wheel(car.x - dx, y, car.z - dz, h + 90 + s, size);
}
