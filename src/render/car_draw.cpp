#include "render/car_draw.h"

#include <GL/gl.h>

#include <cmath>

#include "render/car_pose.h"
#include "render/glut_shapes.h"
#include "render/surface_color.h"
#include "world/game_state.h"

namespace {

const float kBodyEmission[4] = {0.2f, 0.1f, 0, 1};
const float kBodyLight[4] = {0.6f, 0.4f, 0.1f, 1};
const float kWheelEmission[4] = {0.4f, 0, 0, 1};
const float kWheelLight[4] = {1, 0, 0, 1};

void wheel(double x, float y, double z, float yaw, const CarSize& size) {
    glPushMatrix();
    setSurfaceColor(kWheelEmission, kWheelLight);
    glTranslatef(static_cast<float>(x), y, static_cast<float>(z));
    glRotatef(180, 1, 0, 0);
    glRotatef(yaw, 0, 1, 0);
    glRotatef(game.car.wheelSpin, 0, 0, 1);
    drawSolidTorus(size.wheelInner, size.wheelOuter, 10, 10);
    glPopMatrix();
}

}  // namespace

void drawCar() {
    const CarState& car = game.car;
    CarSize size = carSize(game.viewMode);
    float y = carDrawHeight(game.viewMode, car.x, car.z);
    float h = car.heading, s = car.sideStepAngle;

    glPushMatrix();
    setSurfaceColor(kBodyEmission, kBodyLight);
    glTranslatef(car.x, y, car.z);
    glRotatef(180, 1, 0, 0);
    glRotatef(h + s, 0, 1, 0);
    drawWireCone(size.bodyRadius, size.bodyHeight, 10, 10);
    glPopMatrix();

    double a = h * 3.141592 / 180;
    double dx = std::cos(a) * size.wheelOffset;
    double dz = std::sin(a) * size.wheelOffset;
    wheel(car.x + dx, y, car.z + dz, h + 90 + s, size);
    wheel(car.x - dx, y, car.z - dz, h + 90 + s, size);
}
