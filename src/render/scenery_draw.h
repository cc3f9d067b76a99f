// Drawing of the animated scenery during the frame's 3D pass: the airplane and
// the dolphins with their tints, where their paths are now.
#pragma once

void drawScenery();
