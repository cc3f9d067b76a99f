// The map of the whole world (Tab): the 400 by 400 square scaled to fit the
// window, with the buildings by kind, the roads, the trees and the car.
#pragma once

void drawWorldMap();
