// The window seam's loop on its GLUT back end: a quit ends it with its status
// and nothing reaches the game after it; a timer armed inside a callback is
// waited for; the window manager's close of a window opened through the seam
// is seen waiting, then ends the loop with the last such window; what
// follows the loop (runWindowLoopThen) runs after it with the quit's status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/window.h"

// After GoogleTest: Xlib's macros (None, Bool) would break its templates.
#include <GL/glut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {

std::vector<std::string> heard;

void noDraw() {}

class WindowLoop : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        testsWindow = glutGetWindow();
        // Every window needs a draw callback before an event pass reaches it.
        glutDisplayFunc(noDraw);
    }
    void TearDown() override { glutSetWindow(testsWindow); }

    int testsWindow = 0;
};

TEST_F(WindowLoop, AQuitEndsItWithItsStatusAndNoCallbackRunsAfter) {
    setWindowTimer(5, [] {
        heard.push_back("first");
        // Armed inside a callback, due at once: the loop must not sleep past it.
        setWindowTimer(0, [] {
            heard.push_back("armed in a timer");
            quitWindowLoop(3);
            quitWindowLoop(4);  // the first status asked for stands
            setWindowTimer(0, [] { heard.push_back("after the quit"); });
        });
    });
    setWindowTimer(60000, [] { heard.push_back("a minute later"); });
    onKeyDown([](unsigned char, int, int) { heard.push_back("key"); });
    EXPECT_EQ(runWindowLoop(), 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "armed in a timer"}));
}

TEST_F(WindowLoop, TheWindowManagersCloseIsSeenWaitingThenEndsTheLoopWithTheLastWindow) {
    openWindow(200, 100, "Vilarota - teste da janela");
    onWindowDraw(noDraw);
    onWindowClose([] { heard.push_back("closed"); });
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    ASSERT_FALSE(windowCloseWaiting());
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &close);
    XSync(display, False);
    EXPECT_TRUE(windowCloseWaiting());
    EXPECT_TRUE(windowCloseWaiting()) << "looking took the close out of the queue";
    EXPECT_EQ(runWindowLoop(), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
}

// What follows the loop hears the quit's status, after every callback of
// the loop; a `then` that returns still ends the process, with that status.
struct AfterTheLoop {
    void (*then)(int);
    int exitStatus;
    const char* said;
};

class WindowLoopThen : public WindowLoop, public testing::WithParamInterface<AfterTheLoop> {};

// Ends the child with the status it exits with, skipping the exit-time work
// of the GL driver and the sanitizers' leak scan of the driver's memory.
void exitStraightAway(int status, void*) { _exit(status); }

void quitWithSeven() {
    std::fputs("quit asked\n", stderr);
    quitWindowLoop(7);
    setWindowTimer(0, [] { std::fputs("after the quit\n", stderr); });
}

TEST_P(WindowLoopThen, RunsAfterTheLoopWithTheQuitsStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child gets a window of its own
    const AfterTheLoop& a = GetParam();
    EXPECT_EXIT((on_exit(exitStraightAway, nullptr), setWindowTimer(0, quitWithSeven), runWindowLoopThen(a.then)),
                testing::ExitedWithCode(a.exitStatus), a.said);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WindowLoopThen,
    testing::Values(AfterTheLoop{[](int status) {
                                     std::fprintf(stderr, "then %d\n", status);
                                     std::_Exit(status + 1);
                                 },
                                 8, "^quit asked\nthen 7\n$"},
                    AfterTheLoop{[](int) { std::fputs("then returned\n", stderr); }, 7, "^quit asked\nthen returned\n$"}));

}  // namespace
