// The game's fifteen textures: their GL names, the decoded images behind them
// (kept for the whole run) and the start-up load that reads the BMP files
// from ArquivosJogo and uploads each into its own texture.
#pragma once

typedef unsigned int TextureId;  // a GL texture name

extern TextureId texRes0;         // residence walls, height 2
extern TextureId texRes1;         // residence walls, height 4
extern TextureId texRes2;         // residence walls, height 6
extern TextureId texRes3;         // residence walls, any other height
extern TextureId texRoof;         // roofs of height-2 residences and commerces
extern TextureId texCom0;         // commerce walls, height 2
extern TextureId texCom1;         // commerce walls, height 4
extern TextureId texCom2;         // commerce walls, any other height
extern TextureId texInd0;         // industry walls
extern TextureId texSky;          // sky backdrop by day
extern TextureId texGrass;        // grass plane
extern TextureId texRoad;         // road tiles
extern TextureId texMoon;         // the moon
extern TextureId texNight;        // sky backdrop at night
extern TextureId texMessageMoon;  // the moon while the message is on

// Needs a current GL context. A missing or undecodable file ends the program
// with a line naming it on standard error and exit status 1.
void loadTextures();
