// Draws a model with OpenGL's fixed-function pipeline in immediate mode, group by
// group with one material each. Sets no matrices, lights, emission or textures.
#pragma once
#include "models/obj_model.h"

constexpr unsigned mdlModeFlat = 1;      // one facet normal per triangle
constexpr unsigned mdlModeSmooth = 2;    // one normal per corner
constexpr unsigned mdlModeTexture = 4;   // one texture coordinate per corner
constexpr unsigned mdlModeColor = 8;     // the current colour follows each group's material
constexpr unsigned mdlModeMaterial = 16; // the GL material follows each group's material

// Draws `model` in `mode`, first dropping the bits the model can't serve (with a
// warning each). Leaves the last group's material (material mode) or colour
// (colour mode) current.
void mdlDraw(const ObjModel* model, unsigned mode);
