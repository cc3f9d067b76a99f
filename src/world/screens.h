// What is open over the game: the help pages, the pause menu, the map of the
// world, the graph of the city over time, the panel about the nearest
// building or the choice after a failed Sair (one at a time), the help's page
// and the menu's highlighted item. Drawing reads it; the keyboard changes it.
#pragma once
#include <string>

enum class Screen { none, help, menu, map, graph, quitProblem, buildingPanel };

constexpr int helpPages = 4;  // the keys, then three of how the city works

enum class MenuItem { resume, save, continueUnsaved, help, openFolder, exportSave, importSave, quit };

struct Screens {
    Screen open = Screen::none;
    bool helpFromMenu = false;       // Esc on that help page goes back to the menu
    int helpPage = 0;                // 0 to helpPages - 1
    MenuItem menuItem = MenuItem::resume;
    bool unsavedAvailable = false;   // a newer autosave exists: its item is offered
    bool folderOffered = true;       // the play folder can be shown (there is a file manager)
    bool exportOffered = false;      // the save can be downloaded (a web page)
    bool importOffered = false;      // a file can be picked to become the save (a web page, not recording)
    std::string quitProblem;         // why Sair could not keep the unsaved play
};

extern Screens screens;

// The menu's items in their order, and what each is called on screen; the
// first letter of its name chooses an item too.
constexpr MenuItem menuOrder[] = {MenuItem::resume, MenuItem::save,       MenuItem::continueUnsaved,
                                  MenuItem::help,   MenuItem::openFolder, MenuItem::exportSave,
                                  MenuItem::importSave, MenuItem::quit};
constexpr int menuSize = sizeof menuOrder / sizeof menuOrder[0];
const char* menuItemLabel(MenuItem item);
// Whether the item is in the menu now (the unsaved game only while there is
// one; the folder, the export and the import where the platform has them).
bool menuOffers(MenuItem item);
// How many items the menu shows now.
int menuItemsOffered();

// The game stands still while the menu, the help or the choice after a
// failed Sair is open.
bool gamePaused();
void resetScreens();
