/* Preloaded into a program under the start-up benchmark: the program's first
   buffer swap is passed on, waited for, and ends the program at once. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <dlfcn.h>
#include <unistd.h>

void glutSwapBuffers(void) {
    void (*swap)(void) = (void (*)(void))dlsym(RTLD_NEXT, "glutSwapBuffers");
    if (swap) swap();
    glFinish();
    _exit(0);
}
