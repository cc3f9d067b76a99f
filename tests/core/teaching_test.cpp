// What the game tells and shows a new player: the help's pages and its pause,
// the speed keys and the loop at the player's pace (recorded and replayed
// exactly), the building panel against the growth rule itself, the warnings
// about where the car stands, the start hint, and the HUD and text that fit
// the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "render/frame_update.h"
#include "render/hud_text.h"
#include "render/text_wrap.h"
#include "shell/demo.h"
#include "shell/game_loop.h"
#include "shell/input.h"
#include "shell/keyboard.h"
#include "shell/screen_keys.h"
#include "sim/car_watch.h"
#include "sim/growth.h"
#include "sim/building_panel.h"
#include "sim_fixture.h"
#include "support/temp_dir.h"
#include "world/game_speed.h"
#include "world/game_state.h"
#include "world/messages.h"
#include "world/screens.h"

namespace {

int fakeNow = 0;
int fakeElapsed() { return fakeNow; }

// Puts a hand-moved clock and empty loop hooks under the simulation fixture, so the loop advances
// only when a test calls playFor().
class Teaching : public simtest::SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        fakeNow = 1000;
        setElapsedSource(fakeElapsed);
        setLoopHooks({[] {}, [](int) {}});
        resetTicksRun();
    }
    void TearDown() override {
        setElapsedSource(nullptr);
        SimFixture::TearDown();
    }
    // Runs the loop's timer once a millisecond from now to `ms` later.
    static void playFor(int ms) {
        // The clock moves after each call: playFor(500) from 1000 fires at 1000 to 1499 and leaves
        // the clock at 1500.
        for (int end = fakeNow + ms; fakeNow < end; ++fakeNow) gameTimer(0);
    }
};

// ---------------------------------------------------------------- pace

TEST_F(Teaching, TheSpeedKeysStepBetweenOneTwoAndFour) {
    // '=' raises the speed just as '+' does. The repeated keys at both ends show that 4 and 1 are
    // held, not passed or wrapped.
    const struct {
        unsigned char key;
        int speed;
    } steps[] = {{'+', 2}, {'+', 4}, {'+', 4}, {'=', 4}, {'-', 2}, {'-', 1}, {'-', 1}, {'=', 2}, {'-', 1}};
    EXPECT_EQ(gameSpeed(), 1);
    for (const auto& step : steps) {
        keyDown(step.key, 0, 0);
        EXPECT_EQ(gameSpeed(), step.speed) << "after " << step.key;
    }
    // The steps end at 1, so the speed is raised first to give the reset something to undo.
    keyDown('+', 0, 0);
    resetGame();
    EXPECT_EQ(gameSpeed(), 1) << "every start is at 1x";
}

TEST_F(Teaching, TheLoopRunsAsManyTicksAMillisecondAsTheSpeedSays) {
    game.viewMode = 3;
    for (int speed : {1, 2, 4}) {
        while (gameSpeed() < speed) raiseGameSpeed();
        // The tick count runs on from one speed to the next, so each is measured as a difference:
        // 500 ms at 4x adds 2000 ticks.
        const std::int64_t before = ticksRun();
        playFor(500);
        EXPECT_EQ(ticksRun() - before, 500 * speed) << speed << "x";
    }
}

// The help and the menu still stop time at 4x; the map does not.
TEST_F(Teaching, TheHelpAndTheMenuStopTimeAtAnySpeed) {
    game.viewMode = 3;
    raiseGameSpeed();
    raiseGameSpeed();
    playFor(10);
    for (int open : {keyF1, keyEscape}) {
        if (open == keyF1) specialDown(keyF1, 0, 0);
        else keyDown(keyEscape, 0, 0);
        const std::int64_t before = ticksRun();
        playFor(4000);
        EXPECT_EQ(ticksRun(), before) << open;
        if (open == keyF1) specialDown(keyF1, 0, 0);
        else keyDown(keyEscape, 0, 0);
        EXPECT_EQ(screens.open, Screen::none);
    }
    keyDown(keyTab, 0, 0);
    playFor(10);  // the clock is back in step
    const std::int64_t before = ticksRun();
    playFor(100);
    EXPECT_EQ(ticksRun() - before, 400);
}

TEST_F(Teaching, TheHelpsPagesTurnAndStopAtTheEnds) {
    specialDown(keyF1, 0, 0);
    // Pages run from 0 to 3. The right and down arrows go forward and the left and up arrows back,
    // and a step past either end stays put.
    const struct {
        int key;
        int page;
    } steps[] = {{keyPageDown, 1}, {keyPageDown, 2}, {keyPageDown, 3}, {keyPageDown, 3}, {keyPageUp, 2},
                 {keyPageUp, 1},   {keyPageUp, 0},   {keyPageUp, 0},   {arrowRight, 1},  {arrowLeft, 0},
                 {arrowDown, 1},   {arrowUp, 0}};
    for (const auto& step : steps) {
        specialDown(step.key, 0, 0);
        EXPECT_EQ(screens.helpPage, step.page) << step.key;
    }
    EXPECT_EQ(game.upHeld + game.downHeld + game.leftHeld + game.rightHeld, 0) << "the arrows turned pages only";
    // Leaves page 1 showing before the help is closed, so opening on page 0 shows that the page
    // was reset.
    specialDown(keyPageDown, 0, 0);
    specialDown(keyF1, 0, 0);
    specialDown(keyF1, 0, 0);
    EXPECT_EQ(screens.helpPage, 0) << "the help opens on its first page";
}

// A session that speeds up to 4x, drives, builds and slows down again,
// recorded through the loop's timer, replays to the same state, speed and all.
TEST_F(Teaching, ASessionAtFourTimesReplaysExactly) {
    TempDir dir;
    const std::string demo = dir.file("fast.demo");
    std::string why;
    ASSERT_TRUE(startRecording(demo.c_str(), dir.file("no-save.pxo").c_str(), why)) << why;
    auto frame = [] {
        recordFrame();
        beginFrame();
        endFrame();
    };
    // Keys enter through the input functions so that the recording holds them; other tests here
    // call the handlers directly. Two presses take the speed from 1 to 4.
    inputKeyDown('+');
    inputKeyUp('+');
    inputKeyDown('+');
    inputKeyUp('+');
    inputKeyDown('q');
    inputSpecialDown(arrowUp);
    for (int i = 0; i < 200; ++i) {
        playFor(16);
        frame();
    }
    inputSpecialUp(arrowUp);
    inputKeyDown('w');
    for (int i = 0; i < 2000; ++i) {
        playFor(16);
        // Frames now come every 64 ms instead of every 16, so the replay has to cope with an
        // uneven frame rate.
        if (i % 4 == 0) frame();
    }
    inputKeyDown('-');
    playFor(500);
    finishRecording();
    ASSERT_GT(game.month, 2) << "two months passed in 35 s at 4x";
    const std::int64_t ticks = ticksRun();
    const float z = game.car.z;
    const double money = game.money, population = game.population;
    const int speed = gameSpeed();
    ASSERT_EQ(speed, 2);

    // Starts the replay from a fresh game, so a match can come only from the recording.
    resetGame();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(verifyDemo(demo.c_str(), nullptr), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("the final state matches"), std::string::npos);
    EXPECT_EQ(ticksRun(), ticks);
    // Compared exactly, without a tolerance: a replay repeats the same arithmetic in the same
    // order and must land on the same bits.
    EXPECT_EQ(game.car.z, z);
    EXPECT_EQ(game.money, money);
    EXPECT_EQ(game.population, population);
    EXPECT_EQ(gameSpeed(), speed) << "the speed keys are replayed with the rest";
}

// ---------------------------------------------------------------- panel

struct Neighbourhood {
    const char* name;
    float nearestResidence, nearestIndustry, nearestCommerce;
    double jobRatioSum;
};

const float far = 1000;
// Several rows sit in pairs on either side of a limit: distance 20.0 and 20.5, ratio 1.49 and 1.5,
// 1.19 and 1.2, 1.79 and 1.8.
const Neighbourhood neighbourhoods[] = {
    {"alone", far, far, far, 0},
    {"everything near", 5, 30, 5, 0.5},
    {"industry at 20.0", 5, 20.0f, 5, 0},
    {"industry at 20.5", 5, 20.5f, 5, 0},
    {"residence at 20.0, commerce at 20.5", 20.0f, far, 20.5f, 0},
    {"residence at 20.5", 20.5f, far, 3, 0},
    {"industry near, ratio 1.49", far, 10, far, 1.49},
    {"industry near, ratio 1.5", far, 10, far, 1.5},
    {"mixed, ratio 1.2", 10, 10, 10, 1.2},
    {"mixed, ratio 1.19", 10, 10, 10, 1.19},
    {"mixed, ratio 1.8", 10, 10, 10, 1.8},
    {"commerce far, ratio 1.79", 10, far, 25, 1.79},
};

// What each condition says, written out from the rule as the player reads
// it: for each kind, the conditions in the panel's order.
std::vector<bool> expectedConditions(BuildingKind kind, const Neighbourhood& n) {
    // Distance 20 itself counts as near, while a ratio equal to its limit fails. With industry at
    // 20.0 and the others at 5, a residence gives true, true, false; at 20.5 the last turns true.
    // Written apart from the panel code so that the two can disagree.
    switch (kind) {
        case BuildingKind::residence:
            return {n.nearestResidence <= 20, n.nearestCommerce <= 20, n.nearestIndustry > 20};
        case BuildingKind::industry: return {n.nearestIndustry <= 20, n.jobRatioSum < 1.5};
        case BuildingKind::commerce:
            return {n.nearestCommerce <= 20, n.jobRatioSum < 1.8, n.nearestResidence <= 20, n.jobRatioSum < 1.2};
    }
    return {};
}

void growOnce(BuildingKind kind, Building& b) {
    switch (kind) {
        case BuildingKind::residence: growResidence(b); break;
        case BuildingKind::industry: growIndustry(b); break;
        case BuildingKind::commerce: growCommerce(b); break;
    }
}

// The panel's conditions are the rule's: each says what the rule tests; the
// height the panel says a building at 8 drops to is where the daily step
// takes it, and from 2 the step grows toward the height the panel says it
// may reach (no higher than growth goes for the kind).
TEST_F(Teaching, ThePanelSaysWhatTheGrowthStepDoes) {
    // Fixes the draw at 50, a value at which growth goes ahead, so each step below gives the same
    // result on each run.
    simtest::clockSecond = simtest::secondDrawing(50);
    for (BuildingKind kind : {BuildingKind::residence, BuildingKind::industry, BuildingKind::commerce}) {
        for (const Neighbourhood& n : neighbourhoods) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + n.name);
            Building b = simtest::building(0, 0, 1, 8);
            b.nearestResidence = n.nearestResidence;
            b.nearestIndustry = n.nearestIndustry;
            b.nearestCommerce = n.nearestCommerce;
            // One day per growth step and none counted yet, so a single growOnce() call reaches
            // the height decision.
            b.growDays = 1;
            b.dayCount = 0;
            const std::vector<std::string> lines = buildingPanelLines(kind, b, n.jobRatioSum);
            const std::vector<bool> expected = expectedConditions(kind, n);
            // The kind and the height come first, then one line per condition: five lines for a
            // residence, four for industry, six for commerce.
            ASSERT_EQ(lines.size(), 2 + expected.size());
            EXPECT_EQ(lines[0], kindName(kind));
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const std::string& line = lines[2 + i];
                // The suffix is five characters long; testing the size first keeps the unsigned
                // subtraction from wrapping on a short line.
                const bool saysYes = line.size() > 5 && line.compare(line.size() - 5, 5, ": sim") == 0;
                EXPECT_EQ(saysYes, expected[i]) << line;
                EXPECT_EQ(saysYes, line.find(": nao (fica em ") == std::string::npos) << line;
            }
            // The panel got the ratio as an argument, but the growth step takes it from the game
            // state.
            game.jobRatioSum = n.jobRatioSum;
            growOnce(kind, b);
            const int dropped = static_cast<int>(b.height);
            EXPECT_EQ(lines[1], dropped < 8 ? "altura 8, vai baixar para " + std::to_string(dropped)
                                            : std::string("altura 8, o maximo que pode aqui"));
            // The height left after the step is the most this place supports; the cap covers a
            // kind whose growth stops below 8, which may keep a height it could not grow to.
            const float reach = std::min(b.height, highestGrowth(kind));
            // From the bottom the step grows toward that height when the draw allows.
            Building low = b;
            low.height = 2;
            // The copy carries the day count left by the first step, which has to go back to 0 for
            // the same timing.
            low.dayCount = 0;
            const std::string lowLine = buildingPanelLines(kind, low, n.jobRatioSum)[1];
            growOnce(kind, low);
            EXPECT_EQ(lowLine, reach > 2 ? "altura 2, pode chegar a " + std::to_string(static_cast<int>(reach))
                                         : std::string("altura 2, o maximo que pode aqui"));
            EXPECT_EQ(low.height, reach > 2 ? 4 : 2) << "r 50 grows one level toward it";
        }
    }
}

TEST_F(Teaching, ThePanelNamesTheNearestBuildingWithinTenUnits) {
    // From (0, 0) the site is 6 away and the residence 9.5, so commerce wins. From (0, 4) they are
    // about 7.2 and 5.5, so the residence does. From (-8, -8) the closest is the industry at about
    // 14.4, past the limit of 10.
    Building site = simtest::building(6, 0, 0, 2);
    site.buildDays = 9;
    site.dayCount = 2;
    commerces.push_back(site);
    residences.push_back(simtest::building(0, 9.5f));
    industries.push_back(simtest::building(-20, 0));
    InspectedBuilding found;
    ASSERT_TRUE(nearestBuildingTo(0, 0, found));
    EXPECT_EQ(found.kind, BuildingKind::commerce);
    EXPECT_EQ(buildingPanelLinesNearCar()[1], "em construcao: faltam 7 dias");
    ASSERT_TRUE(nearestBuildingTo(0, 4, found));
    EXPECT_EQ(found.kind, BuildingKind::residence);
    EXPECT_FALSE(nearestBuildingTo(-8, -8, found)) << "nothing within 10";
    game.car.x = -8;
    game.car.z = -8;
    EXPECT_EQ(buildingPanelLinesNearCar()[0], "Nenhuma construcao a menos de 10");
}

// ---------------------------------------------------------------- warnings

int linesSaying(const char* text) {
    int n = 0;
    for (const std::string& line : visibleMessages()) n += line == text;
    return n;
}

TEST_F(Teaching, TheSiteWarningComesOncePerBuildingWhereDemolitionWouldStrike) {
    residences.push_back(simtest::building(10, 0, 0));
    commerces.push_back(simtest::building(30, 0, 0));
    // The square reaches 2 units from the centre at 10, with the edge left out: a car at 12 is
    // clear of it, one at 11.9 is inside.
    game.car.x = 12;  // on the square's open edge: not under the car
    watchTheCar();
    EXPECT_FALSE(unfinishedUnderCar(residences[0]));
    EXPECT_EQ(linesSaying(siteWarning), 0);
    game.car.x = 11.9f;
    EXPECT_TRUE(unfinishedUnderCar(residences[0]));
    for (int frame = 0; frame < 3; ++frame) watchTheCar();
    EXPECT_EQ(linesSaying(siteWarning), 1);
    // Lets the first message expire, so a later count sees only what is said from here on.
    fakeNow += messageLifeMs;
    game.car.x = 0;
    watchTheCar();
    game.car.x = 10;
    watchTheCar();
    EXPECT_EQ(linesSaying(siteWarning), 0) << "said once for this building";
    game.car.x = 30;
    watchTheCar();
    EXPECT_EQ(linesSaying(siteWarning), 1) << "another building: said again";
    residences[0].built = 1;
    game.car.x = 10;
    EXPECT_FALSE(unfinishedUnderCar(residences[0])) << "completed: the warning is over";
}

TEST_F(Teaching, LeavingTheWorldSaysHowToFindItOncePerExit) {
    game.car.x = 200;
    watchTheCar();
    EXPECT_EQ(linesSaying(outsideWarning), 0);
    game.car.x = 201;
    watchTheCar();
    watchTheCar();
    EXPECT_EQ(linesSaying(outsideWarning), 1);
    fakeNow += messageLifeMs;
    watchTheCar();
    EXPECT_EQ(linesSaying(outsideWarning), 0);
    // Coming back inside arms the warning again; the second exit goes through the other axis and
    // the negative side.
    game.car.x = 0;
    watchTheCar();
    game.car.z = -250;
    watchTheCar();
    EXPECT_EQ(linesSaying(outsideWarning), 1);
}

TEST_F(Teaching, TheStartHintStaysTenSeconds) {
    showStartHint();
    showMessage("Jogo salvo em Jogo_Salvo.pxo");
    // One millisecond short of ten seconds: the save message shown after the hint has already
    // gone, as its life is shorter.
    fakeNow += 9999;
    EXPECT_EQ(visibleMessages(), std::vector<std::string>{startHint});
    fakeNow += 1;
    EXPECT_TRUE(visibleMessages().empty());
}

// ---------------------------------------------------------------- layout

int tenPerCharacter(const std::string& text) { return 10 * static_cast<int>(text.size()); }

TEST(TextWrap, BreaksAtSpacesAndInsideWordsOnlyWhenTheyAreTooLong) {
    // At ten pixels a character, width 80 holds eight: "Tire o" takes 60 and adding "carro" would
    // take 120. Spaces at a break are dropped, an empty text still gives one line, and a width
    // below one character gives one character a line.
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"F1: ajuda   Esc: menu", 300, {"F1: ajuda   Esc: menu"}},
        {"F1: ajuda   Esc: menu", 100, {"F1: ajuda", "Esc: menu"}},
        {"Tire o carro daqui", 80, {"Tire o", "carro", "daqui"}},
        {"Jogo_Salvo.autosave.pxo fica", 100, {"Jogo_Salvo", ".autosave.", "pxo fica"}},
        {"", 50, {""}},
        {"abc", 1, {"a", "b", "c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrapText(c.text, c.width, tenPerCharacter), c.lines) << c.text;
}

// The HUD's lines in pixels, as they land in a window of that size.
struct Landed {
    float x, y;
};
Landed landed(const HudLine& l, int width, int height) {
    // Places are laid out for 800 by 600 after hudScale, so a 1920-wide window stretches x by 2.4
    // and a 1080-high one y by 1.8.
    return {l.x * hudScale * static_cast<float>(width) / 800, l.y * hudScale * static_cast<float>(height) / 600};
}

TEST(HudFit, TheDesignsPlacesStayWhereTheyFitAndNothingOverlapsWhereTheyDoNot) {
    GameState state;
    state.coordinatesOn = 1;
    state.countersOn = 1;
    state.messageOn = 1;
    for (bool longDate : {false, true}) {
        // The long date with its speed, "18 / 10 / 2012   4x", makes the last line much wider than
        // "1 / 1 / 2012".
        state.day = longDate ? 18 : 1;
        state.month = longDate ? 10 : 1;
        const std::vector<HudLine> design = hudLines(state, 0, 0, 0, longDate ? 4 : 1);
        for (auto [w, h] : {std::pair{800, 600}, {640, 400}, {1920, 1080}, {1024, 768}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (longDate ? " long date" : ""));
            // A fresh copy for each window, because fitting moves the lines in place and the
            // design is needed for comparison.
            std::vector<HudLine> lines = design;
            fitHudLines(lines, w, h, tenPerCharacter);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const Landed p = landed(lines[i], w, h);
                const float right = p.x + static_cast<float>(tenPerCharacter(lines[i].text));
                EXPECT_LE(right, static_cast<float>(w)) << lines[i].text;
                EXPECT_GE(p.x, 0) << lines[i].text;
                // True when the line would end at least 6 pixels short of the right edge at its
                // designed place.
                const bool fits = landed(design[i], w, h).x + static_cast<float>(tenPerCharacter(design[i].text)) <= w - 6;
                // Lines that fitted must not move, except the mode line and in windows less than
                // 600 high, where moves are allowed.
                if (fits && lines[i].text.rfind("Modo", 0) != 0 && h >= 600) {
                    EXPECT_EQ(lines[i].x, design[i].x) << "moved though it fitted: " << lines[i].text;
                    EXPECT_EQ(lines[i].y, design[i].y) << lines[i].text;
                }
                for (std::size_t j = 0; j < i; ++j) {
                    const Landed q = landed(lines[j], w, h);
                    const float qRight = q.x + static_cast<float>(tenPerCharacter(lines[j].text));
                    const bool apartX = right <= q.x || qRight <= p.x;
                    const bool apartY = std::abs(p.y - q.y) >= 20;
                    EXPECT_TRUE(apartX || apartY) << lines[i].text << " over " << lines[j].text;
                }
            }
            EXPECT_GE(hudTopBandBottom(h), landed(lines[2], w, h).y) << "the band holds the mode";
        }
    }
}

TEST(HudFit, TheModeReadsAsALabelAndTheSpeedStandsBesideTheDate) {
    GameState state;
    EXPECT_EQ(hudLines(state, 0, 0, 0)[2].text, "Modo: F");
    state.alignMode = 1;
    EXPECT_EQ(hudLines(state, 0, 0, 0)[2].text, "Modo: I");
    // The speed is shown only above 1x, after the date on the last line.
    const std::vector<HudLine> at1 = hudLines(state, 0, 0, 0, 1), at4 = hudLines(state, 0, 0, 0, 4);
    EXPECT_EQ(at1.back().text, "1 / 1 / 2012");
    EXPECT_EQ(at4.back().text, "1 / 1 / 2012   4x");
}

}  // namespace
