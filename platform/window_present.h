// Showing part of a picture: rectangles of the back buffer of the window current
// for GL copied onto the window, through GLX_MESA_copy_sub_buffer where the X
// server offers it. The rest of the window keeps what it showed.
#pragma once

// True when the current GL window's display has the extension; asked once.
bool windowCanPresentRectangles();
// Copies the rectangle (window pixels from the lower left corner) of the back
// buffer onto the window; nothing without the extension.
void presentWindowRectangle(int x, int y, int width, int height);
