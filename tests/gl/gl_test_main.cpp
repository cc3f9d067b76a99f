// Entry point of the GL tests: one real 800 by 600 double-buffered window with
// a depth buffer, current for every test, then GoogleTest.
#include <GL/glut.h>
#include <gtest/gtest.h>

#include "platform/display.h"

// The sanitizer's built-in suppressions for this executable: the same Mesa
// and GLX entries as tests/lsan.supp, so a sanitizer run needs no options.
// use_tls=0: the leak checker misreads the dynamic TLS of the GL driver that
// GLX loads with dlopen and crashes at exit in about three runs of four;
// nothing these tests allocate lives in thread-local storage. The loader's
// global-scope table, reachable only through that storage, is then reported.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libGLX_mesa.so\nleak:libglapi.so\n"
           "leak:add_to_global_resize\nleak:ld-linux-x86-64.so.2\n";
}

int main(int argc, char** argv) {
    // The tests run in parallel against one Xvfb, which may be resetting
    // after another test's exit.
    DisplayProbe* held = holdDisplay(nullptr, 5000);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Vilarota tests");
    releaseDisplay(held);
    keepGlDriverLoaded();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
