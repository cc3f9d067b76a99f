// Where and how big the car is drawn: its size by view, the height bands that
// sink it beyond the edge of the world, and the per-frame fade of the
// side-step swerve.
#pragma once

struct CarSize {
    float bodyRadius;
    float bodyHeight;
    float wheelInner;
    float wheelOuter;
    float wheelOffset;
};

// View 4 draws the car at a tenth of its size.
CarSize carSize(int viewMode);

// The y the car is drawn at for a car at (x, z): lower the farther out it is.
float carDrawHeight(int viewMode, float x, float z);

// One frame of the side-step fade: 0.4 toward zero, without a dead zone.
float fadeSideStep(float angle);
