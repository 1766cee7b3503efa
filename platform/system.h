// The operating-system services the game shell needs, behind one small interface.
// Two implementations are chosen at link time: system_x11.cpp (X11, GLX and POSIX
// clocks, for the game) and system_null.cpp (scripted, no display, for the tests).
#pragma once
#include <cstdint>

// Keyboard snapshot: 256 bytes indexed by Windows virtual-key code. Bit 7 is set
// while the key is down; bit 0 flips at every new press (auto-repeat is not a press).
// Before platformAttachWindow, and while the window has no focus, every key reads up.
void platformReadKeyboard(uint8_t keyState[256]);

// Starts reading the keyboard of the window that is current for GL; call once the
// window exists. Returns false when it cannot (no display).
bool platformAttachWindow();

// Monotonic performance counter and its ticks per second.
int64_t platformCounter();
int64_t platformCounterFrequency();

// Desktop size in pixels; 0 by 0 without a display.
void platformDesktopSize(int& widthPx, int& heightPx);

// Asks the display for vertical sync on the current GL window, only where the GLX
// extension says the swap-interval call exists. Returns true when sync is on.
bool platformEnableVsync();

// Sleeps the calling thread; durations of 0 or less return at once.
void platformSleepMs(double durationMs);
