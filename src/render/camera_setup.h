// The camera step of a frame: perspective projection for the window, the
// current view (as the frame's update placed it) multiplied onto it, depth
// test and the light from straight above. Leaves the projection matrix
// current and the modelview untouched.
#pragma once

void setUpCamera();

// The game's one perspective: 60 degrees high, near 1, far 1000, for a view
// `aspect` times as wide as high. Leaves the projection matrix current.
void loadPerspective(double aspect);
