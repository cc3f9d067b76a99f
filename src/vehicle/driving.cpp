#include "vehicle/driving.h"
void driveStep() {}
void followHeading() {}
void walkStep() {}
void sideStep(SideStep) {}
void snapHeading() {}
void turnCar(float) {}
void moveCar(float, float) {}
