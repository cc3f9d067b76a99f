/*
 * Checks the keyboard and mouse handlers by calling them directly and reading the global game
 * state they change, then checks the printed help text character by character. The fixture resets
 * that shared state and swaps in a recording audio backend around each test, so no test sees
 * another's flags. Keys go straight to the handlers with no auto-repeat filter between, so a
 * second press without a release stands for a repeat of a held key. Tests that a key does nothing
 * else compare snapshots of many fields taken before and after.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <tuple>

#include "platform/audio.h"
#include "shell/help_text.h"
#include "shell/keyboard.h"
#include "world/game_state.h"

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        setAudioBackend(recordingAudioBackend());
        recordedAudio().clear();
    }
    void TearDown() override {
        setAudioBackend(nullptr);
        resetGame();
    }
    static void press(unsigned char key) { keyDown(key, 0, 0); }
    static void release(unsigned char key) { keyUp(key, 0, 0); }
};

// Every field that a key may change, to see that some keys change nothing.
auto options() {
    // make_tuple copies the values, so a snapshot stays as it was while the game goes on changing.
    return std::make_tuple(game.viewMode, game.night, game.texturesOn, game.linesOn, game.animationsOn,
                           game.coordinatesOn, game.countersOn, game.messageOn, game.alignMode,
                           game.musicOn, game.brakeHeld, game.roadKeyHeld, game.eraseKeyHeld,
                           game.sideStepArmed, game.snapArmed, game.car.x, game.car.z,
                           game.car.heading, game.money, game.treeCount);
}

// The member pointer lets one test body check every option; key is the lower case letter, and the
// test derives the upper case one.
struct ToggleCase {
    char key;
    bool GameState::*option;
    bool atStart;
};

// Keyboard is already a Test, so the parameter comes from WithParamInterface; TestWithParam would
// bring in a second Test base.
class Toggles : public Keyboard, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(Toggles, FlipTheirOwnOptionAloneInBothCases) {
    const ToggleCase& c = GetParam();
    for (unsigned char key : {static_cast<unsigned char>(c.key), static_cast<unsigned char>(std::toupper(c.key))}) {
        resetGame();
        const auto start = options();
        EXPECT_EQ(game.*c.option, c.atStart) << key;
        press(key);
        EXPECT_EQ(game.*c.option, !c.atStart) << key;
        // With the option itself put back by hand, any difference left in the snapshot is a side
        // effect of the key.
        game.*c.option = c.atStart;
        EXPECT_EQ(options(), start) << key << " changes no other option";
        press(key);
        press(key);
        EXPECT_EQ(game.*c.option, c.atStart) << key << " twice leaves the option as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, Toggles, ::testing::Values(
    ToggleCase{'c', &GameState::coordinatesOn, false},
    ToggleCase{'n', &GameState::countersOn, false},
    ToggleCase{'j', &GameState::messageOn, false},
    ToggleCase{'t', &GameState::texturesOn, true},
    ToggleCase{'l', &GameState::linesOn, true},
    ToggleCase{'k', &GameState::animationsOn, true},
    ToggleCase{'p', &GameState::night, false},
    ToggleCase{'f', &GameState::alignMode, false}));

TEST_F(Keyboard, DigitsChooseTheViewAndOtherKeysDoNothing) {
    for (char view = '1'; view <= '4'; ++view) {
        press(view);
        EXPECT_EQ(game.viewMode, view - '0');
    }
    press('1');
    auto before = options();
    for (unsigned char key : {'0', '5', '9', '\x1b', '.', 'b', 'B', 'g', 'h', 'i', 'u', 'v'}) press(key);
    for (unsigned char key : {'0', '5', '\x1b', 'q', 'a', 'm'}) release(key);
    EXPECT_EQ(options(), before);
}

TEST_F(Keyboard, HeldKeysSetAndClearTheirFlags) {
    // These flags are bytes, not bools, so they need their own member pointer type and are
    // compared with 1 and 0.
    struct Held { unsigned char key; byte GameState::*flag; };
    const Held held[] = {{' ', &GameState::brakeHeld}, {'r', &GameState::roadKeyHeld},
                         {'R', &GameState::roadKeyHeld}, {'y', &GameState::eraseKeyHeld},
                         {'Y', &GameState::eraseKeyHeld}};
    for (const Held& h : held) {
        press(h.key);
        EXPECT_EQ(game.*h.flag, 1) << h.key;
        release(h.key);
        EXPECT_EQ(game.*h.flag, 0) << h.key;
    }
}

TEST_F(Keyboard, ArrowKeysHoldTheirFlagsAndOtherSpecialKeysDoNothing) {
    struct Arrow { int key; byte GameState::*flag; };
    const Arrow arrows[] = {{arrowLeft, &GameState::leftHeld}, {arrowUp, &GameState::upHeld},
                            {arrowRight, &GameState::rightHeld}, {arrowDown, &GameState::downHeld}};
    for (const Arrow& a : arrows) {
        specialDown(a.key, 0, 0);
        EXPECT_EQ(game.*a.flag, 1);
        specialUp(a.key, 0, 0);
        EXPECT_EQ(game.*a.flag, 0);
    }
    auto before = options();
    specialDown(keyF1, 0, 0);
    specialDown(keyPageUp, 0, 0);
    EXPECT_EQ(options(), before);
}

TEST_F(Keyboard, SnapActsOncePerPress) {
    game.car.heading = 37;
    press('o');
    // 37 lies between 30 and 45 and lands on 30; from 30, already a multiple of 15, the next press
    // that counts goes on to 45.
    EXPECT_EQ(game.car.heading, 30);
    press('o');  // auto-repeat while held
    press('O');
    EXPECT_EQ(game.car.heading, 30);
    release('o');
    press('O');
    EXPECT_EQ(game.car.heading, 45);
}

TEST_F(Keyboard, SideStepActsOncePerPressAndAnyReleaseReArms) {
    press('z');
    EXPECT_FLOAT_EQ(game.car.x, -1);
    press('z');
    press('x');
    // z and x share one arming: after z has stepped, x does nothing either until a release.
    EXPECT_FLOAT_EQ(game.car.x, -1);
    release('Z');
    press('x');
    EXPECT_NEAR(game.car.x, 0, 1e-6);
    EXPECT_EQ(game.car.sideStepAngle, -30);
}

TEST_F(Keyboard, MouseDragTurnsTheCameraFromWhereThePreviousDragEnded) {
    mouseDrag(400, 10);
    // The heading moves by the change in x: the first drag gives 400, the second adds 390 - 400 =
    // -10. It is not wrapped at 360, and y plays no part.
    EXPECT_EQ(game.cameraHeading, 400);
    mouseDrag(390, 300);
    EXPECT_EQ(game.cameraHeading, 390);
    EXPECT_EQ(game.lastMouseX, 390);
}

TEST_F(Keyboard, MusicKeyTogglesTheMusicInBothCases) {
    press('m');
    // Music is on after a reset, so the first press turns it off.
    EXPECT_EQ(game.musicOn, 0);
    press('M');
    EXPECT_EQ(game.musicOn, 1);
}

TEST(HelpText, PrintsTheCommandListExactly) {
    ::testing::internal::CaptureStdout();
    printHelp();
    std::string out = ::testing::internal::GetCapturedStdout();
    // rfind from position 0 can match only at the very start, which makes this a prefix check.
    EXPECT_EQ(out.rfind(std::string(27, ' ') + "Vilarota\n\n", 0), 0u);
    // The lines after the credit, in order, with their exact spacing.
    const char* const lines[] = {
        "\n\nComandos:\nq - cria casa\nw - cria comercio\ne - cria industria\nr - cria estrada\na - cria arvore\n\n",
        "y - destroi arvore e estrada (segure e passe por cima)\n\n",
        "f - muda referencial F (para estradas e florestas) / I (para alinhar objetos)\n\n",
        "p - troca dia e noite\n\n",
        "seta_cima  \t- vai para frente\nseta_baixo \t- vai para tras\n",
        "seta_esquerda \t- gira para esquerda\nsera_direita \t- gira para direita\n",
        "o\t\t\t\t- gira angulos inteiros de 15 graus\nespaco \t- freia\n",
        "z - vai pra esquerda\nx - vai pra direita\n\nm - liga/desliga musica\nt - liga/desliga textura\n",
        "k - liga/desliga animacoes (golfinho,aviao)\nc - liga/desliga coordenadas\n",
        "n - liga/desliga contadores de residencia, comercio, industria\n\nl - liga/desliga linhas\n\n",
        "1 - visao principal\n2 - visao de cima\n3 - visao de pessoa\n2 - visao de pequeno\n\n",
        "s - salva jogo\n\nDICA: Olhe o manual para ver como obter melhores resultados no jogo."};
    // 27 spaces, 8 letters of the title and 2 newlines make 37; searching from there skips the
    // title's own blank line.
    const std::size_t creditStart = 37;
    std::size_t at = out.find("\n\n", creditStart);  // end of the credit line
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, creditStart) << "a credit line follows the title";
    for (const char* line : lines) {
        // Each piece must begin exactly where the one before ended, so a mismatch stops the test:
        // later offsets would mean nothing.
        ASSERT_EQ(out.compare(at, std::string(line).size(), line), 0) << line;
        at += std::string(line).size();
    }
    EXPECT_EQ(at, out.size()) << "nothing follows the last line";
}

}  // namespace
