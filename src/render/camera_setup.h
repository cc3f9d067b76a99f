// The camera step of a frame: perspective projection for the window, the
// current view (as the frame's update placed it) multiplied onto it, depth
// test and the light from straight above. Leaves the projection matrix
// current and the modelview untouched.
#pragma once

void setUpCamera();
