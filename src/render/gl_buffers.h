// Whether the shapes keep their vertex arrays in GL buffer objects (OpenGL
// 1.5) or draw the same arrays from the game's memory (OpenGL 1.1, such as
// Windows' own OpenGL without a graphics driver). Decided on the first draw
// in the window's context; no buffer call is made where it is missing.
#pragma once

bool bufferObjectsUsed();

// For tests: false draws from memory even where buffer objects are there.
void allowBufferObjects(bool allowed);

// Whether the GL library gives the buffer calls at all: on Linux libGL
// exports them; on Windows they come from the driver (gl_buffers_win.cpp).
bool glBufferCallsPresent();
