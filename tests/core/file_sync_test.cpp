// A save reaches the disk before it takes the old one's place: every file a
// save writes (the save, its history) is synced once, holding all its new
// bytes, while the old file is still there under the name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/file_replace.h"
#include "support/temp_dir.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/save_file.h"

namespace {

struct Synced {
    int times = 0;
    std::string bytes;       // the file's bytes when synced
    std::string underName;   // what the name it replaces held then
};
std::map<std::string, Synced> synced;  // by the name the file replaces

// Reads the file behind `fd` and what its name's target holds, then syncs.
int watchedSync(int fd) {
    char link[4096] = {};
    const std::string own = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(own.c_str(), link, sizeof link - 1);
    std::string temp(link, n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::string name = temp.size() > 4 ? temp.substr(0, temp.size() - 4) : temp;
    EXPECT_EQ(temp.substr(name.size()), ".tmp") << temp;
    Synced& s = synced[name];
    ++s.times;
    s.bytes = readFile(temp);
    s.underName = readFile(name);
    return fsync(fd);
}

class FileSync : public ::testing::Test {
protected:
    TempDir dir;
    std::string save = dir.file("cidade.pxo");

    void SetUp() override {
        resetGame();
        synced.clear();
    }
    void TearDown() override {
        setFileSync(nullptr);
        resetGame();
    }

    // Every file written was synced once with its final bytes, while the
    // name still held the old ones; the save was among them.
    void expectSyncedBeforeRenamed(const std::string& oldSave) {
        ASSERT_EQ(synced.count(save), 1u) << "the save was never synced";
        EXPECT_EQ(synced[save].underName, oldSave);
        for (const auto& [name, s] : synced) {
            SCOPED_TRACE(name);
            EXPECT_EQ(s.times, 1);
            EXPECT_EQ(s.bytes, readFile(name));
        }
        EXPECT_NE(synced[save].bytes, oldSave);
    }
};

TEST_F(FileSync, ASaveIsSyncedOnceBeforeItReplacesTheOld) {
    ASSERT_TRUE(saveGameTo(save.c_str()));
    const std::string before = readFile(save);
    game.money += 1234;
    setFileSync(watchedSync);
    ASSERT_TRUE(saveGameTo(save.c_str()));
    expectSyncedBeforeRenamed(before);
}

// The autosave writes its bytes through the same path.
TEST_F(FileSync, SavedBytesAreSyncedOnceBeforeTheyReplaceTheOld) {
    ASSERT_TRUE(saveGameTo(save.c_str()));
    const std::string before = readFile(save);
    game.money += 1234;
    setFileSync(watchedSync);
    ASSERT_TRUE(saveBytesTo(save.c_str(), saveGameBytes()));
    expectSyncedBeforeRenamed(before);
}

}  // namespace
