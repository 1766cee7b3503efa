// The operating-system services the game shell needs, behind one small interface.
// Two implementations are chosen at link time: system_x11.cpp (X11, GLX and POSIX
// clocks, for the game) and system_null.cpp (scripted, no display, for the tests).
#pragma once
#include <cstdint>
#include <string>

// Keyboard snapshot: 256 bytes indexed by virtual-key code (ground/state/key_codes.h).
// Bit 7 is set while the key is down; bit 0 flips at every new press (auto-repeat
// is not a press). Before platformAttachWindow, and while the window does not have
// the keyboard (focus elsewhere, or the pointer away when the keyboard follows
// it), every key reads up.
void platformReadKeyboard(uint8_t keyState[256]);

// With byPosition, letter keys are read by their place on the keyboard, as the
// French (AZERTY) layout labels them, whatever layout is in use: the key right of
// Tab reads as A, the key right of Caps Lock as Q, the one right of the left
// Shift (or of its ISO neighbour) as W. Other keys, and every key without it,
// are read by their symbol. Call before or after platformAttachWindow.
void platformReadLettersByPosition(bool byPosition);

// With letters read by position: what the layout in use prints on the key that
// reads as the letter code (on a US layout W for KEY_Z, the key right of Tab),
// as one Latin-1 character, upper case. "" when letters are read by their
// symbols, for a code that is no letter, a key the layout gives no Latin-1
// character, or without a display.
std::string platformLetterKeyCap(int32_t code);

// True once after the keyboard's layout changed (setxkbmap, a new keyboard, a
// switch to another layout group), when what platformLetterKeyCap answers may
// have changed; read at each frame after the keyboard, whose reading takes in
// the window system's events.
bool platformTakeLayoutChange();

// Starts reading the keyboard of the window that is current for GL; call once the
// window exists. Keys already down then read up until they are released, so a
// stuck or still-held key does not act. Returns false, with one line on
// standard error, when it cannot.
bool platformAttachWindow();
// True while the attached window has the keyboard: it holds the focus, or the
// focus follows the pointer and the pointer is in it. False before
// platformAttachWindow. Asks the X server (round trips): for callers that need
// it now and then, such as the gamepads, which only a focused game reads.
bool platformWindowHasFocus();
// True once the attached window has been destroyed, by another program for instance.
bool platformWindowDestroyed();
// True once after the window system has shown the attached window anew (exposed,
// mapped, moved or resized), when its picture must be drawn again whatever the
// program's state; read at each frame after the keyboard, whose reading takes in
// the window system's events.
bool platformTakeRedrawRequest();

// Before any window: false, with a message naming the display and what is
// missing, when the display cannot be opened or offers no OpenGL (GLX). The
// connection of this check and of platformDesktopSize stays open and becomes the
// keyboard's at platformAttachWindow: on a server with no other client, closing
// it would reset the server under the window's own connection.
bool platformCheckDisplay(std::string& problem);
// Gives the window that is current for GL its class (instance and class name
// both className) and its icon, widthPx x heightPx pixels 0xAARRGGBB, top row first.
void platformSetWindowIdentity(const char* className, const uint32_t* iconArgb, int iconWidthPx, int iconHeightPx);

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
// Waits at most durationMs, as platformSleepMs, but returns true as soon as
// fresh input comes that no frame has read: a key of the attached window going
// down that was not down, a press of mouse button 1 to 3 on the window that is
// current for GL, or a watched pad's button or stick (platform/input_wait.h).
// Releases, auto-repeat, the pointer's motion, the wheel and the window
// system's notices do not end the wait: the next frame reads them at its time.
// False when the time is up; durations of 0 or less return false at once.
bool platformWaitForInputMs(double durationMs);
