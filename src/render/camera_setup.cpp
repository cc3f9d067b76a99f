/*
 * Rebuilds the projection from identity on each call and then multiplies the view onto it, so
 * nothing builds up from frame to frame.
 */
#include "render/camera_setup.h"

#include "render/device.h"
#include "vehicle/camera.h"
#include "world/game_state.h"

void loadPerspective(double aspect) {
    rdMatrixMode(RD_PROJECTION);
    rdLoadIdentity();
    rdPerspective(60, aspect, 1, 1000);
}

void setUpCamera() {
    // Has to come first: it resets the projection and leaves it current for the rotation and
    // translation below.
    loadPerspective(viewAspect(game.windowWidth, game.windowHeight));
    rdDisable(RD_TEXTURE_2D);

    // The view transform goes onto the projection; the modelview stays identity.
    const CameraView view = cameraView();
    rdRotatef(view.angle, view.axisX, view.axisY, view.axisZ);
    rdTranslated(view.translateX, view.translateY, view.translateZ);

    rdEnable(RD_DEPTH_TEST);
    rdEnable(RD_LIGHTING);
    rdEnable(RD_LIGHT0);
    rdShadeModel(RD_SMOOTH);
    const float overhead[4] = {0, 1, 0, 0};
    rdLightfv(RD_LIGHT0, RD_POSITION, overhead);
}
