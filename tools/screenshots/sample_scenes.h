// The game states the screenshot tools draw (tools/screenshots on Linux,
// tools/web_frame in the browser): each shot's city, car and screens, set up
// the same way wherever it is drawn, so the pictures can be compared.
#pragma once
#include <functional>
#include <vector>

#include "models/scenery.h"
#include "render/frame.h"
#include "render/frame_update.h"
#include "render/textures.h"
#include "shell/game_loop.h"
#include "sim/collisions.h"
#include "world/messages.h"
#include "world/screens.h"
#include "screenshots/sample_city.h"

// One frame drawn as the game draws it; each tool shows it its own way.
void playedFrame();

// The camera `distance` behind the car, looking along its heading.
inline void behindCar(float distance) {
    game.cameraHeading = game.car.heading;
    double b = game.cameraHeading * 3.141592 / 180;
    game.walkerX = static_cast<float>(distance * std::sin(b) - game.car.x);
    game.walkerZ = static_cast<float>(-game.car.z - distance * std::cos(b));
}

// A small neighbourhood in front of the car at the origin.
inline void neighbourhood() {
    clearCity();
    const float heights[4] = {2, 4, 6, 8};
    for (int i = 0; i < 4; ++i) addBuilding(residences, -9.0f + 6 * i, -22, heights[i], 1);
    addBuilding(industries, -12, -32, 2, 1);
    addBuilding(industries, -6, -32, 4, 1);
    addBuilding(commerces, 4, -32, 2, 1);
    addBuilding(commerces, 10, -32, 4, 1);
    addBuilding(commerces, 16, -32, 6, 1);
    addBuilding(residences, 12, -14, 2, 0);
    for (int i = 0; i < 14; ++i) roads.push_back(makeRoadTile(0, -0.9f, -4.0f - 2 * i, 0));
    for (int i = 0; i < 12; ++i) roads.push_back(makeRoadTile(-13.0f + 2 * i, -0.9f, -27, 90));
    for (int i = 0; i < 8; ++i) {
        trees.push_back({-6.0f + (i % 4) * 1.5f, 0, -8.0f - (i / 4) * 2.5f});
        trees.push_back({4.0f + (i % 4) * 1.5f, 0, -8.5f - (i / 4) * 2.5f});
    }
    syncCounters();
}

// Drives through the neighbourhood for three seconds with a left turn held,
// drawing a frame every 16 ticks as the game does, so the camera trails the
// car the way it does in play.
inline void driveAndTurn(int view) {
    neighbourhood();
    game.viewMode = view;
    game.car.z = 30;
    game.car.x = 4;
    behindCar(view == 4 ? 1.5f : 15);
    game.upHeld = 1;
    for (int t = 0; t < 3000; ++t) {
        game.leftHeld = (t > 1800) ? 1 : 0;
        tick();
        if (t % 16 == 0) playedFrame();
    }
}

// Flies the airplane until it is `ahead` units in front of a car that waits
// on its path, facing it.
inline void awaitAirplane(float ahead) {
    clearCity();
    syncCounters();
    game.car.z = 0;
    game.car.heading = 0;
    while (airplane.z < game.car.z - ahead || airplane.z > game.car.z) stepAirplane();
    game.car.x = airplane.x;
    behindCar(10);
}

// The car at the edge of the world, facing the dolphins beyond it.
inline void watchDolphins() {
    clearCity();
    syncCounters();
    game.car.x = dolphin1.x + 4;
    game.car.z = 199;
    game.car.heading = 180;
    behindCar(10);
    // Let dolphin 1 surface.
    while (!(dolphin1.rising == 1 && dolphin1.y > -0.6f)) playedFrame();
}

struct Shot {
    const char* file;
    std::function<void()> setUp;
};

// Every shot, in the order the tool writes them.
inline std::vector<Shot> sampleShots() {
    return {
        {"day.png", [] { neighbourhood(); }},
        {"night.png",
         [] {
             neighbourhood();
             game.night = 1;
             game.car.heading = 270;
             behindCar(15);
             game.driftAngle = 0.3f;
         }},
        {"july_fog.png",
         [] {
             neighbourhood();
             game.month = 7;
             game.day = 10;
         }},
        {"october_trees.png",
         [] {
             clearCity();
             // Whole, odd, negative and half positions: every parity pattern.
             for (int i = 0; i < 48; ++i) {
                 trees.push_back({-6.0f + (i % 12), 0, -6.0f - (i / 12) * 1.5f});
             }
             syncCounters();
             game.month = 10;
             game.groundColor[0] = 0.9f;
             game.groundColor[1] = 0.25f;
             game.lineColor[0] = 0.36f;
             game.lineColor[1] = 0.26f;
         }},
        {"top_view.png",
         [] {
             neighbourhood();
             game.viewMode = 2;
             game.car.z = -18;
         }},
        {"small_view.png",
         [] {
             neighbourhood();
             game.viewMode = 4;
             game.car.z = -4;
             game.car.x = 1.5f;
             behindCar(1.5f);
             game.coordinatesOn = 1;
             game.countersOn = 1;
         }},
        {"drive_view1.png", [] { driveAndTurn(1); }},
        {"drive_view2.png", [] { driveAndTurn(2); }},
        {"drive_view3.png", [] { driveAndTurn(3); }},
        {"drive_view4.png", [] { driveAndTurn(4); }},
        {"airplane.png", [] { awaitAirplane(25); }},
        {"dolphins.png", [] { watchDolphins(); }},
        {"grown_city.png",
         [] {
             fillCity(300, 1500, 300, 60);
             game.car.z = 75;
             behindCar(18);
             game.money = 52340000;
             game.population = 18250;
             game.countersOn = 1;
         }},
        {"world_map.png",
         [] {
             fillCity(1200, 6000, 1500, 190);
             game.car.x = 40;
             game.car.z = 60;
             game.car.heading = 300;
             behindCar(15);
             screens.open = Screen::map;
         }},
        {"help.png",
         [] {
             neighbourhood();
             screens.open = Screen::help;
         }},
        {"help_how_to_play.png",
         [] {
             neighbourhood();
             screens.open = Screen::help;
             screens.helpPage = 1;
         }},
        {"help_growth.png",
         [] {
             neighbourhood();
             screens.open = Screen::help;
             screens.helpPage = 2;
         }},
        {"help_care.png",
         [] {
             neighbourhood();
             screens.open = Screen::help;
             screens.helpPage = 3;
         }},
        {"building_panel.png",
         [] {
             neighbourhood();
             addBuilding(industries, -3, -2, 2, 1);  // an industry near keeps the house small
             syncCounters();
             recomputeNearest();
             game.car.x = -3;
             game.car.z = -14;
             behindCar(15);
             screens.open = Screen::buildingPanel;
         }},
        {"site_warning.png",
         [] {
             neighbourhood();
             game.car.x = 12.5f;
             game.car.z = -13;
             game.car.heading = 20;
             behindCar(12);
         }},
        {"map_way_back.png",
         [] {
             neighbourhood();
             game.car.x = 330;
             game.car.z = -120;
             game.car.heading = 60;
             behindCar(15);
             screens.open = Screen::map;
         }},
        {"menu.png",
         [] {
             neighbourhood();
             screens.open = Screen::menu;
             screens.unsavedAvailable = true;
             screens.menuItem = MenuItem::save;
             showMessage("Jogo salvo em Jogo_Salvo.pxo");
         }},
        {"graph.png",
         [] {
             // A year and a half of the neighbourhood, played tick by tick.
             neighbourhood();
             game.month = 1;
             game.day = 1;
             for (int t = 0; t < 18 * 31 * 1000; ++t) tick();
             screens.open = Screen::graph;
         }},
    };
}

// The state every shot starts from, then the shot's own.
inline void setUpShot(const Shot& shot, int width, int height) {
    resetGame();
    resetScreens();
    game.windowWidth = width;
    game.windowHeight = height;
    game.animationsOn = 1;
    game.month = 3;
    game.day = 15;
    game.lastSeasonDay = 15;
    behindCar(15);
    shot.setUp();
}

// What every shot draws with: the textures, the scenery, and the airplane
// flown into view of the main camera.
inline void prepareShots() {
    loadTextures();
    setUpScenery();
    for (int i = 0; i < 28000; ++i) stepAirplane();
}
