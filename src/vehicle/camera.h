// The four camera views as numbers: the one rotation and the translation that
// each view multiplies onto the projection, the trailing eye of views 1 and 4
// kept within its distance band, and the projection's aspect ratio.
#pragma once

// What the view multiplies onto the projection: first the rotation (degrees
// about the axis), then the translation.
struct CameraView {
    float angle;
    float axisX, axisY, axisZ;
    double translateX, translateY, translateZ;
};

// Works out the current view from viewMode and, in views 1 and 4, moves the
// trailing eye (cameraY, walkerX, walkerZ and in view 4 cameraHeading).
// Called once per frame, before it is drawn.
CameraView placeCamera();
// The view as placeCamera left it, changing nothing: what drawing uses.
CameraView cameraView();

// A game just loaded or started: the camera looks along the car's heading
// with the eye 15 units behind the car.
void placeCameraBehindCar();

// Width over height of the window; a zero or negative height counts as 1.
double viewAspect(int width, int height);
