// Keyboard and mouse counters. The keyboard snapshot comes from the platform;
// the mouse fields are written by the window callbacks between frames.
#include "app/state/input.h"

#include <cstdlib>  // Required for: abs()

#include "platform/system.h"

// Updates in a row each key has been down, by key code; 0 when up, 1 for a tap between updates.
int32_t keyCounters[256];
MouseState mouseState;
int32_t mouseWheel = 0;
int32_t screenWidth = 0;
int32_t screenHeight = 0;

static const int32_t NOTE_KEYS_LOW[20] = {0x10, 0xE2, 0x51, 0x57, 0x53, 0x58, 0x43, 0x46, 0x56, 0x47,
                                          0x42, 0x48, 0x4E, 0xBC, 0x4B, 0xBE, 0x4C, 0xBF, 0xDF, 0xC0};
static const int32_t NOTE_KEYS_HIGH[22] = {0x41, 0x32, 0x5A, 0x33, 0x45, 0x52, 0x35, 0x54, 0x36, 0x59, 0x37,
                                           0x55, 0x49, 0x39, 0x4F, 0x30, 0x50, 0xDD, 0xBB, 0xBA, 0x08, 0x0D};
// The low table runs to note 19, so notes 13 to 19 have two keys each: 0xBC and 0x41 both give 13.
static const int NOTE_HIGH_FIRST = 13;

void initInputAndClock()
{
    frameClock.tuneA = 1.0f;
    frameClock.tuneB = 1.0f;
    initFrameClock(frameClock);
    initKeyboard(frameClock);
    platformDesktopSize(screenWidth, screenHeight);
    // The -1 marks make updateMouse below take the present position as both reported and previous,
    // so the first frame shows no movement.
    mouseState.reportedX = -1;
    mouseState.previousX = -1;
    mouseState.middleDown = false;
    mouseState.rightDown = false;
    mouseState.leftDown = false;
    mouseWheel = 0;
    updateMouse(mouseState);
}

void initKeyboard(FrameClock& clock)
{
    for (int k = 0; k < 256; k++) {
        keyCounters[k] = 0;
        clock.keyCountersCopy[k] = 0;
    }
    platformReadKeyboard(clock.keyState);
    // Without this copy, a toggle already on at start would look like a tap in the first update.
    for (int k = 0; k < 256; k++) clock.previousKeyState[k] = clock.keyState[k];
}

void updateKeyboard(FrameClock& clock)
{
    platformReadKeyboard(clock.keyState);
    for (int k = 0; k < 256; k++) {
        if (clock.keyState[k] & 0x80) {
            keyCounters[k]++;
            clock.keyCountersCopy[k]++;
        } else {
            // A key up at both snapshots whose toggle bit flipped was tapped between them.
            int previous = int(int8_t(clock.previousKeyState[k]));
            int toggle = clock.keyState[k] & 1;
            // A key that was down reads as -128 or -127, at least 127 away from either toggle
            // value, so its release gives 0.
            int tapped = std::abs(previous - toggle) == 1 ? 1 : 0;
            keyCounters[k] = tapped;
            clock.keyCountersCopy[k] = tapped;
        }
        clock.previousKeyState[k] = clock.keyState[k];
    }
    if (keyCounters[33] > 0) clock.tuneA += 0.005f;
    if (keyCounters[34] > 0) clock.tuneA -= 0.005f;
    if (keyCounters[36] > 0) clock.tuneB += 0.005f;
    if (keyCounters[35] > 0) clock.tuneB -= 0.005f;
}

void updateMouse(MouseState& mouse)
{
    // The old position is saved before the reported one replaces it: at x 100 with 130 reported,
    // previousX becomes 100 and x 130.
    if (mouse.previousX != -1) {
        mouse.previousX = mouse.x;
        mouse.previousY = mouse.y;
    }
    if (mouse.reportedX == -1) {
        mouse.reportedX = mouse.x;
        mouse.reportedY = mouse.y;
    }
    mouse.x = mouse.reportedX;
    mouse.y = mouse.reportedY;
    if (mouse.previousX == -1) {
        mouse.previousX = mouse.x;
        mouse.previousY = mouse.y;
    }
    mouse.leftFrames = mouse.leftDown ? mouse.leftFrames + 1 : 0;
    mouse.rightFrames = mouse.rightDown ? mouse.rightFrames + 1 : 0;
    mouse.middleFrames = mouse.middleDown ? mouse.middleFrames + 1 : 0;
}

bool anyKeyHeld()
{
    for (int k = 0; k < 255; k++)
        if (keyCounters[k] > 0) return true;
    return false;
}

// Holding a key reports it once, since its counter passes 1 in a single update. The lowest code
// wins; 0 means none.
int32_t firstKeyPressed(bool skipModifiers)
{
    for (int k = 0; k < 256; k++) {
        if (skipModifiers && ((k >= 16 && k <= 18) || (k >= 160 && k <= 165))) continue;
        if (keyCounters[k] == 1) return k;
    }
    return 0;
}

// Gives a note from 0 to 34, or -1 for a key in neither table; bits above the low 16 are ignored.
int32_t keyToNote(int32_t code)
{
    int32_t key = code & 0xFFFF;
    for (int i = 0; i < 20; i++)
        if (NOTE_KEYS_LOW[i] == key) return i;
    for (int i = 0; i < 22; i++)
        if (NOTE_KEYS_HIGH[i] == key) return i + NOTE_HIGH_FIRST;
    return -1;
}
