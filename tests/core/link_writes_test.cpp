// No file the game writes goes through a link. For each writer, a link is put
// where it writes, leading out of the play folder to a file of the player's
// or to a name where nothing is yet; whatever the writer does, the file stays
// as it was, no file appears at the missing name, and the link stays a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/file_replace.h"
#include "shell/demo.h"
#include "support/temp_dir.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/save_file.h"

namespace {

struct Writer {
    const char* name;
    const char* link;  // the name in the play folder that is made a link
    std::function<bool(const TempDir& play)> write;
    bool succeeds;  // the write goes on without the link (elsewhere, or without that file)
};

bool saveIn(const TempDir& play) { return saveGameTo(play.file("Jogo_Salvo.pxo").c_str()); }
bool historyIn(const TempDir& play) { return saveHistoryTo(play.file("Jogo_Salvo.historico.csv").c_str()); }
bool autosaveIn(const TempDir& play) {
    return saveBytesTo(play.file("Jogo_Salvo.autosave.pxo").c_str(), saveGameBytes());
}
bool damagedSaveSavedIn(const TempDir& play) {
    writeFile(play.file("Jogo_Salvo.pxo"), "1\n2\n3\n");
    return loadGameFrom(play.file("Jogo_Salvo.pxo").c_str()).outcome == LoadOutcome::damaged && saveIn(play);
}
bool refusedHistorySavedIn(const TempDir& play) {
    writeFile(play.file("Jogo_Salvo.historico.csv"), "damaged\n");
    return loadHistoryFrom(play.file("Jogo_Salvo.historico.csv").c_str()).outcome == HistoryOutcome::refused &&
           historyIn(play);
}
bool screenshotIn(const TempDir& play) {
    std::string name;
    const int fd = createFirstFreeName(play.file("vilarota-20120101-000000"), ".png", 999, name);
    if (fd >= 0) close(fd);
    return fd >= 0 && name == play.file("vilarota-20120101-000000-2.png");
}
bool recordingIn(const TempDir& play, const char* demo) {
    std::string why;
    const bool started = startRecording(play.file(demo).c_str(), play.file("no-save.pxo").c_str(), why);
    finishRecording();
    return started;
}
// False when the recording was refused and the older demo left whole.
bool olderDemoKeptIn(const TempDir& play) {
    writeFile(play.file("bug.demo"), "an older demo\n");
    const bool started = recordingIn(play, "bug.demo");
    return started || readFile(play.file("bug.demo")) != "an older demo\n";
}

const Writer kWriters[] = {
    {"the save's history", "Jogo_Salvo.historico.csv", saveIn, true},
    {"a history", "Jogo_Salvo.historico.csv", historyIn, false},
    {"an autosave", "Jogo_Salvo.autosave.pxo", autosaveIn, false},
    {"the autosave's history", "Jogo_Salvo.autosave.historico.csv", autosaveIn, true},
    {"the save's temporary file", "Jogo_Salvo.pxo.tmp", saveIn, true},
    {"a history's temporary file", "Jogo_Salvo.historico.csv.tmp", historyIn, true},
    {"a damaged save's backup", "Jogo_Salvo.pxo.bak", damagedSaveSavedIn, false},
    {"a refused history's backup", "Jogo_Salvo.historico.csv.bak", refusedHistorySavedIn, false},
    {"a screenshot's name", "vilarota-20120101-000000.png", screenshotIn, true},
    {"a demo", "bug.demo", [](const TempDir& play) { return recordingIn(play, "bug.demo"); }, false},
    {"an older demo's backup", "bug.demo.bak", olderDemoKeptIn, false},
};

TEST(LinkWrites, NoWriterWritesThroughALink) {
    for (const Writer& w : kWriters) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (dangling ? ", a link to nothing" : ", a link to a file"));
            resetGame();
            TempDir play, elsewhere;
            const std::string target = elsewhere.file(dangling ? "nothing" : "precious");
            if (!dangling) writeFile(target, "the player's own\n");
            ASSERT_EQ(symlink(target.c_str(), play.file(w.link).c_str()), 0);
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(w.write(play), w.succeeds);
            ::testing::internal::GetCapturedStderr();
            // A writer that went on may have removed a stale link (a temporary file's).
            struct stat s;
            const bool linkStays = lstat(play.file(w.link).c_str(), &s) == 0 && S_ISLNK(s.st_mode);
            EXPECT_TRUE(linkStays || w.succeeds) << "a writer that failed removed the link";
            if (dangling) {
                EXPECT_NE(access(target.c_str(), F_OK), 0) << "a file was made where the link leads";
            } else {
                EXPECT_EQ(readFile(target), "the player's own\n");
            }
            EXPECT_NE(access((target + ".bak").c_str(), F_OK), 0);
            EXPECT_NE(access((target + ".tmp").c_str(), F_OK), 0);
        }
    }
    resetGame();
}

}  // namespace
