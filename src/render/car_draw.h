// The player's car: a wire cone body and two torus wheels placed by the car
// state, sinking beyond the edge of the world, turned by the side-step swerve.
#pragma once

void drawCar();
