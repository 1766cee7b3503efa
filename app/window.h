// The game's one GLUT window, its fixed GL state and the mouse and reshape
// callbacks. Callbacks only store values; the frame folds them into counters.
#pragma once

#include "ground/state/view_size.h"  // windowWidth, windowHeight, viewWidth, viewHeight

// The program's name as the window library shows it in its messages, and the
// window's class (instance and class), which the desktop entry names too.
constexpr char PROGRAM_NAME[] = "vorlak";

extern int windowPixelWidth;   // the window's real size, updated by every reshape
extern int windowPixelHeight;

// Opens the window, registers the callbacks and sets the fixed GL state.
void openWindow(int width, int height, const char* title);
// Mouse callbacks: positions are scaled from the window's real size to the
// logical area and measured from the bottom edge.
void onMouseButton(int button, int state, int x, int y);
void onMouseMove(int x, int y);
// Viewport on the whole window; the projection always spans the logical area.
void onReshape(int width, int height);
// Hands control to GLUT's main loop; never returns.
[[noreturn]] void runMainLoop();
