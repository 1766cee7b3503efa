// Controls of the null platform, which tests link in place of the X11 one: the
// keyboard is whatever the test scripts, the counter is a number the test sets.
#pragma once
#include <cstdint>

// Sets the whole snapshot the next platformReadKeyboard returns.
void nullSetKeyboard(const uint8_t keyState[256]);
// Convenience: a key goes down (flipping its toggle bit) or up.
void nullPressKey(int code);
void nullReleaseKey(int code);
// Releases every key; toggle bits stay, as on a real keyboard, so this is no tap.
void nullResetKeyboard();

// The performance counter reads nullCounterTicks; its frequency is nullCounterFrequency.
extern int64_t nullCounterTicks;
extern int64_t nullCounterFrequency;
// Advances the counter by a whole number of milliseconds at the current frequency.
void nullAdvanceMs(int64_t durationMs);

// Desktop size the null platform reports; 0 by 0 by default.
extern int nullDesktopWidthPx;
extern int nullDesktopHeightPx;
// Total of the sleeps asked for, in milliseconds; nothing really sleeps.
extern double nullSleptMs;
// Fresh input that the next platformWaitForInputMs wakes for at once, waiting
// nothing (then false); without it the wait counts its whole time in nullSleptMs.
extern bool nullFreshInput;
// What platformEnableVsync answers; false by default.
extern bool nullVsyncAvailable;
// What the next platformTakeRedrawRequest answers (then false): a scripted expose.
extern bool nullRedrawRequested;
// What platformWindowHasFocus answers; true by default.
extern bool nullWindowFocused;
// What the last platformReadLettersByPosition asked for.
extern bool nullLettersByPosition;
