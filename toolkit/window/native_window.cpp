// The native window: its record, the message handler and the switches between
// windowed and full-screen display. Everything that talks to the X server is in
// platform/native_window_x11.cpp; this file only decides what to ask of it.
#include "toolkit/window/native_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>   // Required for: fprintf()
#include <cstdlib>  // Required for: exit()
#include <algorithm>  // Required for: copy()
#include <vector>

#include "ground/state/frame_clock.h"
#include "ground/state/view_size.h"
#include "ground/helpers/fatal_error.h"
#include "ground/helpers/number_text.h"
#include "media/pictures/bmp.h"
#include "platform/system.h"

NativeWindow nativeWindow = {0, nullptr, false, 300, 0, nullptr};

// The caption and sizing frame that setWindowBorder adds and removes.
static const uint32_t CAPTION_AND_FRAME = NATIVE_DECOR_TITLE | NATIVE_DECOR_BORDER | NATIVE_DECOR_RESIZE_HANDLES;
// The window's other decorations (menu and boxes), which a window without a
// caption does not show but gets back with it.
static uint32_t otherDecorations = 0;

// The window is laid out for full screen (borderless on the primary monitor) by
// setFullscreen or by its creation, whether or not the display mode followed.
static bool fullScreenLayout = false;
// The window manager was asked for its full-screen state.
static bool windowManagerFullScreen = false;
// The display mode in force when full screen was last entered from a window.
static int enteredModeWidth = 0;
static int enteredModeHeight = 0;
// The client size the server last reported; WM_SIZE goes out only when it changes.
static int reportedWidth = 0;
static int reportedHeight = 0;
// The program reads closes as nativeWindowCloseRequested instead of ending with them.
static bool closeHandledByProgram = false;
// A close came (the window manager's request, or the window destroyed).
static bool closeRequested = false;

// The drawable and the logical area of the projection and the window-pixel text
// are the client area: a program of this window has no other size.
static void setViewSize(int widthPx, int heightPx)
{
    viewWidth = float(widthPx);
    viewHeight = float(heightPx);
    windowWidth = widthPx;
    windowHeight = heightPx;
}

static void showMessageBox(const char* text, const char* caption) { std::fprintf(stderr, "%s: %s\n", caption, text); }

intptr_t packWords(int low, int high)
{
    uint32_t packed = (uint32_t(uint16_t(high)) << 16) | uint32_t(uint16_t(low));
    return intptr_t(int32_t(packed));
}

static int lowWord(intptr_t value) { return int(uint16_t(uintptr_t(value) & 0xFFFF)); }
static int highWord(intptr_t value) { return int(uint16_t((uintptr_t(value) >> 16) & 0xFFFF)); }
static int signedLowWord(intptr_t value) { return int(int16_t(uint16_t(uintptr_t(value) & 0xFFFF))); }
static int signedHighWord(intptr_t value) { return int(int16_t(uint16_t((uintptr_t(value) >> 16) & 0xFFFF))); }

// The first connection's failure, in the words of the display check.
static void reportNoDisplay(const std::string& problem)
{
    showMessageBox("Failed To Register The Window Class.", "ERROR");
    if (!problem.empty()) showMessageBox(problem.c_str(), "ERROR");
}

bool createNativeWindow(const char* title, int width, int height, int colourBits, bool fullscreen)
{
    // One window per program, as one window class per program: the first stays.
    if (nativeWindow.window) {
        showMessageBox("Failed To Register The Window Class.", "ERROR");
        return false;
    }
    nativeWindow.fullscreen = fullscreen;
    // The visual must be known before the window exists, so the first call fixes
    // the colour depth here, before connecting.
    static NativePixelFormat pixelFormat = {colourBits, 16};

    std::string problem;
    nativeWindow.display = platformCheckDisplay(problem) ? platformConnectGlDisplay(pixelFormat) : nullptr;
    if (!nativeWindow.display) {
        reportNoDisplay(problem);
        return false;
    }
    int modeWidth = 0;
    int modeHeight = 0;
    platformCurrentScreenSize(nativeWindow.display, modeWidth, modeHeight);
    if (fullscreen && !platformSetDisplayMode(nativeWindow.display, width, height, true))
        nativeWindow.fullscreen = false;

    // Windowed, the window manager places the window; in full screen it covers the screen from (0, 0).
    uint32_t decorations = nativeWindow.fullscreen ? 0 : NATIVE_DECOR_FRAMED;
    nativeWindow.window = platformCreateGlWindow(nativeWindow.display, title, 0, 0, width, height, decorations,
                                                 nativeWindow.fullscreen);
    if (!nativeWindow.window) {
        showMessageBox("Window Creation Error.", "ERROR");
        return false;
    }
    otherDecorations = nativeWindow.fullscreen ? 0 : NATIVE_DECOR_FRAMED & ~CAPTION_AND_FRAME;
    fullScreenLayout = nativeWindow.fullscreen;
    windowManagerFullScreen = false;
    if (nativeWindow.fullscreen) {
        enteredModeWidth = modeWidth;
        enteredModeHeight = modeHeight;
        if (platformWindowManagerHasFullScreen(nativeWindow.display)) {
            platformSetWindowManagerFullScreen(nativeWindow.display, nativeWindow.window, true);
            windowManagerFullScreen = true;
        }
    }
    nativeWindow.context = platformCreateGlContext(nativeWindow.display);
    // A window of no height cannot exist: the drawable is the smallest legal one.
    setViewSize(platformLegalWindowSize(width), platformLegalWindowSize(height));
    reportedWidth = platformLegalWindowSize(width);
    reportedHeight = platformLegalWindowSize(height);
    if (!nativeWindow.context ||
        !platformMakeGlCurrent(nativeWindow.display, nativeWindow.window, nativeWindow.context)) {
        // Nothing of this window is left: a black window without GL would be no use.
        showMessageBox("Cannot create the OpenGL context.", "ERROR");
        platformDestroyGlContext(nativeWindow.display, nativeWindow.context);
        platformDestroyGlWindow(nativeWindow.display, nativeWindow.window);
        platformCloseGlDisplay(nativeWindow.display);
        nativeWindow.context = nullptr;
        nativeWindow.window = 0;
        nativeWindow.display = nullptr;
        return false;
    }
    platformShowWindow(nativeWindow.display, nativeWindow.window);
    platformWatchWindowLoss(nativeWindow.display, nativeWindow.window);
    closeRequested = false;
    platformAttachWindow();  // the platform keyboard reads the keys of the current GL window
    return true;
}

void initNativeGlState()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, viewWidth, viewHeight, 0);
    glViewport(0, 0, int(viewWidth), int(viewHeight));

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glShadeModel(GL_FLAT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glColor3f(1, 0, 0);
    glBegin(GL_TRIANGLES);
    glColor3f(0, 1, 1);
    glVertex2f(0, 0);
    glColor3f(1, 1, 0);
    glVertex2f(viewWidth, 0);
    glColor3f(1, 0, 0);
    glVertex2f(viewWidth, viewHeight);
    glEnd();
}

void setWindowBorder(bool on)
{
    uint32_t decorations = platformReadDecorations(nativeWindow.display, nativeWindow.window);
    if (on) {
        if (!(decorations & NATIVE_DECOR_TITLE)) decorations = otherDecorations;
        decorations |= CAPTION_AND_FRAME;
    } else {
        // Without a caption a window has no decorations at all; window managers
        // that see a menu or a box asked for keep a title bar for it.
        if (decorations & NATIVE_DECOR_TITLE) otherDecorations = decorations & ~CAPTION_AND_FRAME;
        decorations = 0;
    }
    platformWriteDecorations(nativeWindow.display, nativeWindow.window, decorations);
}

bool resizeNativeWindow(int x, int y, int width, int height)
{
    int legalWidth = 0;
    int legalHeight = 0;
    if (!platformMoveResizeWindow(nativeWindow.display, nativeWindow.window, x, y, width, height, legalWidth,
                                  legalHeight)) {
        fatalError("GetProcessId");
        return false;
    }
    setViewSize(legalWidth, legalHeight);
    glViewport(0, 0, legalWidth, legalHeight);
    return true;
}

bool setFullscreen(bool on, int width, int height)
{
    if (on) {
        // Entering again from full screen keeps the window's size and the mode to go back to.
        if (!fullScreenLayout) {
            nativeWindow.savedWidth = int32_t(viewWidth);
            nativeWindow.savedHeight = int32_t(viewHeight);
            platformCurrentScreenSize(nativeWindow.display, enteredModeWidth, enteredModeHeight);
        }
        fullScreenLayout = true;
        setWindowBorder(false);
        NativeMonitor primary = platformPrimaryMonitor(nativeWindow.display);
        if (width == 0) width = primary.widthPx;
        if (height == 0) height = primary.heightPx;
        if (!resizeNativeWindow(primary.x, primary.y, width, height)) return false;
        if (platformSetDisplayMode(nativeWindow.display, width, height, true)) {
            nativeWindow.fullscreen = true;
            // A window manager that has a full-screen state is told; one that
            // has none sees a borderless window the size of the screen.
            if (!windowManagerFullScreen && platformWindowManagerHasFullScreen(nativeWindow.display)) {
                platformSetWindowManagerFullScreen(nativeWindow.display, nativeWindow.window, true);
                windowManagerFullScreen = true;
            }
        }
    } else {
        // Out of the window manager's full-screen state first: a manager frames
        // no full-screen window.
        if (windowManagerFullScreen) {
            platformSetWindowManagerFullScreen(nativeWindow.display, nativeWindow.window, false);
            windowManagerFullScreen = false;
        }
        setWindowBorder(true);
        int modeWidth = width;
        int modeHeight = height;
        if (width == 0) {
            // Back to the mode of the moment full screen was entered; without one,
            // the desktop size taken at start.
            modeWidth = enteredModeWidth > 0 ? enteredModeWidth : screenWidth;
            modeHeight = enteredModeWidth > 0 ? enteredModeHeight : screenHeight;
        }
        if (platformSetDisplayMode(nativeWindow.display, modeWidth, modeHeight, false)) nativeWindow.fullscreen = false;
        fullScreenLayout = false;
        if (!resizeNativeWindow(0, 0, nativeWindow.savedWidth, nativeWindow.savedHeight)) return false;
    }
    return true;
}

void setNativeWindowCloseHandled(bool programHandles) { closeHandledByProgram = programHandles; }

bool nativeWindowCloseRequested() { return closeRequested; }

static NativeWindowMessageHandler programMessageHandler = nullptr;  // null: none

NativeWindowMessageHandler setNativeWindowMessageHandler(NativeWindowMessageHandler handler)
{
    NativeWindowMessageHandler previous = programMessageHandler;
    programMessageHandler = handler;
    return previous;
}

// One message of the pump: the program's handler sees it first, then the window's own.
static void sendMessage(NativeWindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (programMessageHandler) programMessageHandler(window, message, wParam, lParam);
    nativeWindowProc(window, message, wParam, lParam);
}

intptr_t nativeWindowProc(NativeWindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    (void)window;
    switch (message) {
    case WM_SIZE:
        setViewSize(lowWord(lParam), highWord(lParam));
        glViewport(0, 0, lowWord(lParam), highWord(lParam));
        break;
    case WM_CLOSE:
        closeRequested = true;
        if (closeHandledByProgram) break;
        // The desktop gets its own display mode back before the program goes.
        platformRestoreDisplayMode();
        std::exit(0);
    case WM_MOUSEMOVE:
        mouseState.reportedX = signedLowWord(lParam);
        mouseState.reportedY = int(viewHeight - float(int32_t(lParam) >> 16));
        break;
    // A press and release between two frames still reads as a press for one frame.
    case WM_LBUTTONDOWN: reportMouseButton(mouseState, MOUSE_BUTTON_LEFT, true); break;
    case WM_LBUTTONUP: reportMouseButton(mouseState, MOUSE_BUTTON_LEFT, false); break;
    case WM_RBUTTONDOWN: reportMouseButton(mouseState, MOUSE_BUTTON_RIGHT, true); break;
    case WM_RBUTTONUP: reportMouseButton(mouseState, MOUSE_BUTTON_RIGHT, false); break;
    case WM_MBUTTONDOWN: reportMouseButton(mouseState, MOUSE_BUTTON_MIDDLE, true); break;
    case WM_MBUTTONUP: reportMouseButton(mouseState, MOUSE_BUTTON_MIDDLE, false); break;
    case WM_MOUSEWHEEL: mouseWheel += signedHighWord(intptr_t(wParam)); break;
    default: break;
    }
    // What the system's default handler would do (frame, cursor, activation) the
    // window manager and the server do on their own.
    return 0;
}

static uintptr_t heldFlags(const NativeEvent& event)
{
    uintptr_t flags = 0;
    if (event.left) flags |= MK_LBUTTON;
    if (event.right) flags |= MK_RBUTTON;
    if (event.middle) flags |= MK_MBUTTON;
    if (event.shift) flags |= MK_SHIFT;
    if (event.control) flags |= MK_CONTROL;
    return flags;
}

// X reports the held buttons as they were before the event; the flags of a
// button message say how they are after it.
static uintptr_t buttonFlag(int button)
{
    if (button == 1) return MK_LBUTTON;
    if (button == 2) return MK_MBUTTON;
    if (button == 3) return MK_RBUTTON;
    return 0;
}

// Sends the button's message; false for a button that has none.
static bool dispatchButton(const NativeEvent& event)
{
    bool down = event.kind == NATIVE_EVENT_BUTTON_DOWN;
    uintptr_t flags = heldFlags(event);
    flags = down ? (flags | buttonFlag(event.button)) : (flags & ~buttonFlag(event.button));
    intptr_t clientPoint = packWords(event.x, event.y);
    switch (event.button) {
    case 1: sendMessage(event.window, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, flags, clientPoint); return true;
    case 2: sendMessage(event.window, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, flags, clientPoint); return true;
    case 3: sendMessage(event.window, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, flags, clientPoint); return true;
    case 4:
    case 5: {
        // The wheel is a press of button 4 (away from the user) or 5; its release says nothing.
        if (!down) return false;
        int delta = event.button == 4 ? WHEEL_DELTA : -WHEEL_DELTA;
        uintptr_t wParam = uintptr_t(uint32_t(packWords(int(flags), delta)));
        sendMessage(event.window, WM_MOUSEWHEEL, wParam, packWords(event.rootX, event.rootY));
        return true;
    }
    default: return false;  // horizontal wheel and side buttons
    }
}

// After another program destroyed the window: no GL call may reach it again,
// so the context goes; the record holds no window from now on.
static void forgetLostWindow()
{
    platformDestroyGlContext(nativeWindow.display, nativeWindow.context);
    nativeWindow.context = nullptr;
    nativeWindow.window = 0;
    fullScreenLayout = false;
    windowManagerFullScreen = false;
}

int pumpNativeWindowMessages()
{
    int sent = 0;
    NativeEvent event;
    while (nativeWindow.window && platformNextEvent(nativeWindow.display, event)) {
        if (event.window != nativeWindow.window) continue;
        switch (event.kind) {
        case NATIVE_EVENT_DESTROYED:
            // Read as a close; nothing of the window comes after it.
            forgetLostWindow();
            sendMessage(event.window, WM_CLOSE, 0, 0);
            return sent + 1;
        case NATIVE_EVENT_SIZE:
            // A move alone is no new size, and must not reset the caller's viewport.
            if (event.widthPx == reportedWidth && event.heightPx == reportedHeight) break;
            reportedWidth = event.widthPx;
            reportedHeight = event.heightPx;
            sendMessage(event.window, WM_SIZE, 0, packWords(event.widthPx, event.heightPx));
            sent++;
            break;
        case NATIVE_EVENT_CLOSE:
            sendMessage(event.window, WM_CLOSE, 0, 0);
            sent++;
            break;
        case NATIVE_EVENT_MOTION:
            sendMessage(event.window, WM_MOUSEMOVE, heldFlags(event), packWords(event.x, event.y));
            sent++;
            break;
        case NATIVE_EVENT_BUTTON_DOWN:
        case NATIVE_EVENT_BUTTON_UP:
            if (dispatchButton(event)) sent++;
            break;
        case NATIVE_EVENT_EXPOSE:
            sendMessage(event.window, WM_PAINT, uintptr_t(packWords(event.widthPx, event.heightPx)),
                        packWords(event.x, event.y));
            sent++;
            break;
        case NATIVE_EVENT_NONE: break;
        }
    }
    return sent;
}

void beginNativeWindowFrame()
{
    // A clock never started would divide by a frequency of 0.
    if (frameClock.perfFrequency == 0) initInputAndClock();
    pumpNativeWindowMessages();
    updateFrameClock(frameClock);
    updateKeyboard(frameClock);
    updateMouse(mouseState);
}

void swapNativeWindow() { platformSwapBuffers(nativeWindow.display, nativeWindow.window); }

bool nativeWindowPresentsRegions() { return nativeWindow.window && platformHasCopySubBuffer(nativeWindow.display); }

bool presentNativeWindowRegion(int x, int y, int width, int height)
{
    // The server refuses a rectangle that reaches out of the drawable.
    int left = x < 0 ? 0 : x, bottom = y < 0 ? 0 : y;
    int right = x + width, top = y + height;
    if (right > int(viewWidth)) right = int(viewWidth);
    if (top > int(viewHeight)) top = int(viewHeight);
    if (right < left) right = left;
    if (top < bottom) top = bottom;
    return platformCopySubBuffer(nativeWindow.display, nativeWindow.window, left, bottom, right - left, top - bottom);
}

bool saveNativeWindowScreenshot(const std::string& fileName)
{
    const int width = int(viewWidth);
    const int height = int(viewHeight);
    if (!nativeWindow.window || width < 1 || height < 1) return false;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    // GL gives the bottom row first; the BMP writer takes the top row first.
    std::vector<uint8_t> topFirst(pixels.size());
    const size_t rowBytes = size_t(width) * 3;
    for (int y = 0; y < height; y++)
        std::copy(pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes,
                  topFirst.begin() + (height - 1 - y) * rowBytes);
    return writeBmp(fileName, topFirst.data(), width, height);
}

std::string describeMouseButtons(const MouseState& mouse)
{
    return "x=" + formatInt(mouse.x) + " y=" + formatInt(mouse.y) + " ML=" + formatInt(mouse.leftFrames) +
           " MR=" + formatInt(mouse.rightFrames);
}

std::string describeMouseMotion(const MouseState& mouse)
{
    return "x(old)=" + formatInt(mouse.x) + "(" + formatInt(mouse.previousX) + ")" + " y(old)=" + formatInt(mouse.y) +
           "(" + formatInt(mouse.previousY) + ")";
}
