// The window seam in a web page: the page's canvas with a WebGL1 context,
// the document's keys (turned into the game's codes by shell/web_keys.h), the
// mouse dragged over the canvas, the canvas following the page's size, the
// Fullscreen API for F11, and the browser's animation frames driving the
// loop. Nothing here may block: the loop turns once per animation frame (at
// once when a timer was armed at 0 ms, as replays and timedemos do), and a
// refusal tone holds the game's timers for its duration instead of sleeping.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/tone_hold.h"
#include "render/device.h"
#include "shell/web_keys.h"
#include "shell/window.h"

namespace {

bool quitting = false;
int quitStatus = 0;
void (*afterLoop)(int) = nullptr;
bool redrawAsked = false;
bool reshapeWaiting = false;
int frameCount = 0;
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
double startMs = 0;
double heldUntilMs = 0;

void (*drawHandler)() = nullptr;
void (*reshapeHandler)(int, int) = nullptr;
void (*keyDownHandler)(unsigned char, int, int) = nullptr;
void (*keyUpHandler)(unsigned char, int, int) = nullptr;
void (*specialDownHandler)(int, int, int) = nullptr;
void (*specialUpHandler)(int, int, int) = nullptr;
void (*dragHandler)(int, int) = nullptr;

int pointerX = 0, pointerY = 0;

// ---------------------------------------------------------------- keys

WebKey gameKey(const EmscriptenKeyboardEvent& e) {
    return webGameKey(e.key, e.location == DOM_KEY_LOCATION_RIGHT, e.ctrlKey);
}

EM_BOOL keyTakenFromPage(const EmscriptenKeyboardEvent& e, const WebKey& key) {
    return webKeyTakenFromPage(key, e.ctrlKey, e.altKey, e.metaKey);
}

// A held key's repeats (event.repeat) come as presses without releases.
EM_BOOL keyDownEvent(int, const EmscriptenKeyboardEvent* e, void*) {
    if (quitting) return EM_FALSE;  // the game has ended: the keys are the browser's again
    const WebKey key = gameKey(*e);
    if (key.kind == WebKeyKind::character && keyDownHandler) keyDownHandler(key.code, pointerX, pointerY);
    if (key.kind == WebKeyKind::special && specialDownHandler) specialDownHandler(key.code, pointerX, pointerY);
    return keyTakenFromPage(*e, key);
}

EM_BOOL keyUpEvent(int, const EmscriptenKeyboardEvent* e, void*) {
    if (quitting) return EM_FALSE;
    const WebKey key = gameKey(*e);
    if (key.kind == WebKeyKind::character && keyUpHandler) keyUpHandler(key.code, pointerX, pointerY);
    if (key.kind == WebKeyKind::special && specialUpHandler) specialUpHandler(key.code, pointerX, pointerY);
    return keyTakenFromPage(*e, key);
}

// ---------------------------------------------------------------- mouse and size

EM_BOOL mouseMoveEvent(int, const EmscriptenMouseEvent* e, void*) {
    pointerX = e->targetX;
    pointerY = e->targetY;
    if (!quitting && e->buttons != 0 && dragHandler) dragHandler(pointerX, pointerY);
    return EM_FALSE;
}

// The canvas's pixels follow its size on the page, which the page's layout
// decides (the window's size, full screen, a line shown above it): looked at
// every turn, and true when they had to change.
bool fitCanvasToPage() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const int width = std::max(1, static_cast<int>(cssWidth)), height = std::max(1, static_cast<int>(cssHeight));
    int now[2] = {0, 0};
    emscripten_get_canvas_element_size("#canvas", &now[0], &now[1]);
    if (now[0] == width && now[1] == height) return false;
    emscripten_set_canvas_element_size("#canvas", width, height);
    return true;
}

void reshapeNow() {
    reshapeWaiting = false;
    int width = 0, height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    if (reshapeHandler) reshapeHandler(width, height);
}

// ---------------------------------------------------------------- timers

struct Timer {
    double dueMs;
    void (*onTime)();
};
std::vector<Timer> timers;

// The timers due now, in the order they were armed; a timer armed by one of
// them waits for the next turn.
void runDueTimers(double now) {
    std::vector<Timer> due;
    for (auto t = timers.begin(); t != timers.end();) {
        if (t->dueMs <= now) {
            due.push_back(*t);
            t = timers.erase(t);
        } else {
            ++t;
        }
    }
    for (const Timer& t : due) {
        if (quitting) return;
        t.onTime();
    }
}

bool timerDueAtOnce(double now) {
    return std::any_of(timers.begin(), timers.end(), [now](const Timer& t) { return t.dueMs <= now; });
}

// The page's clock stands still while the page is hidden (another tab, a
// minimised window), when the browser runs no animation frames: the game
// then goes on where it stopped instead of making up the time it was away.
EM_JS(double, visibleMs, (), {
    var clock = Module.vilarotaClock;
    if (!clock) {
        clock = Module.vilarotaClock = {hiddenMs: 0, hiddenAt: document.hidden ? performance.now() : null};
        document.addEventListener('visibilitychange', function() {
            if (document.hidden && clock.hiddenAt === null) {
                clock.hiddenAt = performance.now();
            } else if (!document.hidden && clock.hiddenAt !== null) {
                clock.hiddenMs += performance.now() - clock.hiddenAt;
                clock.hiddenAt = null;
            }
        });
    }
    return (clock.hiddenAt !== null ? clock.hiddenAt : performance.now()) - clock.hiddenMs;
});

double nowMs() { return visibleMs() - startMs; }

// The page counts the frames shown.
EM_JS(void, tellPageFrame, (int frames), {
    if (Module.vilarotaFrame) Module.vilarotaFrame(frames);
});

// One turn of the loop: a new size, then (unless a tone holds the game) the
// timers due and the drawing asked for. A quit ends the browser's loop and
// runs what follows the loop.
void loopTurn() {
    if (fitCanvasToPage()) reshapeWaiting = true;
    if (!quitting && reshapeWaiting) reshapeNow();
    const double now = nowMs();
    const int hold = takeToneHold();
    if (hold > 0) heldUntilMs = std::max(heldUntilMs, now) + hold;
    if (!quitting && now >= heldUntilMs) {
        runDueTimers(now);
        if (!quitting && redrawAsked && drawHandler) {
            redrawAsked = false;
            drawHandler();
        }
    }
    if (quitting) {
        emscripten_cancel_main_loop();
        afterLoop(quitStatus);
        return;
    }
    if (timerDueAtOnce(nowMs()) && now >= heldUntilMs) {
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    } else {
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
}

EM_JS(void, setPageTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, toggleDocumentFullscreen, (), {
    if (document.fullscreenElement) {
        document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen().catch(function() {});
    }
});

}  // namespace

void initWindowSystem(std::vector<char*>&) { startMs = visibleMs(); }

// The page has one canvas: the first window makes its context, a later one
// takes the canvas over with callbacks of its own.
void openWindow(int, int, const char* title) {
    setPageTitle(title);
    if (context <= 0) {
        fitCanvasToPage();
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.alpha = false;
        attributes.depth = true;
        attributes.antialias = false;
        attributes.majorVersion = 1;
        context = emscripten_webgl_create_context("#canvas", &attributes);
        if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
            std::fprintf(stderr, "Vilarota: this browser gives the page no WebGL (its 3D graphics are off or missing)\n");
            std::exit(1);
        }
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyDownEvent);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyUpEvent);
        emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, mouseMoveEvent);
    }
    reshapeWaiting = true;
    drawHandler = nullptr;
    reshapeHandler = nullptr;
    keyDownHandler = keyUpHandler = nullptr;
    specialDownHandler = specialUpHandler = nullptr;
    dragHandler = nullptr;
}

void toggleFullscreen() { toggleDocumentFullscreen(); }
void redrawWindow() { redrawAsked = true; }
// The browser shows the canvas once the turn returns to it; the render
// device first draws what it still holds queued (its read-back's flush).
void swapWindowBuffers() {
    rdReadBackBuffer();
    tellPageFrame(++frameCount);
}

void onWindowDraw(void (*callback)()) { drawHandler = callback; }
void onWindowReshape(void (*callback)(int, int)) { reshapeHandler = callback; }
void onKeyDown(void (*callback)(unsigned char, int, int)) { keyDownHandler = callback; }
void onKeyUp(void (*callback)(unsigned char, int, int)) { keyUpHandler = callback; }
void onSpecialKeyDown(void (*callback)(int, int, int)) { specialDownHandler = callback; }
void onSpecialKeyUp(void (*callback)(int, int, int)) { specialUpHandler = callback; }
void onMouseDrag(void (*callback)(int, int)) { dragHandler = callback; }
// A page has no window to close, and no session to end.
void onWindowClose(void (*)()) {}
void onSessionEnd(void (*)()) {}
void onWindowFatalError(void (*)(const char*)) {}

int windowElapsedMs() { return static_cast<int>(nowMs()); }

void setWindowTimer(int delayMs, void (*onTime)()) { timers.push_back({nowMs() + delayMs, onTime}); }

bool windowCloseWaiting() { return false; }
bool windowPressOnlyRepeats() { return true; }

// The browser runs the loop: this hands it loopTurn and returns to the
// browser at once, unwinding the game's stack (emscripten's simulated
// infinite loop); `then` runs in the turn that sees the quit.
void runWindowLoopThen(void (*then)(int status)) {
    quitting = false;
    afterLoop = then;
    emscripten_set_main_loop(loopTurn, 0, EM_TRUE);
    __builtin_unreachable();
}

void quitWindowLoop(int status) {
    if (quitting) return;
    quitting = true;
    quitStatus = status;
}
