#include "shell/screen_keys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "sim/building_panel.h"
#include "world/screens.h"

namespace {

void nothing() {}
bool never() { return false; }
constexpr MenuActions noActions = {nothing, nothing, nothing, nothing, never, nothing, nullptr, nullptr};
MenuActions actions = noActions;


char firstLetter(MenuItem item) { return static_cast<char>(std::tolower(menuItemLabel(item)[0])); }

int positionOf(MenuItem item) {
    for (int i = 0; i < menuSize; ++i) {
        if (menuOrder[i] == item) return i;
    }
    return 0;
}

// The next offered item after the highlighted one, `step` 1 down or -1 up.
void moveHighlight(int step) {
    int i = positionOf(screens.menuItem);
    do i = (i + step + menuSize) % menuSize;
    while (!menuOffers(menuOrder[i]));
    screens.menuItem = menuOrder[i];
}

void openMenu() {
    screens.open = Screen::menu;
    screens.helpFromMenu = false;
    screens.menuItem = MenuItem::resume;
    screens.unsavedAvailable = actions.unsavedAvailable();
    screens.folderOffered = actions.openFolder != nullptr;
    screens.exportOffered = actions.exportSave != nullptr;
    screens.importOffered = actions.importSave != nullptr;
}

void closeScreens() {
    screens.open = Screen::none;
    screens.helpFromMenu = false;
}

void choose(MenuItem item) {
    switch (item) {
        case MenuItem::resume: closeScreens(); break;
        case MenuItem::save: actions.save(); break;
        case MenuItem::continueUnsaved:
            closeScreens();
            actions.continueUnsaved();
            break;
        case MenuItem::help:
            screens.open = Screen::help;
            screens.helpFromMenu = true;
            screens.helpPage = 0;
            break;
        case MenuItem::openFolder: actions.openFolder(); break;  // the game stays paused meanwhile
        case MenuItem::exportSave: actions.exportSave(); break;
        case MenuItem::importSave: actions.importSave(); break;  // the picked file comes later, menu open or not
        case MenuItem::quit: actions.quit(); break;
    }
}

// A letter highlights the next item it begins; an item alone with its
// letter is chosen at once ("Continuar" and "Salvar" share theirs with
// another item, so those wait for Enter).
void menuLetter(unsigned char key) {
    int matching = 0;
    for (MenuItem item : menuOrder) {
        if (menuOffers(item) && firstLetter(item) == std::tolower(key)) ++matching;
    }
    if (matching == 0) return;
    int i = positionOf(screens.menuItem);
    do i = (i + 1) % menuSize;
    while (!menuOffers(menuOrder[i]) || firstLetter(menuOrder[i]) != std::tolower(key));
    screens.menuItem = menuOrder[i];
    if (matching == 1) choose(screens.menuItem);
}

void quitProblemKey(unsigned char key) {
    const int letter = std::tolower(key);
    if (key == keyEscape || letter == 'v') {
        closeScreens();
    } else if (key == keyEnter || key == '\n' || letter == 't') {
        closeScreens();
        actions.quit();  // opens this screen again if it fails again
    } else if (letter == 's') {
        actions.quitWithoutSaving();
    }
}

// F1 or Esc leaves the help: back to the menu it was opened from, or to the game.
void leaveHelp() {
    screens.open = screens.helpFromMenu ? Screen::menu : Screen::none;
    screens.helpFromMenu = false;
}

void turnHelpPage(int step) { screens.helpPage = std::clamp(screens.helpPage + step, 0, helpPages - 1); }

void pausedKey(unsigned char key) {
    if (screens.open == Screen::quitProblem) return quitProblemKey(key);
    if (screens.open == Screen::help) {
        if (key == keyEscape) leaveHelp();
        return;
    }
    if (key == keyEscape) {
        closeScreens();
    } else if (key == keyEnter || key == '\n') {
        choose(screens.menuItem);
    } else {
        menuLetter(key);
    }
}

void pausedSpecial(int key) {
    if (screens.open == Screen::quitProblem) return;
    if (screens.open == Screen::help) {
        if (key == keyF1) leaveHelp();
        if (key == keyPageDown || key == arrowRight || key == arrowDown) turnHelpPage(1);
        if (key == keyPageUp || key == arrowLeft || key == arrowUp) turnHelpPage(-1);
        return;
    }
    if (key == arrowUp) moveHighlight(-1);
    if (key == arrowDown) moveHighlight(1);
}

// Opens `screen`, or closes it when it is the one open.
void toggle(Screen screen) {
    screens.open = screens.open == screen ? Screen::none : screen;
    screens.helpFromMenu = false;
    screens.helpPage = 0;
}

// What the building panel shows as it opens goes to the console too.
void printBuildingPanel() {
    std::string said = "\n";
    for (const std::string& line : buildingPanelLinesNearCar()) said += "Vilarota: " + line + "\n";
    std::fputs(said.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

void setMenuActions(const MenuActions& newActions) { actions = newActions; }

void clearMenuActions() { actions = noActions; }

void showQuitProblem(const std::string& why) {
    screens.open = Screen::quitProblem;
    screens.helpFromMenu = false;
    screens.quitProblem = why;
}

bool screenKeyDown(unsigned char key) {
    if (gamePaused()) {
        pausedKey(key);
        return true;
    }
    if (key == keyTab) {
        toggle(Screen::map);
        return true;
    }
    if (key == 'i' || key == 'I') {
        toggle(Screen::buildingPanel);
        if (screens.open == Screen::buildingPanel) printBuildingPanel();
        return true;
    }
    if (key != keyEscape) return false;
    if (screens.open == Screen::none) {
        openMenu();
    } else {
        closeScreens();  // Esc first closes what is open
    }
    return true;
}

bool screenSpecialDown(int key) {
    if (gamePaused()) {
        pausedSpecial(key);
        return true;
    }
    if (key == keyF1) toggle(Screen::help);
    if (key == keyF2) toggle(Screen::graph);
    return key == keyF1 || key == keyF2;
}
