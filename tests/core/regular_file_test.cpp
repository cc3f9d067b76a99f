// Opening only regular files without ever waiting, and reading them whole
// under a cap; and the safe replace and copy the saves are written with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/file_path.h"
#include "platform/file_replace.h"
#include "platform/regular_file.h"
#include "support/temp_dir.h"

namespace {

// The tests make real files, links, FIFOs and folders in a new TempDir, call the opening, reading,
// replacing or creating functions on them, and check the result, errno and what is left on disk.
// The parameterised tests take one row of a table each, and make() turns the row's Kind into
// something at a path. This text goes into the plain files and link targets, so reading it back
// later shows that a file was left alone or moved whole. Descriptors a call hands back are closed
// by the test that asked for them.
const std::string content = "twelve bytes";

// Puts a file of the kind at "file" (or `name`) in the test's folder and
// gives its path; the device is the system's own.
enum class Kind { regular, empty, fifo, folder, missing, linkToRegular, danglingLink, device };

// Setup failures are reported with EXPECT because the fatal ASSERT macros only compile in
// functions returning void. A missing kind still gives a path, one with nothing at it.
std::string make(const TempDir& dir, Kind kind, const std::string& name = "file") {
    const std::string path = dir.file(name);
    switch (kind) {
        case Kind::regular: writeFile(path, content); break;
        case Kind::empty: writeFile(path, ""); break;
        case Kind::fifo: EXPECT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case Kind::folder: EXPECT_EQ(mkdir(path.c_str(), 0700), 0); break;
        case Kind::missing: break;
        case Kind::linkToRegular:
            writeFile(dir.file("target"), content);
            // The link's text is relative, so it resolves from the link's own folder and stays
            // inside the TempDir. Tests look up the fixed names "target" and "nowhere" afterwards
            // to see whether a call went through the link.
            EXPECT_EQ(symlink("target", path.c_str()), 0);
            break;
        case Kind::danglingLink: EXPECT_EQ(symlink("nowhere", path.c_str()), 0); break;
        // Nothing is made in the folder for a device, and `name` plays no part. The tables that
        // remove or create at the path have no device row, since that would act on the system's
        // own file.
        case Kind::device: return "/dev/zero";
    }
    return path;
}

// `bytes` must be non-null in each row where `regular` is true, because the test builds a
// std::string from it once the file has opened.
struct KindCase {
    const char* name;
    Kind kind;
    bool opens;         // openWithoutBlocking: any kind that exists
    bool found;         // openRegularPath's stat sees it
    bool regular;       // openRegularFile and openRegularPath open it
    const char* bytes;  // what readRegularFile reads; nullptr: unreadable
};

class RegularFileKinds : public ::testing::TestWithParam<KindCase> {};

// A FIFO without a writer and a device are in the table: none of these calls
// may wait on them, and none reads from them.
TEST_P(RegularFileKinds, OnlyRegularFilesAreOpenedAndRead) {
    const KindCase& c = GetParam();
    TempDir dir;
    const std::string path = make(dir, c.kind);

    int fd = openWithoutBlocking(path.c_str());
    EXPECT_EQ(fd >= 0, c.opens);
    if (fd >= 0) close(fd);
    // A dangling link gives ENOENT just like a missing name, since following it ends where nothing
    // is. When the open failed, no close has run in between that could change errno.
    if (!c.opens) {
        EXPECT_EQ(errno, ENOENT);
    }

    // No row has a file of 99 bytes, so a size that was never filled in shows up, even for the
    // empty file, where 0 is the right answer.
    size_t size = 99;
    fd = openRegularFile(path.c_str(), &size);
    EXPECT_EQ(fd >= 0, c.regular);
    if (fd >= 0) {
        EXPECT_EQ(size, std::string(c.bytes).size());
        close(fd);
    }

    // The result tells two failures apart: nothing there (not found, with the error kept in the
    // struct) and something there that is not a regular file (found, but with a negative fd), as
    // for the FIFO and the folder.
    const RegularPath looked = openRegularPath(path.c_str());
    EXPECT_EQ(looked.found, c.found);
    EXPECT_EQ(looked.fd >= 0, c.regular);
    if (!looked.found) {
        EXPECT_EQ(looked.error, ENOENT);
    }
    if (looked.found) {
        // The mode describes what the path leads to, so a link to a regular file counts as regular
        // here.
        EXPECT_EQ(S_ISREG(looked.info.st_mode), c.regular);
    }
    if (looked.fd >= 0) close(looked.fd);

    std::string bytes;
    // The cap of 1048576 bytes is far above the 12 bytes of the largest regular file in the table,
    // so only the kind of file decides the result.
    const WholeFile read = readRegularFile(path.c_str(), 1 << 20, bytes);
    EXPECT_EQ(read, c.bytes ? WholeFile::ok : WholeFile::unreadable);
    EXPECT_EQ(bytes, c.bytes ? c.bytes : "");
}

// The name of each row becomes part of the test's name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFileKinds,
    ::testing::Values(KindCase{"regular", Kind::regular, true, true, true, "twelve bytes"},
                      KindCase{"empty", Kind::empty, true, true, true, ""},
                      KindCase{"fifo_without_writer", Kind::fifo, true, true, false, nullptr},
                      KindCase{"folder", Kind::folder, true, true, false, nullptr},
                      KindCase{"missing", Kind::missing, false, false, false, nullptr},
                      KindCase{"link_to_regular", Kind::linkToRegular, true, true, true, "twelve bytes"},
                      KindCase{"dangling_link", Kind::danglingLink, false, false, false, nullptr},
                      KindCase{"dev_zero", Kind::device, true, true, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFile, NoFollowRefusesALinkButNotTheFileItself) {
    TempDir dir;
    writeFile(dir.file("real"), content);
    ASSERT_EQ(symlink("real", dir.file("link").c_str()), 0);
    int fd = openWithoutBlocking(dir.file("link").c_str(), O_NOFOLLOW);
    EXPECT_LT(fd, 0);
    // With O_NOFOLLOW, open reports ELOOP for a link as the last part of a path, even when the
    // link leads straight to a readable file and there is no loop.
    EXPECT_EQ(errno, ELOOP);
    fd = openWithoutBlocking(dir.file("real").c_str(), O_NOFOLLOW);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
}

struct CapCase {
    const char* name;
    size_t fileBytes;
    size_t cap;
    WholeFile expected;
};

class RegularFileCap : public ::testing::TestWithParam<CapCase> {};

// The cap is the largest size read; one byte more is refused before a byte
// is read, and the caller's string is left as it was.
TEST_P(RegularFileCap, IsTheLargestSizeRead) {
    const CapCase& c = GetParam();
    TempDir dir;
    std::string text;
    // The letters repeat every 26 bytes, so a block lost or read twice shifts the pattern and
    // shows in the comparison, unless its length is a multiple of 26.
    for (size_t i = 0; i < c.fileBytes; ++i) text += char('a' + int(i % 26));
    writeFile(dir.file("f"), text);
    std::string bytes;
    EXPECT_EQ(readRegularFile(dir.file("f").c_str(), c.cap, bytes), c.expected);
    EXPECT_EQ(bytes, c.expected == WholeFile::ok ? text : "");
}

// Sizes come in pairs around a cap: 100 bytes under a cap of 100 are read, 101 are refused. A cap
// of zero still accepts an empty file. The 200000-byte pair repeats the check where one small
// buffer would not hold the file.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RegularFileCap,
    ::testing::Values(CapCase{"empty_under_a_zero_cap", 0, 0, WholeFile::ok},
                      CapCase{"one_byte_over_a_zero_cap", 1, 0, WholeFile::tooLarge},
                      CapCase{"exactly_the_cap", 100, 100, WholeFile::ok},
                      CapCase{"one_byte_over_the_cap", 101, 100, WholeFile::tooLarge},
                      CapCase{"several_blocks_at_the_cap", 200000, 200000, WholeFile::ok},
                      CapCase{"several_blocks_one_over", 200001, 200000, WholeFile::tooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

// `expected` is the smaller of `fileBytes` and `most`: 10 and 4 give 4, 10 and 11 give 10.
struct UpToCase {
    const char* name;
    size_t fileBytes;
    size_t most;
    size_t expected;
};

class ReadUpTo : public ::testing::TestWithParam<UpToCase> {};

// Stops at the end of the file or at `most`, whichever comes first, and
// appends to what the string already holds.
TEST_P(ReadUpTo, StopsAtTheEndOrAtMost) {
    const UpToCase& c = GetParam();
    TempDir dir;
    std::string text;
    for (size_t i = 0; i < c.fileBytes; ++i) text += char('a' + int(i % 26));
    writeFile(dir.file("f"), text);
    const int fd = openWithoutBlocking(dir.file("f").c_str());
    ASSERT_GE(fd, 0);
    std::string bytes = "kept:";
    // True means that no read failed, not that `most` bytes arrived: asking for 11 bytes of a
    // 10-byte file also succeeds. With `most` at 4 the string becomes "kept:abcd".
    EXPECT_TRUE(readUpTo(fd, c.most, bytes));
    close(fd);
    EXPECT_EQ(bytes, "kept:" + text.substr(0, c.expected));
}

// SIZE_MAX serves as no limit, so `most` can't be used as a size to reserve up front. The 140001
// row ends at an odd count, so the last block has to be cut short.
INSTANTIATE_TEST_SUITE_P(
    Limits, ReadUpTo,
    ::testing::Values(UpToCase{"nothing_wanted", 10, 0, 0},
                      UpToCase{"less_than_the_file", 10, 4, 4},
                      UpToCase{"the_whole_file", 10, 10, 10},
                      UpToCase{"one_beyond_the_file", 10, 11, 10},
                      UpToCase{"no_limit", 10, SIZE_MAX, 10},
                      UpToCase{"blocks_cut_mid_block", 150000, 140001, 140001},
                      UpToCase{"blocks_no_limit", 150000, SIZE_MAX, 150000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFile, ReadingAFolderFails) {
    TempDir dir;
    // Opening a folder for reading succeeds; it is the read that fails. That is why the descriptor
    // must be valid here, and why errno is checked before close can change it.
    const int fd = openWithoutBlocking(dir.path.c_str());
    ASSERT_GE(fd, 0);
    std::string bytes;
    EXPECT_FALSE(readUpTo(fd, 100, bytes));
    EXPECT_EQ(errno, EISDIR);
    close(fd);
}

// ---------------------------------------------------------------- replace and copy

TEST(FileReplace, ReplacesKeepingThePermissionBitsAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("city.pxo");
    writeFile(path, "old");
    // chmod is not narrowed by the umask, so the mode is exactly 0640, which differs from the 0644
    // or 0600 that new files commonly get. Bits that were not carried over would therefore show.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // The callback writes the new text to the stream it is given, and its return value decides
    // whether the replacement goes ahead.
    ASSERT_TRUE(replaceFile(resolvePathTarget(path), [](std::FILE* f) { return std::fputs("new", f) >= 0; }));
    EXPECT_EQ(readFile(path), "new");
    struct stat s;
    ASSERT_EQ(stat(path.c_str(), &s), 0);
    // The mask drops the file type, which st_mode holds beside the permission bits.
    EXPECT_EQ(s.st_mode & 0777, 0640u);
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);
}

TEST(FileReplace, AFailedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("city.pxo");
    writeFile(path, "old");
    // Some text is already in the stream when the callback reports failure. The old text can
    // survive only if writing goes somewhere other than the file itself until it has succeeded.
    EXPECT_FALSE(replaceFile(resolvePathTarget(path), [](std::FILE* f) {
        std::fputs("half", f);
        return false;
    }));
    EXPECT_EQ(readFile(path), "old");
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);
}

struct StaleCase {
    const char* name;
    Kind kind;
    bool removed;
};

class StaleTemp : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleTemp, OnlyFilesAndLinksAreRemoved) {
    const StaleCase& c = GetParam();
    TempDir dir;
    const std::string path = make(dir, c.kind);
    removeStaleTemp(path);
    struct stat s;
    // lstat looks at the name itself. With stat, a dangling link would count as removed even while
    // it was still there.
    EXPECT_EQ(lstat(path.c_str(), &s) != 0, c.removed);
    // Removing the link must take only the link, so the file it led to is read back.
    if (c.kind == Kind::linkToRegular) {
        EXPECT_EQ(readFile(dir.file("target")), content);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StaleTemp,
    ::testing::Values(StaleCase{"regular", Kind::regular, true}, StaleCase{"link", Kind::linkToRegular, true},
                      StaleCase{"dangling_link", Kind::danglingLink, true}, StaleCase{"fifo", Kind::fifo, false},
                      StaleCase{"folder", Kind::folder, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a file there that can't be opened counts; one that is gone since the
// path was resolved does not.
TEST(FileReplace, UnreadableOnlyWhenAFileThereCannotBeOpened) {
    TempDir dir;
    writeFile(dir.file("city.pxo"), "old");
    // A link to itself exists but can't be opened by anyone, whereas permission bits would not
    // stop a test running as root.
    ASSERT_EQ(symlink("loop", dir.file("loop").c_str()), 0);
    struct Case {
        const char* name;
        bool exists;
        bool unreadable;
        int error;
    } cases[] = {{"city.pxo", true, false, 0},
                 {"city.pxo", false, false, 0},
                 {"gone.pxo", true, false, 0},
                 {"loop", true, true, ELOOP},
                 {"loop", false, false, 0}};
    for (const Case& c : cases) {
        // The target is filled in by hand so that `exists` can disagree with the disk: "gone.pxo"
        // is marked as existing though nothing is there, as if it vanished after being resolved.
        // With `exists` false, even the looping link doesn't count as unreadable.
        PathTarget target;
        target.path = dir.file(c.name);
        target.exists = c.exists;
        EXPECT_EQ(unreadableFile(target), c.unreadable) << c.name << " exists " << c.exists;
        if (c.unreadable) {
            EXPECT_EQ(errno, c.error) << c.name;
        }
    }
}

TEST(FileReplace, CopyFollowsNoLink) {
    TempDir dir;
    writeFile(dir.file("real"), content);
    ASSERT_EQ(symlink("real", dir.file("link").c_str()), 0);
    for (const char* name : {"real", "link", "missing"}) {
        char* data = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&data, &size);
        ASSERT_NE(out, nullptr);
        const bool copied = copyFileInto(dir.file(name), out);
        // `data` and `size` are only dependable after the stream is flushed or closed, so the
        // close comes before the copy into `got`. The buffer then belongs to the caller and has to
        // be freed.
        std::fclose(out);
        const std::string got(data, size);
        std::free(data);
        EXPECT_EQ(copied, std::string(name) == "real") << name;
        // A refused copy must also leave the output stream empty, not just return false.
        EXPECT_EQ(got, copied ? content : "") << name;
    }
}

// ---------------------------------------------------------------- new files

mode_t typeAt(const std::string& path) {
    struct stat s;
    // Zero stands for nothing at the path, as no file type has that value. lstat makes a link
    // report as a link, dangling or not.
    return lstat(path.c_str(), &s) == 0 ? s.st_mode & S_IFMT : 0;
}

// Whatever holds a name, a link to nothing included, the name is passed over
// and what is there left as it was; with every name taken, nothing is made.
TEST(NewFile, TakenNamesArePassedOver) {
    for (Kind kind : {Kind::regular, Kind::fifo, Kind::folder, Kind::linkToRegular, Kind::danglingLink}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TempDir dir;
        const std::string taken = make(dir, kind, "shot.png");
        const mode_t before = typeAt(taken);
        std::string name;
        // With a limit of 3 the names to try are shot.png, shot-2.png and shot-3.png. The first is
        // taken, so the second is created and handed back in `name`.
        const int fd = createFirstFreeName(dir.file("shot"), ".png", 3, name);
        ASSERT_GE(fd, 0);
        close(fd);
        EXPECT_EQ(name, dir.file("shot-2.png"));
        EXPECT_EQ(typeAt(name), mode_t(S_IFREG));
        EXPECT_EQ(typeAt(taken), before);
        EXPECT_EQ(typeAt(dir.file("nowhere")), 0u) << "a file was made where the link leads";
        if (kind == Kind::linkToRegular) {
            EXPECT_EQ(readFile(dir.file("target")), content);
        }

        // shot-2.png is still there from the first call, so this file takes the last of the three
        // names. Clearing errno beforehand makes sure that EEXIST comes from the second call.
        writeFile(dir.file("shot-3.png"), content);
        errno = 0;
        EXPECT_LT(createFirstFreeName(dir.file("shot"), ".png", 3, name), 0);
        EXPECT_EQ(errno, EEXIST);
    }
}

// A file written as it goes keeps the one at its name as .bak; a link or
// anything but a regular file at either name refuses, touching nothing.
struct KeepCase {
    const char* name;
    Kind here;    // at "file"
    Kind backup;  // at "file.bak"
    bool created;
};

class KeepingOld : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepingOld, KeepsARegularFileAndRefusesAnythingElse) {
    const KeepCase& c = GetParam();
    TempDir dir;
    const std::string path = make(dir, c.here);
    make(dir, c.backup, "file.bak");
    const mode_t hereBefore = typeAt(path), backupBefore = typeAt(path + ".bak");
    // The refusal is asked for before creating, because creating moves the files it judges. An
    // empty answer means no objection, and both calls must agree on each row.
    EXPECT_EQ(keepingOldRefusal(path).empty(), c.created);
    std::string why;
    const int fd = createKeepingOld(path, why);
    EXPECT_EQ(fd >= 0, c.created) << why;
    if (fd >= 0) {
        close(fd);
        EXPECT_EQ(readFile(path), "");
        // An old file has moved to .bak, so a regular file is there now. Without one, .bak keeps
        // whatever it was, such as the folder in its row.
        EXPECT_EQ(typeAt(path + ".bak"), c.here == Kind::regular ? mode_t(S_IFREG) : backupBefore);
        if (c.here == Kind::regular) {
            // In the row with an older backup, .bak started out empty, so finding the content
            // there shows that the older backup was replaced.
            EXPECT_EQ(readFile(path + ".bak"), content);
        }
    } else {
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(typeAt(path), hereBefore);
        EXPECT_EQ(typeAt(path + ".bak"), backupBefore);
        if (c.here == Kind::regular) {
            EXPECT_EQ(readFile(path), content);
        }
    }
    EXPECT_EQ(typeAt(dir.file("nowhere")), 0u) << "a file was made where a link leads";
    if (c.here == Kind::linkToRegular || c.backup == Kind::linkToRegular) {
        EXPECT_EQ(readFile(dir.file("target")), content);
    }
}

// What is at .bak matters only when there is an old file to move there: a folder at that name is
// no obstacle when "file" is missing, but refuses when "file" is regular.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KeepingOld,
    ::testing::Values(KeepCase{"Nothing", Kind::missing, Kind::missing, true},
                      KeepCase{"AFile", Kind::regular, Kind::missing, true},
                      KeepCase{"AFileAndAnOlderBackup", Kind::regular, Kind::empty, true},
                      KeepCase{"NothingBesideAFolderAsBackup", Kind::missing, Kind::folder, true},
                      KeepCase{"ALink", Kind::linkToRegular, Kind::missing, false},
                      KeepCase{"ALinkToNothing", Kind::danglingLink, Kind::missing, false},
                      KeepCase{"AFolder", Kind::folder, Kind::missing, false},
                      KeepCase{"AFifo", Kind::fifo, Kind::missing, false},
                      KeepCase{"AFileWithALinkAsBackup", Kind::regular, Kind::linkToRegular, false},
                      KeepCase{"AFileWithALinkToNothingAsBackup", Kind::regular, Kind::danglingLink, false},
                      KeepCase{"AFileWithAFolderAsBackup", Kind::regular, Kind::folder, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
