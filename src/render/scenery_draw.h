// Drawing of the animated scenery during the frame's 3D pass: the airplane and
// the dolphins with their tints, and the dolphins' step that goes with each frame.
#pragma once

// Draws the airplane and the dolphins and advances the dolphins.
void drawScenery();
