// What a frame changes in the game, apart from drawing it: before it, the
// camera's placement, the day's seasonal colour step and the warnings about
// where the car stands; after it, the fade of the car's side-step tilt and
// the dolphins' swim. Without GL, so replays without a window make the same
// changes as the window does.
#pragma once

void beginFrame();
void endFrame();
