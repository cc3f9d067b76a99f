// The recording back end of the render device, for tests without a display:
// keeps every setting and both matrix stacks in memory and records what each
// frame drew (primitives with their vertices in window pixels, and text),
// so a test can ask what was drawn where and what state was left behind.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "render/device.h"
#include "render/device_matrix.h"

// The settings a draw call depends on; rdPushAllAttrib saves them all.
struct DeviceSettings {
    std::set<unsigned> enabled;
    float clearColor[4] = {0, 0, 0, 0};
    int viewport[4] = {0, 0, 0, 0};
    int scissor[4] = {0, 0, 0, 0};
    float lineWidth = 1, pointSize = 1;
    unsigned blendSource = 1, blendDestination = 0;  // GL_ONE, GL_ZERO
    unsigned shadeModel = RD_SMOOTH;
    float color[4] = {1, 1, 1, 1};
    unsigned texture = 0;
    float fogDensity = 1;
    float fogColor[4] = {0, 0, 0, 0};
    bool operator==(const DeviceSettings& o) const;
};

// Everything a frame can leave behind: the settings, both matrix stacks
// (their depth and top matrices), the current stack and the array state.
struct DeviceState {
    DeviceSettings settings;
    int projectionDepth = 0, modelviewDepth = 0;
    float projection[16] = {}, modelview[16] = {};
    bool projectionCurrent = false;
    int attribDepth = 0;
    bool coloredArrays = false;
    bool operator==(const DeviceState& o) const;
};

struct RecordedVertex {
    float x, y;       // window pixels, y down from the window's top
    float color[4];
};

struct RecordedPrimitive {
    unsigned primitive;  // RD_QUADS, RD_LINES, ...; RD_TRIANGLES for meshes and shapes
    std::vector<RecordedVertex> vertices;
    bool textured;
};

struct RecordedText {
    std::string text;
    TextFont font;
    float x, y;  // the first glyph's origin in window pixels, y down
    float color[4];
    int width;   // its advance in pixels
};

// Starts afresh: default settings, identity matrices, nothing recorded.
void resetRecordingDevice();
// Forgets what was drawn, keeping the settings and matrices.
void clearRecording();
DeviceState recordedDeviceState();
const std::vector<RecordedPrimitive>& recordedPrimitives();
const std::vector<RecordedText>& recordedTexts();
// The text drawn, each piece on a line of its own.
std::string recordedTextLines();
