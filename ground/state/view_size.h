// The window's two sizes that the shell, the screens and the toolkits read: the
// logical area the projection spans, and the drawable in pixels, which the mouse
// handlers flip y against. The GLUT window sets all four at creation; the
// toolkit's native window keeps the drawable equal to its client area, and a
// program without the game's window sets the logical area itself.
#pragma once

extern int windowWidth;   // logical width, 1024; right edge of the projection
extern int windowHeight;  // logical height, 768; top edge of the projection
extern float viewWidth;   // drawable width in pixels
extern float viewHeight;  // drawable height in pixels
