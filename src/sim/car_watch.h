// Warnings about where the car stands, said on the message line before a
// loss: on a building under construction (completed under the car, driving
// demolishes it) and outside the world (how to find the way back).
#pragma once
#include "world/city.h"

// Whether `b` is under construction and the car stands where driving would
// demolish it once it is completed.
bool unfinishedUnderCar(const Building& b);

// Once a frame: says the warning once for each building the car stands on
// while it is under construction, and once each time the car leaves the world.
void watchTheCar();
void resetCarWatch();

constexpr const char* siteWarning = "Tire o carro daqui: a obra pronta sob o carro sera demolida";
constexpr const char* outsideWarning = "Fora do mundo: Tab mostra o mapa e o caminho de volta";
