// The drawable's size in pixels, which the mouse handlers flip y against. The
// GLUT window sets it at creation; the toolkit's native window keeps it equal to
// its client area.
#pragma once

extern float viewWidth;   // drawable width in pixels
extern float viewHeight;  // drawable height in pixels
