/* Plays the Windows build running under Wine with real key events: finds the
 * game's window on the X display by its title, gives it the focus, and sends
 * key presses through XTEST, or asks the window to close as the window
 * manager's close button does.
 *   wine_keys STEP...
 * Each step: tap:KEYSYM, hold:KEYSYM:MS, sleep:MS, close, or size, which
 * prints the window's size as WIDTHxHEIGHT. Before the steps it prints
 * "first frame after MS ms": from its own start until the middle pixel of
 * the window is no longer black. Exit 1 when the window does not appear
 * within thirty seconds. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long msSince(const struct timespec* start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start->tv_sec) * 1000 + (now.tv_nsec - start->tv_nsec) / 1000000;
}

/* Whether the window shows a drawn frame: its middle pixel is not black. A
 * window not mapped yet gives no image. */
static int drawn(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
    XImage* image = XGetImage(d, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const int lit = (XGetPixel(image, 0, 0) & 0xffffff) != 0;
    XDestroyImage(image);
    return lit;
}

static int ignoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static Window findTitled(Display* d, Window w, const char* title) {
    char* name = NULL;
    if (XFetchName(d, w, &name) && name) {
        int found = strstr(name, title) != NULL;
        XFree(name);
        if (found) return w;
    }
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window hit = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !hit; ++i) hit = findTitled(d, children[i], title);
        if (children) XFree(children);
    }
    return hit;
}

static void key(Display* d, const char* keysym, int down) {
    KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym));
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
    XFlush(d);
}

static void closeWindow(Display* d, Window w) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

int main(int argc, char** argv) {
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "wine_keys: no display\n");
        return 1;
    }
    /* A window that goes away while it is looked at is no error. */
    XSetErrorHandler(ignoreErrors);
    Window w = 0;
    while (!(w && drawn(d, w)) && msSince(&start) < 30000) {
        if (!w) w = findTitled(d, DefaultRootWindow(d), "Vilarota");
        usleep(10 * 1000);
    }
    if (!w) {
        fprintf(stderr, "wine_keys: the game's window did not appear\n");
        return 1;
    }
    printf("first frame after %ld ms\n", msSince(&start));
    fflush(stdout);
    usleep(1500 * 1000); /* the first frames */
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    XFlush(d);
    usleep(300 * 1000);
    for (int i = 1; i < argc; ++i) {
        char step[128];
        snprintf(step, sizeof step, "%s", argv[i]);
        char* what = strtok(step, ":");
        char* a = strtok(NULL, ":");
        char* b = strtok(NULL, ":");
        if (strcmp(what, "tap") == 0 && a) {
            key(d, a, 1);
            usleep(80 * 1000);
            key(d, a, 0);
            usleep(150 * 1000);
        } else if (strcmp(what, "hold") == 0 && a && b) {
            key(d, a, 1);
            usleep((useconds_t)atoi(b) * 1000);
            key(d, a, 0);
            usleep(150 * 1000);
        } else if (strcmp(what, "sleep") == 0 && a) {
            usleep((useconds_t)atoi(a) * 1000);
        } else if (strcmp(what, "size") == 0) {
            XWindowAttributes a;
            XGetWindowAttributes(d, w, &a);
            printf("%dx%d\n", a.width, a.height);
            fflush(stdout);
        } else if (strcmp(what, "close") == 0) {
            closeWindow(d, w);
        } else {
            fprintf(stderr, "wine_keys: unknown step %s\n", argv[i]);
            return 2;
        }
    }
    XCloseDisplay(d);
    return 0;
}
