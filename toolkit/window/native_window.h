/// @file
/// The toolkit's own OpenGL window, opened straight on the X server instead of
/// through GLUT: optional full-screen display mode, a double-buffered RGBA visual
/// with a depth buffer, a GL context, a message handler that feeds the shared mouse
/// state and the drawable size, a default 2D GL state, and later switches between
/// windowed and full-screen display with or without frame. The program drives it:
/// beginNativeWindowFrame at the start of each frame and swapNativeWindow after
/// drawing. The window keeps viewWidth, viewHeight, windowWidth and windowHeight
/// (ground/state/view_size.h) equal to its client area, so the 2D projection and
/// window-pixel text span the window's pixels without the program setting them.
/// Texts are Latin-1 bytes; a message box is the line "ERROR: <text>" on standard error.
///
/// A close (the window manager's close request, or the window destroyed by
/// another program) ends the program with status 0, after putting back a
/// display mode the window set; after setNativeWindowCloseHandled(true) it only
/// sets the flag nativeWindowCloseRequested reads. The window's one message of
/// fatalError (ground/helpers/fatal_error.h) is "GetProcessId", when
/// resizeNativeWindow (or setFullscreen through it) finds no window; after a
/// handler that returns, both return false.
#pragma once
#include <cstdint>
#include <string>

#include "ground/state/input.h"
#include "ground/state/view_size.h"  // viewWidth, viewHeight, windowWidth, windowHeight: the window keeps them
#include "platform/native_window_x11.h"

/// The program's native window: its X window, display connection, GL context and full-screen state.
struct NativeWindow {
    NativeWindowId window;    ///< the X window; 0 until created
    NativeDisplay* display;   ///< the server connection with the window's visual; null until connected
    bool fullscreen;          ///< the display is in the full-screen mode set by this toolkit
    int32_t savedWidth;       ///< client width to return to when leaving full screen; 300 at start
    int32_t savedHeight;      ///< client height to return to; 0 at start
    NativeGlContext context;  ///< the GL context, current once created
};

extern NativeWindow nativeWindow;  ///< the one native window of the program

/// Message numbers of nativeWindowProc (our own values). Parameters are packed as
/// the handler reads them: WM_SIZE lParam low word width, high word height;
/// mouse messages lParam low word x, high word y (signed, client pixels, y
/// downward); WM_MOUSEWHEEL wParam high word the signed wheel movement, 120 a
/// notch, low word the MK_ flags; button messages wParam the MK_ flags.
///@{
constexpr uint32_t WM_SIZE = 0x1001;
constexpr uint32_t WM_CLOSE = 0x1002;
constexpr uint32_t WM_MOUSEMOVE = 0x1003;
constexpr uint32_t WM_LBUTTONDOWN = 0x1004;
constexpr uint32_t WM_LBUTTONUP = 0x1005;
constexpr uint32_t WM_RBUTTONDOWN = 0x1006;
constexpr uint32_t WM_RBUTTONUP = 0x1007;
constexpr uint32_t WM_MBUTTONDOWN = 0x1008;
constexpr uint32_t WM_MBUTTONUP = 0x1009;
constexpr uint32_t WM_MOUSEWHEEL = 0x100A;
/// The window lost the pixels of a rectangle and shows them again only when the
/// program draws them: lParam packs x and y, wParam width and height (low word
/// first, client pixels, y downward). nativeWindowProc does nothing with it.
constexpr uint32_t WM_PAINT = 0x100B;
///@}

/// Flags of the keys and buttons held, in wParam of the mouse messages.
///@{
constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t MK_RBUTTON = 0x0002;
constexpr uintptr_t MK_SHIFT = 0x0004;
constexpr uintptr_t MK_CONTROL = 0x0008;
constexpr uintptr_t MK_MBUTTON = 0x0010;
///@}

constexpr int WHEEL_DELTA = 120;  ///< wheel movement of one notch

/// Packs two 16-bit words into a parameter, low word first.
intptr_t packWords(int low, int high);

/// Connects to the server and finds the visual, optionally switches the display to
/// width x height, creates and shows the window with its current GL context, and
/// sets viewWidth and viewHeight to its client size. A windowed window is placed
/// by the window manager; a full-screen one covers the screen from (0, 0), in the
/// window manager's full-screen state where it has one. The first call's
/// colourBits are kept for later calls. Also sets windowWidth and windowHeight to
/// the client size. On failure returns false, without a window, after one of the
/// lines:
///   "ERROR: Failed To Register The Window Class." while a window exists already
///     (the first one stays as it was), or when the display cannot be used, then
///     a second line "ERROR: <what is wrong>" in the words of platformCheckDisplay
///     (no DISPLAY, a display that cannot be opened, no GLX);
///   "ERROR: Window Creation Error." when the server refuses the window;
///   "ERROR: Cannot create the OpenGL context." when the GL context cannot be made
///     or made current; the window and its connection are gone again then.
bool createNativeWindow(const char* title, int width, int height, int colourBits, bool fullscreen);
/// Top-left 2D projection of the drawable, default texture and shading state, a
/// cleared buffer with the test triangle in it.
void initNativeGlState();
/// Caption and sizing frame on or off, through the window manager's hints. Off
/// asks for no decorations at all, as a window without a caption has none; on
/// brings back the caption and frame with the menu and boxes the window had.
/// Every other property is kept.
void setWindowBorder(bool on);
/// Moves the frame to (x, y) and sizes the client area; viewWidth, viewHeight,
/// windowWidth, windowHeight and the viewport follow. Ends through
/// fatalError("GetProcessId") without a window: false then after a handler that
/// returns, nothing changed. True otherwise.
bool resizeNativeWindow(int x, int y, int width, int height);
/// Full screen on: borderless at the primary monitor's corner, width x height
/// (each 0 by itself: the primary monitor's), then the display mode; once the mode
/// is in force, the window manager's full-screen state too where it has one. The
/// windowed size (and the display mode) to return to are saved only when entering
/// from a window. Off: frame back, out of the window manager's full-screen state,
/// the mode width x height (a width of 0: the mode in force when full screen was
/// entered, else the desktop size taken at start), then the saved window size at
/// (0, 0). False, after the fatal message of resizeNativeWindow and a handler
/// that returns, when there is no window; true otherwise, whether or not the
/// display mode changed (nativeWindow.fullscreen says).
bool setFullscreen(bool on, int width, int height);
/// The window's message handler; returns 0. WM_SIZE sets the four view sizes
/// and the viewport. WM_CLOSE puts back a display mode the window set and ends
/// the process with status 0, unless the program handles closes.
intptr_t nativeWindowProc(NativeWindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam);

/// With true, a close no longer ends the program: nativeWindowCloseRequested
/// turns true and the program ends in its own time (a display mode the window
/// set is put back at its exit). With false (the default) a close ends it.
void setNativeWindowCloseHandled(bool programHandles);
/// True from the first close of the window on: the window manager asked for it
/// (the window is still there), or another program destroyed the window
/// (nativeWindow.window is 0 then, the GL context is gone, and swapping and GL
/// calls draw nothing). Read it each frame, as the condition of the frame loop.
bool nativeWindowCloseRequested();

/// A program's own view of the window's messages: called with each message the
/// pump sends, before nativeWindowProc handles it (which it still does).
using NativeWindowMessageHandler = void (*)(NativeWindowId window, uint32_t message, uintptr_t wParam,
                                            intptr_t lParam);
/// Installs the program's message handler (null: none, the start value) and
/// returns the previous one.
NativeWindowMessageHandler setNativeWindowMessageHandler(NativeWindowMessageHandler handler);

/// Turns every pending event of the window into nativeWindowProc calls; returns
/// how many messages it sent. WM_SIZE goes out only when the client size differs
/// from the one the server reported last (or had at creation): a move is none.
/// The window destroyed by another program goes out as WM_CLOSE, once its GL
/// context is released and nativeWindow.window is 0. Keys go to the platform
/// keyboard, which createNativeWindow attaches to the window (the first window of
/// the program only), so updateKeyboard reads this window's keys.
int pumpNativeWindowMessages();
/// Begins a frame: starts the input and clock (initInputAndClock) on the first
/// call if the program has not, pumps the window's messages, then updates the
/// frame clock (nowMs), the keyboard (keyCounters) and the mouse (mouseState).
void beginNativeWindowFrame();
/// Shows the frame drawn in the back buffer; nothing without a window.
void swapNativeWindow();
/// True when the window can show a part of the back buffer alone
/// (presentNativeWindowRegion), through the server's GLX_MESA_copy_sub_buffer.
bool nativeWindowPresentsRegions();
/// Shows the rectangle (x, y from the lower left corner, GL's window
/// coordinates) of the back buffer, cut to the drawable (viewWidth x
/// viewHeight); the rest of the window and the back buffer stay as they were. False, and nothing shown, without a window or when the
/// server cannot: swapNativeWindow then shows the whole frame.
bool presentNativeWindowRegion(int x, int y, int width, int height);
/// Writes the frame drawn in the back buffer (call it after drawing, before
/// swapNativeWindow) to a 24-bit BMP file of the drawable's size. Leaves the GL
/// read buffer at the back buffer and the pack alignment as it was. False when
/// there is no window or the file cannot be written.
bool saveNativeWindowScreenshot(const std::string& fileName);

/// "x=10 y=20 ML=1 MR=0"
std::string describeMouseButtons(const MouseState& mouse);
/// "x(old)=10(8) y(old)=20(21)": current coordinates, the previous frame's in brackets.
std::string describeMouseMotion(const MouseState& mouse);
