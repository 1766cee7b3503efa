// Null platform: no display, no clock of its own. Tests drive both by hand.
#include "platform/system.h"
#include "platform/system_null.h"

#include <cstring>

// Static storage starts zeroed, so every key is up with its toggle bit clear until a test scripts
// otherwise.
static uint8_t nullKeyState[256];
int64_t nullCounterTicks = 0;
// A tick is one microsecond by default, so nullAdvanceMs(5) adds 5000 ticks.
int64_t nullCounterFrequency = 1000000;
int nullDesktopWidthPx = 0;
int nullDesktopHeightPx = 0;
double nullSleptMs = 0;
bool nullVsyncAvailable = false;
bool nullWindowFocused = true;
bool nullLettersByPosition = false;

void nullSetKeyboard(const uint8_t keyState[256]) { std::memcpy(nullKeyState, keyState, 256); }

void nullPressKey(int code)
{
    uint8_t& k = nullKeyState[code & 255];
    // Pressing a key already down changes nothing, as with auto-repeat. From 0x00 a press gives
    // 0x81, the release 0x01 and the next press 0x80.
    if (!(k & 0x80)) k = uint8_t(0x80 | ((k & 1) ^ 1));
}

void nullReleaseKey(int code)
{
    uint8_t& k = nullKeyState[code & 255];
    k = uint8_t(k & 1);
}

void nullResetKeyboard()
{
    for (uint8_t& key : nullKeyState) key = uint8_t(key & 1);
}

// At the default frequency 1500 ms adds 1000000 + 500000 ticks. The division truncates at each
// call: at a frequency of 60, single-millisecond steps add nothing.
void nullAdvanceMs(int64_t durationMs)
{
    // Seconds and the rest apart, so long runs at a nanosecond frequency do not overflow.
    nullCounterTicks += durationMs / 1000 * nullCounterFrequency + durationMs % 1000 * nullCounterFrequency / 1000;
}

// A plain copy that changes no state: two full taps between reads flip the toggle back and read as
// none.
void platformReadKeyboard(uint8_t keyState[256]) { std::memcpy(keyState, nullKeyState, 256); }
bool platformAttachWindow() { return false; }
bool platformWindowDestroyed() { return false; }

bool nullRedrawRequested = false;

bool platformTakeRedrawRequest()
{
    const bool requested = nullRedrawRequested;
    nullRedrawRequested = false;
    return requested;
}
bool platformWindowHasFocus() { return nullWindowFocused; }
void platformReadLettersByPosition(bool byPosition) { nullLettersByPosition = byPosition; }
std::string platformLetterKeyCap(int32_t) { return ""; }
bool platformTakeLayoutChange() { return false; }
// Tests that open a GLUT window bring their own Xvfb; the check leaves that to GLUT.
bool platformCheckDisplay(std::string&) { return true; }
void platformSetWindowIdentity(const char*, const uint32_t*, int, int) {}
int64_t platformCounter() { return nullCounterTicks; }
int64_t platformCounterFrequency() { return nullCounterFrequency; }

void platformDesktopSize(int& widthPx, int& heightPx)
{
    widthPx = nullDesktopWidthPx;
    heightPx = nullDesktopHeightPx;
}

bool platformEnableVsync() { return nullVsyncAvailable; }
void platformSleepMs(double durationMs)
{
    // Only the total grows; nullCounterTicks stays put, so a test that needs time to pass also
    // calls nullAdvanceMs.
    if (durationMs > 0) nullSleptMs += durationMs;
}

bool nullFreshInput = false;

bool platformWaitForInputMs(double durationMs)
{
    // Tested before nullFreshInput, so a zero or negative wait leaves the scripted input pending
    // for the next positive one. The negated form also turns NaN away.
    if (!(durationMs > 0)) return false;
    if (nullFreshInput) {
        nullFreshInput = false;
        return true;
    }
    nullSleptMs += durationMs;
    return false;
}
