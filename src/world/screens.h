// What is open over the game: the help pages, the pause menu, the map of the
// world, the graph of the city over time, the panel about the nearest
// building or the choice after a failed Sair (one at a time), the help's page
// and the menu's highlighted item. Drawing reads it; the keyboard changes it.
#pragma once
#include <string>

enum class Screen { none, help, menu, map, graph, quitProblem, buildingPanel };

constexpr int helpPages = 4;  // the keys, then three of how the city works

enum class MenuItem { resume, save, continueUnsaved, help, openFolder, quit };

struct Screens {
    Screen open = Screen::none;
    bool helpFromMenu = false;       // Esc on that help page goes back to the menu
    int helpPage = 0;                // 0 to helpPages - 1
    MenuItem menuItem = MenuItem::resume;
    bool unsavedAvailable = false;   // a newer autosave exists: its item is offered
    std::string quitProblem;         // why Sair could not keep the unsaved play
};

extern Screens screens;

// The menu's items in their order, and what each is called on screen; the
// first letter of its name chooses an item too.
constexpr MenuItem menuOrder[] = {MenuItem::resume, MenuItem::save, MenuItem::continueUnsaved, MenuItem::help,
                                  MenuItem::openFolder, MenuItem::quit};
constexpr int menuSize = sizeof menuOrder / sizeof menuOrder[0];
const char* menuItemLabel(MenuItem item);
// Whether the item is in the menu now (the unsaved game only while there is one).
bool menuOffers(MenuItem item);

// The game stands still while the menu, the help or the choice after a
// failed Sair is open.
bool gamePaused();
void resetScreens();
