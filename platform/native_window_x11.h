// The X11, GLX and XRandR side of the toolkit's native OpenGL window: the server
// connection and its GL visual, the window with its window-manager hints, the GL
// context, display modes, and the window's pending events as plain records. No
// Xlib header leaks out of here: the handles below are Xlib's own types, named
// without including Xlib. Every call that the server may refuse is checked and
// reports false (or 0) instead of ending the process in Xlib's error handler.
#pragma once
#include <cstdint>

typedef struct _XDisplay NativeDisplay;           // Xlib's Display: one server connection
typedef unsigned long NativeWindowId;             // an X window id; 0 for none
typedef struct __GLXcontextRec* NativeGlContext;  // a GLX rendering context; null for none

// What the window's pixels hold: RGBA, double-buffered, with a depth buffer.
struct NativePixelFormat {
    int colourBits;  // red + green + blue bits asked for (16, 24, 32); alpha is never asked
    int depthBits;   // depth buffer bits, at least
};

// Decoration bits of the _MOTIF_WM_HINTS property, as window managers read them.
constexpr uint32_t NATIVE_DECOR_BORDER = 1u << 1;
constexpr uint32_t NATIVE_DECOR_RESIZE_HANDLES = 1u << 2;
constexpr uint32_t NATIVE_DECOR_TITLE = 1u << 3;
constexpr uint32_t NATIVE_DECOR_MENU = 1u << 4;
constexpr uint32_t NATIVE_DECOR_MINIMIZE = 1u << 5;
constexpr uint32_t NATIVE_DECOR_MAXIMIZE = 1u << 6;
// A framed application window: caption with its menu and boxes, sizing frame.
constexpr uint32_t NATIVE_DECOR_FRAMED = NATIVE_DECOR_BORDER | NATIVE_DECOR_RESIZE_HANDLES | NATIVE_DECOR_TITLE |
                                         NATIVE_DECOR_MENU | NATIVE_DECOR_MINIMIZE | NATIVE_DECOR_MAXIMIZE;

// Sizes the X protocol accepts for a window: 1 to 32767 pixels each way.
constexpr int NATIVE_MIN_WINDOW_SIZE = 1;
constexpr int NATIVE_MAX_WINDOW_SIZE = 32767;
int platformLegalWindowSize(int sizePx);

// Connects to the server named by DISPLAY and finds a visual for the format.
// Returns null (and keeps no connection) when either fails.
NativeDisplay* platformConnectGlDisplay(const NativePixelFormat& format);
// Closes a connection of platformConnectGlDisplay, and the windows it made.
void platformCloseGlDisplay(NativeDisplay* display);

// Creates the window on the visual found by platformConnectGlDisplay, at (x, y),
// with a client area of widthPx x heightPx made legal by platformLegalWindowSize,
// titled, of class "OpenGL", with the process id, with the given decorations,
// asking the window manager for the close message. Only when placed does it ask
// the window manager to keep the position; otherwise the window manager places
// the window. Not shown yet. Returns 0 when the server refuses it.
NativeWindowId platformCreateGlWindow(NativeDisplay* display, const char* title, int x, int y, int widthPx,
                                      int heightPx, uint32_t decorations, bool placed);
void platformDestroyGlWindow(NativeDisplay* display, NativeWindowId window);

// A direct GLX context on the connection's visual; null when refused.
NativeGlContext platformCreateGlContext(NativeDisplay* display);
void platformDestroyGlContext(NativeDisplay* display, NativeGlContext context);
bool platformMakeGlCurrent(NativeDisplay* display, NativeWindowId window, NativeGlContext context);

// Maps and raises the window, waits (at most about two seconds) until it is
// viewable, and gives it the input focus through the window manager and the server.
void platformShowWindow(NativeDisplay* display, NativeWindowId window);

// Reads and writes the decoration bits of the window's _MOTIF_WM_HINTS; a write
// keeps the property's other fields. A window without the property reads as
// NATIVE_DECOR_FRAMED (the window manager's default frame).
uint32_t platformReadDecorations(NativeDisplay* display, NativeWindowId window);
void platformWriteDecorations(NativeDisplay* display, NativeWindowId window, uint32_t decorations);

// Moves the window's frame to (x, y) and gives its client area widthPx x heightPx
// made legal. False when there is no such window. The size actually asked for is
// returned through the two last arguments.
bool platformMoveResizeWindow(NativeDisplay* display, NativeWindowId window, int x, int y, int widthPx, int heightPx,
                              int& legalWidthPx, int& legalHeightPx);

// The X screen's current size in pixels (it follows display-mode changes).
void platformCurrentScreenSize(NativeDisplay* display, int& widthPx, int& heightPx);

// One monitor's area of the X screen, in screen pixels.
struct NativeMonitor {
    int x, y;
    int widthPx, heightPx;
    bool primary;
};
// The monitor a full-screen window belongs on: the one marked primary, else the
// one at the screen's origin, else the first; the whole screen when the list is
// empty or holds no monitor of a usable size.
NativeMonitor platformChoosePrimaryMonitor(const NativeMonitor* monitors, int count, int screenWidthPx,
                                           int screenHeightPx);
// The primary monitor of the screen: RandR 1.5 monitors, else the primary output's
// CRTC, else the whole screen.
NativeMonitor platformPrimaryMonitor(NativeDisplay* display);

// True when a window manager runs that offers _NET_WM_STATE_FULLSCREEN.
bool platformWindowManagerHasFullScreen(NativeDisplay* display);
// Asks the window manager for its full-screen state on or off: the window's
// _NET_WM_STATE before it is mapped, a request to the window manager after.
void platformSetWindowManagerFullScreen(NativeDisplay* display, NativeWindowId window, bool on);

// Sets the screen to a size of widthPx x heightPx through XRandR, when the server
// offers that size; true without a change when the screen or its primary monitor
// has that size already; false, and nothing changed, otherwise. A temporary change
// is undone when the process exits (exit, the end of main) and when it ends by
// SIGTERM, SIGINT or SIGHUP whose action was the default one: the mode is put back,
// then the signal ends the process as it would have. A change that is not
// temporary cancels that. What cannot be undone: an end by SIGKILL or by any other
// signal, or a crash; the screen then stays in the program's mode. On a signal
// the handler only wakes a thread of this module, which puts the mode back over
// a connection of its own, opened with the change.
bool platformSetDisplayMode(NativeDisplay* display, int widthPx, int heightPx, bool temporary);
// Puts a temporary mode back now, as the process's end would; nothing without one.
void platformRestoreDisplayMode();

// From now on, X errors that only say this window is gone (BadWindow,
// BadDrawable, GLX's bad drawable or window) end nothing: another program may
// destroy it at any time, and GL calls made before the program has seen its
// NATIVE_EVENT_DESTROYED fail that way. Other errors go to the handler that was
// in force before. 0 stops the watch.
void platformWatchWindowLoss(NativeDisplay* display, NativeWindowId window);

void platformSwapBuffers(NativeDisplay* display, NativeWindowId window);

// True when the server's GLX offers GLX_MESA_copy_sub_buffer (asked once per connection).
bool platformHasCopySubBuffer(NativeDisplay* display);
// Copies a rectangle of the back buffer (x, y from the lower left corner, GL's
// window coordinates) to the front, leaving the back buffer as it was (the
// extension flushes the current context first). False, and nothing shown, without the extension.
bool platformCopySubBuffer(NativeDisplay* display, NativeWindowId window, int x, int y, int widthPx, int heightPx);
// What the window shows, read from the server: widthPx x heightPx pixels from
// its upper left corner, RGB, the bottom row first as glReadPixels gives them.
// False when the server refuses the read (a window not viewable, or too small).
bool platformReadWindowPixels(NativeDisplay* display, NativeWindowId window, int widthPx, int heightPx,
                              uint8_t* rgb);

// One event of the window, as the toolkit's message handler wants it.
enum NativeEventKind {
    NATIVE_EVENT_NONE,          // something the toolkit does not handle
    NATIVE_EVENT_SIZE,          // the client area has widthPx x heightPx (sent with every move too)
    NATIVE_EVENT_CLOSE,         // the window manager asks the window to close
    NATIVE_EVENT_MOTION,        // the pointer is at (x, y) of the client area, y downward
    NATIVE_EVENT_BUTTON_DOWN,   // button 1 left, 2 middle, 3 right, 4 and 5 the wheel
    NATIVE_EVENT_BUTTON_UP,
    NATIVE_EVENT_DESTROYED,     // the window is gone (destroyed by another program)
    NATIVE_EVENT_EXPOSE,        // the server lost the pixels of (x, y, widthPx x heightPx), y downward
};

struct NativeEvent {
    NativeEventKind kind;
    NativeWindowId window;
    int x, y;                // client coordinates of motion and buttons
    int rootX, rootY;        // screen coordinates of motion and buttons
    int widthPx, heightPx;   // size events
    int button;              // button events: the X button number
    bool shift, control;     // modifier state of motion and buttons
    bool left, middle, right;  // buttons held during motion and buttons
};

// Waits until the server has handled every request sent so far, then tells
// whether events wait on the connection (for a window that checks what it shows).
bool platformEventsPendingAfterSync(NativeDisplay* display);
// Takes the next pending event of the connection without waiting; false when none.
bool platformNextEvent(NativeDisplay* display, NativeEvent& event);
