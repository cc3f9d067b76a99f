// Drawing of the scenery objects during the frame's 3D pass, where the current
// matrix is the projection matrix: every push and pop here acts on it.
#include "render/scenery_draw.h"

#include "models/scenery.h"
#include "render/device.h"
#include "render/model_draw.h"
#include "render/surface_color.h"

namespace {

// A dolphin is drawn where its path is now; the frame's update moves it on.
void drawDolphin(const Dolphin& d) {
    rdPushMatrix();
    if (d.y > -2.0f) {
        SceneryObject placed = d.object;
        placed.moveTo(d.x, d.y, d.z);
        placed.draw();
    }
    rdPopMatrix();
}

}  // namespace

void SceneryObject::draw() const {
    rdPushMatrix();
    rdTranslatef(x, y, z);
    rdRotatef(float(yaw * 57.29577951308232), 0.0f, 1.0f, 0.0f);
    if (handle && handle->model) mdlDraw(handle->model.get(), mdlModeSmooth | mdlModeMaterial);
    rdPopMatrix();
}

void drawScenery() {
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float orange[4] = {1.0f, 0.3f, 0.2f, 1.0f};
    setEmissionAndLightColor(orange, red);
    rdPushMatrix();
    rdTranslated(airplane.x, airplane.y, airplane.z);
    airplane.object.draw();
    rdPopMatrix();

    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float blue[4] = {0.0f, 0.4f, 1.0f, 1.0f};
    setEmissionAndLightColor(blue, white);
    drawDolphin(dolphin1);
    drawDolphin(dolphin2);
    drawDolphin(dolphin3);
    drawDolphin(dolphin4);
}
