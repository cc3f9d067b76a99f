// The two scenery models: a jet fighter (nose towards +z, y up) and a
// dolphin (nose towards -x, y up), each with its material library.
#pragma once
#include <string>
#include <vector>

#include "mesh.h"

namespace assets {

struct ModelAsset {
    std::string objFile;
    std::string mtlFile;
    Mesh (*build)();
};

// Every model file pair of the game.
const std::vector<ModelAsset>& modelAssets();

Mesh buildJet();
Mesh buildDolphin();

}  // namespace assets
