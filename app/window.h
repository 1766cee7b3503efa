// The game's one GLUT window, its fixed GL state and the mouse and reshape
// callbacks. Callbacks only store values; the frame folds them into counters.
#pragma once

#include "ground/state/input_record.h"
#include "ground/state/view_size.h"  // windowWidth, windowHeight, viewWidth, viewHeight

// The program's name as the window library shows it in its messages, and the
// window's class (instance and class), which the desktop entry names too.
constexpr char PROGRAM_NAME[] = "vorlak";

extern int windowPixelWidth;   // the window's real size, updated by every reshape
extern int windowPixelHeight;

// Full screen (F11, --fullscreen): the logical 4:3 picture drawn as large as it
// fits, centred between black bars, with the pointer mapped through the same
// box. A window of any other size shows the picture stretched to the whole window.
extern bool fullScreenOn;
// The box the picture fills, in window pixels (x from the left, y from the
// bottom, as glViewport takes it); the whole window unless in full screen.
extern int pictureBoxX, pictureBoxY, pictureBoxWidth, pictureBoxHeight;
// Into full screen, or back to the window's size from before; without a window
// (a replay played with no window) only fullScreenOn changes.
void switchFullScreen();
// The largest box of the logical area's shape inside a window, centred.
void fitPictureBox(int windowWidthPx, int windowHeightPx, int& x, int& y, int& width, int& height);

// Opens the window, registers the callbacks and sets the fixed GL state.
void openWindow(int width, int height, const char* title);
// Mouse callbacks: positions are scaled from the window's real size to the
// logical area and measured from the bottom edge.
void onMouseButton(int button, int state, int x, int y);
void onMouseMove(int x, int y);
// Viewport on the whole window (on the picture box in full screen); the
// projection always spans the logical area.
void onReshape(int width, int height);
// The window's part of the frame's input record: the wheel turned since the
// previous record (GLUT reports it as buttons 3 and 4) and the window's size.
void readWindowInput(InputRecord& record);
// Hands control to GLUT's main loop; never returns.
[[noreturn]] void runMainLoop();
