#include "render/camera_setup.h"

#include <GL/glu.h>

#include "vehicle/camera.h"
#include "world/game_state.h"

void setUpCamera() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, viewAspect(game.windowWidth, game.windowHeight), 1, 1000);
    glDisable(GL_TEXTURE_2D);

    // The view transform goes onto the projection; the modelview stays identity.
    const CameraView view = cameraView();
    glRotatef(view.angle, view.axisX, view.axisY, view.axisZ);
    glTranslated(view.translateX, view.translateY, view.translateZ);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    const GLfloat overhead[4] = {0, 1, 0, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, overhead);
}
