// The screens over the game: which keys open and close them, the menu's
// choices and that its keys never reach the city, the paused loop, the
// message line's life, and a recorded session with the menu replaying exactly.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "shell/demo.h"
#include "shell/game_loop.h"
#include "shell/input.h"
#include "shell/keyboard.h"
#include "shell/screen_keys.h"
#include "support/temp_dir.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/messages.h"
#include "world/screens.h"

namespace {

// Clock in milliseconds, moved by hand. SetUp puts it at 1000, and a test adds to it to let time
// pass without waiting.
int fakeNow = 0;
int fakeElapsed() { return fakeNow; }
// One fixed moment for the calendar, so no result hangs on the day the tests are run.
std::time_t fixedTime() { return 1700000000; }

// The menu actions below append their names here instead of doing anything. Tests compare the
// whole list, so an action that ran twice, out of turn or unasked shows up as well as a missing
// one.
std::vector<std::string> actionsTaken;
// The answer unsavedAction gives the menu. With true, the unsaved game's item takes part in moving
// with the arrows and shares the letter c with Continuar.
bool unsavedWaits = false;
void saveAction() { actionsTaken.push_back("save"); }
void continueAction() { actionsTaken.push_back("continue"); }
bool quitFails = false;  // Sair can't keep the unsaved play, as on a full disk
// Logs the attempt before reporting the problem, so a Sair that failed still counts as one "quit"
// in the list.
void quitAction() {
    actionsTaken.push_back("quit");
    if (quitFails) showQuitProblem("disco cheio");
}
void quitWithoutSavingAction() { actionsTaken.push_back("quit without saving"); }
bool unsavedAction() { return unsavedWaits; }
void openFolderAction() { actionsTaken.push_back("open folder"); }

// Puts fakes in place of the clocks, the audio and the menu's actions. These are global, so
// TearDown has to take them out again or the next test in the program would run on them.
class ScreenKeys : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        fakeNow = 1000;
        setElapsedSource(fakeElapsed);
        setCalendarSource(fixedTime);
        setAudioBackend(recordingAudioBackend());
        actionsTaken.clear();
        unsavedWaits = false;
        quitFails = false;
        // The order is fixed by position. The two null entries are export and import, which leaves
        // those items out of this menu, so e and i do nothing in it.
        setMenuActions({saveAction, continueAction, quitAction, quitWithoutSavingAction, unsavedAction, openFolderAction,
                        nullptr, nullptr});
    }
    void TearDown() override {
        clearMenuActions();
        setElapsedSource(nullptr);
        setCalendarSource(nullptr);
        setAudioBackend(nullptr);
        resetGame();
    }
};

// A key as the game gets it: letters and Esc, Tab, Enter as characters, the
// function, page and arrow keys as special keys.
void press(const std::string& key) {
    // Looked up first, as these names go through specialDown and not keyDown. A new named key must
    // be added to one of the two maps.
    static const std::map<std::string, int> special = {{"F1", keyF1}, {"F2", keyF2}, {"PgDn", keyPageDown},
                                                       {"Up", arrowUp}, {"Down", arrowDown}, {"F12", keyF12}};
    static const std::map<std::string, unsigned char> characters = {{"Esc", keyEscape}, {"Tab", keyTab},
                                                                    {"Enter", keyEnter}};
    if (auto s = special.find(key); s != special.end()) {
        specialDown(s->second, 0, 0);
    } else if (auto c = characters.find(key); c != characters.end()) {
        keyDown(c->second, 0, 0);
    } else {
        // A name found in neither map is sent as its first character: "q" sends q, but an unlisted
        // "F3" would send F without any error.
        keyDown(static_cast<unsigned char>(key[0]), 0, 0);
    }
}

// One row of a table: the keys pressed in turn from a fresh game and what they must leave behind.
struct KeysCase {
    const char* name;
    std::vector<std::string> keys;
    // The screen left open after the last key.
    Screen open;
    // Compared only when the menu is the screen left open. In the other rows it just fills the
    // place.
    MenuItem highlighted;
    bool unsaved;             // a newer autosave waits
    // The exact list of actions run, in order. An empty list demands that none ran.
    std::vector<std::string> actions;
};

class ScreenKeySequences : public ScreenKeys, public ::testing::WithParamInterface<KeysCase> {};

// Shared by the desktop's and the web page's tables, which differ in the actions their fixtures
// set.
void pressAndCheck(const KeysCase& c) {
    // Set before the first key, since the menu's items depend on it, and after SetUp, which puts
    // it back to false.
    unsavedWaits = c.unsaved;
    for (const std::string& key : c.keys) press(key);
    EXPECT_EQ(screens.open, c.open);
    if (c.open == Screen::menu) {
        EXPECT_EQ(screens.menuItem, c.highlighted);
    }
    EXPECT_EQ(actionsTaken, c.actions);
}

TEST_P(ScreenKeySequences, LeaveTheScreensAsAPlayerExpects) { pressAndCheck(GetParam()); }

// The item a newly opened menu highlights, under a short name for the tables.
const MenuItem first = MenuItem::resume;
// The rows fix the menu's order: Continuar, Salvar, the unsaved game if one waits, Ajuda, the
// folder, Sair. A letter that belongs to one item runs it at once. A letter shared by two only
// moves the highlight, and Enter runs it: after Esc, s goes to Salvar, a second s to Sair, and
// nothing is saved or quit. Closing the menu forgets the highlight, but coming back from the help
// keeps it on Ajuda.
INSTANTIATE_TEST_SUITE_P(Keys, ScreenKeySequences, ::testing::Values(
    KeysCase{"F1OpensAndClosesHelp", {"F1"}, Screen::help, first, false, {}},
    KeysCase{"F1Twice", {"F1", "F1"}, Screen::none, first, false, {}},
    KeysCase{"EscClosesHelp", {"F1", "Esc"}, Screen::none, first, false, {}},
    KeysCase{"PageDownKeepsTheHelpOpen", {"F1", "PgDn", "PgDn"}, Screen::help, first, false, {}},
    KeysCase{"F1ClosesTheSecondPage", {"F1", "PgDn", "F1"}, Screen::none, first, false, {}},
    KeysCase{"IOpensTheBuildingPanel", {"i"}, Screen::buildingPanel, first, false, {}},
    KeysCase{"ITwiceClosesIt", {"i", "I"}, Screen::none, first, false, {}},
    KeysCase{"EscClosesThePanel", {"i", "Esc"}, Screen::none, first, false, {}},
    KeysCase{"TabOpensTheMap", {"Tab"}, Screen::map, first, false, {}},
    KeysCase{"TabTwice", {"Tab", "Tab"}, Screen::none, first, false, {}},
    KeysCase{"F2OpensTheGraph", {"F2"}, Screen::graph, first, false, {}},
    KeysCase{"OneScreenAtATime", {"Tab", "F2"}, Screen::graph, first, false, {}},
    KeysCase{"EscOpensTheMenu", {"Esc"}, Screen::menu, first, false, {}},
    KeysCase{"EscTwiceResumes", {"Esc", "Esc"}, Screen::none, first, false, {}},
    KeysCase{"EscFirstClosesTheMap", {"Tab", "Esc"}, Screen::none, first, false, {}},
    KeysCase{"DownSkipsTheMissingUnsavedGame", {"Esc", "Down", "Down"}, Screen::menu, MenuItem::help, false, {}},
    KeysCase{"DownReachesTheUnsavedGame", {"Esc", "Down", "Down"}, Screen::menu, MenuItem::continueUnsaved, true, {}},
    KeysCase{"UpWrapsToSair", {"Esc", "Up"}, Screen::menu, MenuItem::quit, false, {}},
    KeysCase{"TheFolderIsAboveSair", {"Esc", "Up", "Up"}, Screen::menu, MenuItem::openFolder, false, {}},
    KeysCase{"EnterOnTheFolderOpensItAndStays", {"Esc", "Up", "Up", "Enter"}, Screen::menu, MenuItem::openFolder,
             false, {"open folder"}},
    KeysCase{"MAloneOpensTheFolder", {"Esc", "m"}, Screen::menu, MenuItem::openFolder, true, {"open folder"}},
    KeysCase{"TheFolderTwice", {"Esc", "m", "M"}, Screen::menu, MenuItem::openFolder, false, {"open folder", "open folder"}},
    KeysCase{"DownFromAjudaReachesTheFolder", {"Esc", "a", "Esc", "Down"}, Screen::menu, MenuItem::openFolder, false, {}},
    KeysCase{"EnterOnSalvarSavesAndStays", {"Esc", "Down", "Enter"}, Screen::menu, MenuItem::save, false, {"save"}},
    KeysCase{"EnterOnSairQuits", {"Esc", "Up", "Enter"}, Screen::menu, MenuItem::quit, false, {"quit"}},
    KeysCase{"EnterOnContinuarResumes", {"Esc", "Enter"}, Screen::none, first, false, {}},
    KeysCase{"AReopenedMenuOpensOnContinuar", {"Esc", "Up", "Esc", "Esc"}, Screen::menu, first, false, {}},
    KeysCase{"EnterOnAReopenedMenuResumes", {"Esc", "Up", "Esc", "Esc", "Enter"}, Screen::none, first, false, {}},
    KeysCase{"AOpensHelpFromTheMenu", {"Esc", "a"}, Screen::help, first, false, {}},
    KeysCase{"EscFromThatHelpGoesBack", {"Esc", "a", "Esc"}, Screen::menu, MenuItem::help, false, {}},
    KeysCase{"SSharedOnlyHighlights", {"Esc", "s"}, Screen::menu, MenuItem::save, false, {}},
    KeysCase{"SAgainMovesToSair", {"Esc", "s", "s"}, Screen::menu, MenuItem::quit, false, {}},
    KeysCase{"CAloneResumes", {"Esc", "Down", "c"}, Screen::none, first, false, {}},
    KeysCase{"CSharedHighlights", {"Esc", "c"}, Screen::menu, MenuItem::continueUnsaved, true, {}},
    KeysCase{"ContinuingTheUnsavedGame", {"Esc", "c", "Enter"}, Screen::none, first, true, {"continue"}},
    KeysCase{"NoExportNorImportOnTheDesktop", {"Esc", "e", "i", "Up", "Up"}, Screen::menu, MenuItem::openFolder, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

void exportAction() { actionsTaken.push_back("export"); }
void importAction() { actionsTaken.push_back("import"); }

// In a web page the menu has no folder to show; the save goes out and comes
// in instead, with e and i (i is the building panel's key only outside the menu).
class PageMenuKeys : public ScreenKeys, public ::testing::WithParamInterface<KeysCase> {
protected:
    void SetUp() override {
        // The base goes first because it sets the desktop's actions, which the next call replaces.
        // In the other order the page's menu would be lost.
        ScreenKeys::SetUp();
        // Here the folder's place is null and the last two are given, the reverse of the desktop's
        // menu.
        setMenuActions({saveAction, continueAction, quitAction, quitWithoutSavingAction, unsavedAction, nullptr,
                        exportAction, importAction});
    }
};

TEST_P(PageMenuKeys, LeaveTheScreensAsAPlayerExpects) { pressAndCheck(GetParam()); }

// With the folder gone, the item under Ajuda is Exportar and the one above Sair is Importar. The
// letter m then belongs to no item and leaves the highlight where it was.
INSTANTIATE_TEST_SUITE_P(Keys, PageMenuKeys, ::testing::Values(
    KeysCase{"EExportsAndStays", {"Esc", "e"}, Screen::menu, MenuItem::exportSave, false, {"export"}},
    KeysCase{"IImportsAndStays", {"Esc", "i"}, Screen::menu, MenuItem::importSave, false, {"import"}},
    KeysCase{"MIsNotThere", {"Esc", "m"}, Screen::menu, first, false, {}},
    KeysCase{"ImportarIsAboveSair", {"Esc", "Up", "Up"}, Screen::menu, MenuItem::importSave, false, {}},
    KeysCase{"DownFromAjudaReachesExportar", {"Esc", "a", "Esc", "Down", "Enter"}, Screen::menu, MenuItem::exportSave,
             false, {"export"}},
    KeysCase{"OutsideTheMenuIIsThePanel", {"i"}, Screen::buildingPanel, first, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct QuitProblemCase {
    const char* name;
    std::vector<std::string> keys;  // after Sair failed once
    Screen open;
    // What the keys ran after the first failed Sair. The test puts that first "quit" in front
    // itself.
    std::vector<std::string> actions;
};

class AfterAFailedSair : public ScreenKeys, public ::testing::WithParamInterface<QuitProblemCase> {};

// Sair that could not keep the play shows why and waits for the player's
// choice; the game stands still meanwhile and no key reaches the city.
TEST_P(AfterAFailedSair, ThePlayerChooses) {
    const QuitProblemCase& c = GetParam();
    // Stays true for the whole test, so trying again fails again: the rows for t and Enter expect
    // a second "quit" and the same screen still open.
    quitFails = true;
    // The menu opens on Continuar, Up wraps round to Sair and Enter runs it.
    for (const char* key : {"Esc", "Up", "Enter"}) press(key);
    // Stops the test here if the screen is not up, since the keys that follow would then mean
    // something else.
    ASSERT_EQ(screens.open, Screen::quitProblem);
    EXPECT_EQ(screens.quitProblem, "disco cheio");
    EXPECT_TRUE(gamePaused());
    for (const std::string& key : c.keys) press(key);
    EXPECT_EQ(screens.open, c.open);
    std::vector<std::string> expected = {"quit"};
    expected.insert(expected.end(), c.actions.begin(), c.actions.end());
    EXPECT_EQ(actionsTaken, expected);
    // One of the rows presses q, which in play would place a residence.
    EXPECT_EQ(game.residenceCount, 0);
}

// After s the screen is still open because the action here only logs its name and returns, where
// the game's would end the program. Esc goes straight back to play, not to the menu.
INSTANTIATE_TEST_SUITE_P(Keys, AfterAFailedSair, ::testing::Values(
    QuitProblemCase{"TryAgainWithT", {"t"}, Screen::quitProblem, {"quit"}},
    QuitProblemCase{"TryAgainWithEnter", {"Enter"}, Screen::quitProblem, {"quit"}},
    QuitProblemCase{"QuitWithoutSaving", {"s"}, Screen::quitProblem, {"quit without saving"}},
    QuitProblemCase{"BackToTheGame", {"Esc"}, Screen::none, {}},
    QuitProblemCase{"OtherKeysDoNothing", {"q", "Up", "Down", "a", "Tab", "F1"}, Screen::quitProblem, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenKeys, TheMenuKeysNeverReachTheCity) {
    press("Esc");
    // The a in this list is Ajuda's own letter and opens the help, so the keys after it are
    // pressed over the help. Those must leave the city alone too.
    for (const char* key : {"q", "w", "e", "r", "y", "a", "z", "x", "o", "p", " ", "1", "2", "3"}) press(key);
    for (int arrow : {arrowLeft, arrowUp, arrowRight, arrowDown}) specialDown(arrow, 0, 0);
    // A newly made state gives the starting money to compare with, so the test need not repeat the
    // amount and goes on holding if it changes.
    const GameState untouched = [] {
        GameState g;
        return g;
    }();
    EXPECT_EQ(game.residenceCount + game.commerceCount + game.industryCount + game.treeCount, 0);
    EXPECT_EQ(game.money, untouched.money);
    EXPECT_EQ(game.viewMode, 1);
    EXPECT_EQ(game.night, 0);
    EXPECT_EQ(game.upHeld + game.downHeld + game.leftHeld + game.rightHeld + game.brakeHeld, 0);
    EXPECT_EQ(game.roadKeyHeld + game.eraseKeyHeld, 0);
    EXPECT_EQ(game.car.x, 0);
}

// A key held when the menu opens is let go while it is open: the car must
// not drive on by itself afterwards.
TEST_F(ScreenKeys, ReleasesStillReachTheGameWhileTheMenuIsOpen) {
    specialDown(arrowUp, 0, 0);
    press("Esc");
    // The menu keeps presses to itself but has to let this release through. Otherwise upHeld would
    // still be 1 when the second Esc closes it.
    specialUp(arrowUp, 0, 0);
    press("Esc");
    EXPECT_EQ(game.upHeld, 0);
}

TEST_F(ScreenKeys, MapGraphAndTheBuildingPanelLeaveTheCarDrivable) {
    for (const char* open : {"Tab", "F2", "i"}) {
        // Takes the residence and the held arrow of the former pass away, so that each pass can
        // expect exactly one of both.
        resetGame();
        press(open);
        press("q");
        specialDown(arrowUp, 0, 0);
        EXPECT_EQ(game.residenceCount, 1) << open;
        EXPECT_EQ(game.upHeld, 1) << open;
    }
}

// ---------------------------------------------------------------- the loop

int framesDrawn = 0;
std::vector<int> armedDelays;
void countFrame() { ++framesDrawn; }
// Only notes the delay the loop asks for. No timer runs by itself, and the tests call gameTimer by
// hand.
void recordArm(int delay) { armedDelays.push_back(delay); }

TEST_F(ScreenKeys, APauseStopsTheTicksAndIsNeverMadeUp) {
    setLoopHooks({countFrame, recordArm});
    game.viewMode = 3;
    fakeNow = 5000;
    gameTimer(0);
    fakeNow = 6000;
    gameTimer(0);
    // Taken just before the pause. Both the standstill during it and the few ticks after it are
    // measured from here.
    const int tickInDay = game.tickInDay, day = game.day;
    press("Esc");
    framesDrawn = 0;
    // Four seconds in steps of 16 ms make 251 calls, which is why more than 200 frames are
    // expected below.
    for (fakeNow = 6000; fakeNow <= 10000; fakeNow += 16) gameTimer(0);
    EXPECT_EQ(game.tickInDay, tickInDay);
    EXPECT_EQ(game.day, day);
    EXPECT_GT(framesDrawn, 200) << "the paused game still draws its menu";
    press("Esc");
    // The loop above leaves the clock at 10016, one step past its last call at 10000. With these 3
    // the next call comes at 10019, 19 ms after the last paused one, so at most 20 ticks may run.
    // Making up the pause would run far more.
    fakeNow += 3;
    gameTimer(0);
    EXPECT_LE(game.tickInDay - tickInDay, 20) << "the four paused seconds were made up";
    EXPECT_GE(game.tickInDay - tickInDay, 1);
    // TearDown does not touch the loop's hooks, so the test itself puts empty ones back.
    setLoopHooks({[] {}, [](int) {}});
}

// A tick slower than a millisecond (the clock moves two for every tick):
// the loop never catches up, so it lets the backlog go after a quarter of a
// second of work, draws, and says once that the game runs slow.
int slowNow = 0;
// Time passes by being read: each reading is 2 ms later than the one before. However many ticks
// the loop runs, it finds itself further behind.
int slowElapsed() { return slowNow += 2; }

TEST_F(ScreenKeys, ACityTooBigToKeepUpStillLetsTheWindowDraw) {
    setLoopHooks({countFrame, recordArm});
    game.viewMode = 3;
    slowNow = 10000;
    // Replaces the fixture's clock for this test. TearDown takes it out like the other.
    setElapsedSource(slowElapsed);
    framesDrawn = 0;
    ::testing::internal::CaptureStdout();
    for (int call = 0; call < 3; ++call) gameTimer(0);
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(framesDrawn, 3);
    // Counts ticks across the ends of days, at 1000 a day. As a tick costs 2 ms, a call may run
    // half of maxCatchUpMs in ticks, and 2 more for the edges. For a quarter of a second that is
    // 250 / 2 + 2 = 127 a call, 381 for the three.
    EXPECT_LE(game.tickInDay + game.day * 1000, 1000 + 3 * (maxCatchUpMs / 2 + 2)) << "each call stops after its share";
    EXPECT_NE(said.find("too big for this machine to keep up"), std::string::npos);
    // The first and the last place found are the same, so the words occur once. Words that never
    // occur would pass too, which is why the line above must hold as well.
    EXPECT_EQ(said.find("keep up"), said.rfind("keep up")) << "said once";
    setLoopHooks({[] {}, [](int) {}});
}

// ---------------------------------------------------------------- messages

TEST_F(ScreenKeys, AMessageLivesFiveSecondsAndAtMostThreeShow) {
    showMessage("um");
    // Said at 1000, the message is 4999 ms old at 5999 and still shows. One millisecond later, at
    // exactly 5000, it is gone.
    fakeNow += 4999;
    EXPECT_EQ(visibleMessages(), std::vector<std::string>{"um"});
    fakeNow += 1;
    EXPECT_TRUE(visibleMessages().empty());
    // All four are said at the same moment, so it is the limit of three and not their age that
    // drops the oldest, "a".
    for (const char* line : {"a", "b", "c", "d"}) showMessage(line);
    EXPECT_EQ(visibleMessages(), (std::vector<std::string>{"b", "c", "d"}));
    showMessage("d");  // said again: one line, shown anew
    fakeNow += 3000;
    showMessage("d");
    // Now b and c are 6000 ms old and gone. The d was first said just as long ago, but saying it
    // again halfway started its five seconds anew, so it is 3000 ms old and stays.
    fakeNow += 3000;
    EXPECT_EQ(visibleMessages(), std::vector<std::string>{"d"});
}

struct RefusalCase {
    const char* name;
    // Runs after the fixture's SetUp and brings the game into the state in which the key must be
    // refused.
    void (*setUp)();
    char key;
    // The start of the message. The rest of the line may say more, such as a price.
    const char* said;
};

class Refusals : public ScreenKeys, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, SayWhyOnTheMessageLine) {
    GetParam().setUp();
    keyDown(static_cast<unsigned char>(GetParam().key), 0, 0);
    const std::vector<std::string> lines = visibleMessages();
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with the words. The last line is the newest message.
    EXPECT_EQ(lines.back().rfind(GetParam().said, 0), 0u) << lines.back();
}

// The residence takes the spot at the car. The car does not move, so the w that follows aims at
// the same place.
void taken() { keyDown('q', 0, 0); }
void outside() { game.car.x = 250; }
// Too little for a house and for a tree alike, so both rows use it.
void poor() { game.money = 1000; }
void treeThere() { keyDown('a', 0, 0); }

INSTANTIATE_TEST_SUITE_P(Placing, Refusals, ::testing::Values(
    RefusalCase{"SpotTaken", taken, 'w', "Lugar ocupado"},
    RefusalCase{"OutsideTheWorld", outside, 'e', "Fora do mundo"},
    RefusalCase{"NoMoneyForAHouse", poor, 'q', "Dinheiro insuficiente: uma casa"},
    RefusalCase{"NoMoneyForATree", poor, 'a', "Dinheiro insuficiente: uma arvore"},
    RefusalCase{"TreeOutside", outside, 'a', "Fora do mundo"},
    RefusalCase{"TreeThere", treeThere, 'a', "Lugar ocupado"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- demos

// A session that pauses, moves through the menu (its s and Salvar
// included) and opens every screen replays to the same state.
TEST_F(ScreenKeys, ASessionWithTheMenuReplaysExactly) {
    TempDir dir;
    const std::string demo = dir.file("menu.demo");
    // The fixture does not do this, so ticks run by earlier tests would otherwise still be counted
    // here.
    resetTicksRun();
    std::string why;
        // The second path is a file the test never creates, so the recording starts from a game
        // without a save.
        ASSERT_TRUE(startRecording(demo.c_str(), dir.file("no-save.pxo").c_str(), why)) << why;
    // Calls runTick directly and not through gameTimer: exactly n ticks run, whatever the fake
    // clock says.
    auto ticks = [](int n) {
        for (int i = 0; i < n; ++i) runTick();
    };
    inputSpecialDown(arrowUp);
    ticks(500);
    inputSpecialUp(arrowUp);
    inputKeyDown(keyEscape);  // paused: no ticks between these inputs
    inputKeyDown('s');        // highlights Salvar
    inputSpecialDown(arrowDown);    // down to Ajuda
    inputKeyDown(keyEnter);   // the help from the menu
    inputKeyDown(keyEscape);  // back to the menu
    inputKeyDown('q');        // the menu's: no residence
    inputKeyDown('c');        // Continuar, alone with its letter
    inputKeyDown(keyTab);
    // The map is open but does not pause, so these ticks move the game on, as do those under the
    // graph.
    ticks(3000);
    inputSpecialDown(keyF2);
    inputSpecialDown(arrowDown);
    ticks(600);
    inputSpecialUp(arrowDown);
    // Pressed with the graph still open, over which building goes on. This is the one commerce
    // expected at the end.
    inputKeyDown('w');
    ticks(1000);
    finishRecording();
    // The values as text, the numbers with a fraction to six decimals. The car's place comes from
    // the held arrows, the counts from the letters.
    const std::string finalState = std::to_string(game.car.z) + "/" + std::to_string(game.residenceCount) + "/" +
                                   std::to_string(game.commerceCount) + "/" + std::to_string(game.money);
    // Wipes out the played game, so what is compared after the replay can only come from the demo.
    resetGame();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(verifyDemo(demo.c_str(), nullptr), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::to_string(game.car.z) + "/" + std::to_string(game.residenceCount) + "/" +
                  std::to_string(game.commerceCount) + "/" + std::to_string(game.money),
              finalState);
    // The q was pressed inside the menu, so neither the play nor its replay may have placed a
    // residence.
    EXPECT_EQ(game.residenceCount, 0);
    EXPECT_EQ(game.commerceCount, 1);
}

// The menu's "Mostrar a pasta do jogo" is recorded as its keys; a replay of
// it opens nothing (the play's actions are set, as in the game) and the
// demo still verifies.
TEST_F(ScreenKeys, AReplayOfTheFolderItemOpensNothing) {
    TempDir dir;
    const std::string demo = dir.file("folder.demo");
    resetTicksRun();
    std::string why;
    ASSERT_TRUE(startRecording(demo.c_str(), dir.file("no-save.pxo").c_str(), why)) << why;
    inputKeyDown('q');
    for (int i = 0; i < 300; ++i) runTick();
    inputKeyDown(keyEscape);
    inputKeyDown('m');  // the folder, alone with its letter; the menu stays
    inputKeyDown(keyEscape);
    inputKeyDown(keyEscape);  // opened again, on Continuar
    // From Continuar the first press wraps to Sair and the second reaches the folder, which Enter
    // then opens for the second time.
    inputSpecialDown(101);
    inputSpecialDown(101);
    inputKeyDown(keyEnter);  // and again from the arrows
    inputKeyDown(keyEscape);
    inputSpecialDown(101);
    for (int i = 0; i < 500; ++i) runTick();
    inputSpecialUp(101);
    inputKeyDown('w');
    for (int i = 0; i < 300; ++i) runTick();
    finishRecording();
    // The play itself must have opened the folder twice, or the count after the replay would prove
    // nothing.
    ASSERT_EQ(actionsTaken, (std::vector<std::string>{"open folder", "open folder"}));
    resetGame();
    ::testing::internal::CaptureStdout();
    const int status = verifyDemo(demo.c_str(), nullptr);
    // Ends the capture before the checks, so that a failing one can print what the replay said.
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << said;
    // The list is not cleared before the replay, so an action run by it would make the count 3 or
    // more.
    EXPECT_EQ(actionsTaken.size(), 2u) << "the replay opened the folder";
    EXPECT_EQ(game.residenceCount, 1);
    EXPECT_EQ(game.commerceCount, 1);
}

// F12 asks for a screenshot over the menu as in the game, and changes
// nothing else: the menu's highlight stays, and no key of the game is held.
TEST_F(ScreenKeys, F12AsksForAScreenshotOverEveryScreenAndChangesNothing) {
    // The empty name stands for play with no screen open.
    for (const char* open : {"", "Esc", "F1", "Tab"}) {
        SCOPED_TRACE(open);
        resetGame();
        // An empty name has no key to press, and press would send it on as character 0.
        if (*open) press(open);
        const Screens before = screens;
        // Nothing asked yet. This also shows that no request is left from the former pass.
        EXPECT_FALSE(takeScreenshotRequest());
        press("F12");
        EXPECT_EQ(screens.open, before.open);
        EXPECT_EQ(screens.menuItem, before.menuItem);
        EXPECT_EQ(screens.helpPage, before.helpPage);
        EXPECT_EQ(game.upHeld + game.downHeld + game.leftHeld + game.rightHeld, 0);
        // Taking the request also clears it, so one press gives one screenshot and not one for
        // each frame.
        EXPECT_TRUE(takeScreenshotRequest());
        EXPECT_FALSE(takeScreenshotRequest()) << "the request is taken once";
    }
    // This request is left untaken on purpose, for the reset to drop.
    press("F12");
    resetGame();
    EXPECT_FALSE(takeScreenshotRequest()) << "a reset forgets the request";
}

}  // namespace
