// The window seam's loop on its GLUT back end: a quit ends it with its status
// and nothing reaches the game after it; a timer armed inside a callback is
// waited for; the window manager's close of a window opened through the seam
// is seen waiting, then ends the loop with the last such window.
#include <gtest/gtest.h>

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

}  // namespace
