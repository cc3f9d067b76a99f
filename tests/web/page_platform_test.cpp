// The page's own platform files, run under node with the browser build of
// the core tests: every file the game keeps asks the page to copy the play
// folder to the browser's storage, a write that fails asks nothing; the
// page's closing keeps the play first, then asks for one more copy; and
// the page's sound, where there is no Web Audio (node has none), stays silent
// without a fault, its tone holding the game for its duration instead of
// blocking. What needs a browser (IndexedDB, the picker, the download, the
// audio context) is checked in the page by scripts/test-web.sh's page stage.
#include <emscripten.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/audio.h"
#include "platform/audio_sdl.h"
#include "platform/play_storage.h"
#include "platform/tone_hold.h"
#include "shell/autosave.h"
#include "support/temp_dir.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/save_file.h"

extern "C" void vilarotaPageMayClose();

namespace {

// What the page was asked, in order: "copy" for a copy of the play folder,
// "keep" when the game was asked to keep its play.
std::string copiesAsked() {
    char said[256] = "";
    EM_ASM({ stringToUTF8(Module.copiesAsked.join(','), $0, 256); }, said);
    return said;
}

class PageStorage : public ::testing::Test {
protected:
    TempDir dir;
    char home[4096] = {};

    void SetUp() override {
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        ASSERT_EQ(chdir(dir.path.string().c_str()), 0);
        resetGame();
        noteStartState();
        EM_ASM({
            Module.copiesAsked = [];
            Module.vilarotaKeepFiles = function() { Module.copiesAsked.push('copy'); };
        });
    }
    void TearDown() override {
        onPageMayClose(nullptr);
        EM_ASM({ delete Module.vilarotaKeepFiles; });
        EXPECT_EQ(chdir(home), 0);
        resetGame();
    }
};

TEST_F(PageStorage, EachKeptFileAsksForACopyAndAFailedSaveForNone) {
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(saveGameTo(saveFileName));
    EXPECT_EQ(copiesAsked(), "copy,copy") << "the save, then its history";
    ASSERT_EQ(mkdir("other.pxo", 0755), 0);
    EXPECT_FALSE(saveGameTo("other.pxo"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(copiesAsked(), "copy,copy");
}

bool keptOnClose = false;
void keepPlay() {
    keptOnClose = true;
    EM_ASM({ Module.copiesAsked.push('keep'); });
    Building b;
    residences.push_back(b);
    ++game.residenceCount;
    notePlayed();
    ::testing::internal::CaptureStdout();
    autosaveIfChanged();
    ::testing::internal::GetCapturedStdout();
}

TEST_F(PageStorage, TheClosingPageKeepsThePlayThenAsksForACopy) {
    onPageMayClose(keepPlay);
    vilarotaPageMayClose();
    EXPECT_TRUE(keptOnClose);
    EXPECT_NE(readFile(autosaveFileName).find("\n1\n0\n0\n0\n0\n"), std::string::npos) << "the residence is in it";
    EXPECT_EQ(copiesAsked(), "keep,copy,copy,copy") << "the autosave and its history, then one more copy";

    keptOnClose = false;
    onPageMayClose(nullptr);  // the play has ended
    vilarotaPageMayClose();
    EXPECT_FALSE(keptOnClose);
    EXPECT_EQ(copiesAsked(), "keep,copy,copy,copy");
}

TEST(PageSound, WithoutWebAudioItIsSilentAndTheToneHoldsTheGameInsteadOfBlocking) {
    takeToneHold();
    ASSERT_TRUE(openSdlAudio());  // says on the console that it runs silent
    playSound("ArquivosJogo\\mus.wav", true);
    playSound("ArquivosJogo\\no_such_sound.wav", false);
    EXPECT_FALSE(sdlSoundPlaying());
    playTone(1000, 250);
    playTone(1000, 250);
    playTone(0, 100);  // no pitch: silence, but the game still waits as for a tone
    playTone(1000, 0);
    EXPECT_EQ(takeToneHold(), 600);
    EXPECT_EQ(takeToneHold(), 0);
    stopSound();
    closeSdlAudio();
}

}  // namespace
