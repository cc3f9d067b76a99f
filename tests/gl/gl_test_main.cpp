// Entry point of the GL tests: one real 800 by 600 double-buffered window with
// a depth buffer, current for every test, then GoogleTest.
#include <GL/glut.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>

#include "platform/display.h"

namespace {

// The GL driver module is unloaded when the display closes at exit, before
// the leak checker runs; its memory would then look leaked, with no names on
// the stacks. Keeping the driver loaded lets the checker see its globals.
int keepDriverLoaded(struct dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

// The sanitizer's built-in suppressions for this executable: the same Mesa
// and GLX entries as tests/lsan.supp, so a sanitizer run needs no options.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libGLX_mesa.so\nleak:libglapi.so\n";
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
    dl_iterate_phdr(keepDriverLoaded, nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
