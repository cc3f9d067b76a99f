// The HUD over the finished 3D picture: money, population, placing mode,
// date and, on request, coordinates, counters and the message.
#pragma once

void drawHud(float carX, float carZ, float heading);
