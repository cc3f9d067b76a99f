// The kinematic model of the car (two independent speeds, heading, wheels),
// the camera heading that trails it, the walker of the person view, and the
// one-shot manoeuvres: side step and heading snap. One call is one tick.
#pragma once

enum class SideStep { left, right };

void driveStep();
void followHeading();
void walkStep();
void sideStep(SideStep direction);
void snapHeading();
void turnCar(float delta);
void moveCar(float dx, float dz);
