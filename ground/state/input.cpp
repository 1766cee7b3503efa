// Keyboard and mouse counters. The keyboard snapshot comes from the platform;
// the mouse fields are written by the window callbacks between frames.
#include "ground/state/input.h"

#include <cstdlib>  // Required for: abs()
#include <cstring>  // Required for: memcpy()

#include "ground/state/key_codes.h"
#include "ground/state/pad_keys.h"
#include "platform/system.h"

int32_t keyCounters[256];
uint8_t padKeyState[256];
MouseState mouseState;
int32_t mouseWheel = 0;
int32_t screenWidth = 0;
int32_t screenHeight = 0;

// A musical keyboard on the two lower rows (naturals, and sharps on the row
// above) and on the two upper rows of an AZERTY layout; the index is the semitone.
static const int32_t NOTE_KEYS_LOW[20] = {
    KEY_SHIFT, KEY_LESS_GREATER, KEY_Q, KEY_W, KEY_S, KEY_X, KEY_C, KEY_F, KEY_V, KEY_G,
    KEY_B, KEY_H, KEY_N, KEY_COMMA, KEY_K, KEY_PERIOD, KEY_L, KEY_SLASH, KEY_OEM_8, KEY_GRAVE};
static const int32_t NOTE_KEYS_HIGH[22] = {
    KEY_A, KEY_2, KEY_Z, KEY_3, KEY_E, KEY_R, KEY_5, KEY_T, KEY_6, KEY_Y, KEY_7,
    KEY_U, KEY_I, KEY_9, KEY_O, KEY_0, KEY_P, KEY_RIGHT_BRACKET, KEY_EQUALS, KEY_SEMICOLON, KEY_BACKSPACE, KEY_RETURN};
static const int NOTE_HIGH_FIRST = 13;

void initInputAndClock()
{
    frameClock.tuneA = 1.0f;
    frameClock.tuneB = 1.0f;
    initFrameClock(frameClock);
    initKeyboard(frameClock);
    platformDesktopSize(screenWidth, screenHeight);
    mouseState.reportedX = -1;
    mouseState.previousX = -1;
    mouseState.middleDown = false;
    mouseState.rightDown = false;
    mouseState.leftDown = false;
    mouseState.middlePressed = false;
    mouseState.rightPressed = false;
    mouseState.leftPressed = false;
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
    for (int k = 0; k < 256; k++) clock.previousKeyState[k] = clock.keyState[k];
}

void updateKeyboard(FrameClock& clock)
{
    uint8_t snapshot[256];
    platformReadKeyboard(snapshot);
    countKeys(clock, snapshot);
}

void countKeys(FrameClock& clock, const uint8_t keyState[256])
{
    std::memcpy(clock.keyState, keyState, 256);
    for (int k = 0; k < 256; k++) {
        if ((clock.keyState[k] & 0x80) || (padKeyState[k] & PAD_KEY_DOWN)) {
            keyCounters[k]++;
            clock.keyCountersCopy[k]++;
        } else {
            // A key up at both snapshots whose toggle bit flipped was tapped between them.
            int previous = int(int8_t(clock.previousKeyState[k]));
            int toggle = clock.keyState[k] & 1;
            int tapped = std::abs(previous - toggle) == 1 || (padKeyState[k] & PAD_KEY_TAPPED) ? 1 : 0;
            keyCounters[k] = tapped;
            clock.keyCountersCopy[k] = tapped;
        }
        clock.previousKeyState[k] = clock.keyState[k];
    }
    if (keyCounters[KEY_PAGE_UP] > 0) clock.tuneA += 0.005f;
    if (keyCounters[KEY_PAGE_DOWN] > 0) clock.tuneA -= 0.005f;
    if (keyCounters[KEY_HOME] > 0) clock.tuneB += 0.005f;
    if (keyCounters[KEY_END] > 0) clock.tuneB -= 0.005f;
}

// A button down now counts on; one that went down and up again since the last
// frame (a quick click) reads 1 for this frame, as a tapped key does.
static int32_t buttonFrames(int32_t frames, bool down, bool pressedSinceLastFrame)
{
    if (down) return frames + 1;
    return pressedSinceLastFrame ? 1 : 0;
}

void updateMouse(MouseState& mouse)
{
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
    mouse.leftFrames = buttonFrames(mouse.leftFrames, mouse.leftDown, mouse.leftPressed);
    mouse.rightFrames = buttonFrames(mouse.rightFrames, mouse.rightDown, mouse.rightPressed);
    mouse.middleFrames = buttonFrames(mouse.middleFrames, mouse.middleDown, mouse.middlePressed);
    mouse.leftPressed = false;
    mouse.rightPressed = false;
    mouse.middlePressed = false;
}

void reportMouseButton(MouseState& mouse, int button, bool down)
{
    switch (button) {
    case MOUSE_BUTTON_LEFT:
        mouse.leftDown = down;
        mouse.leftPressed = mouse.leftPressed || down;
        break;
    case MOUSE_BUTTON_MIDDLE:
        mouse.middleDown = down;
        mouse.middlePressed = mouse.middlePressed || down;
        break;
    case MOUSE_BUTTON_RIGHT:
        mouse.rightDown = down;
        mouse.rightPressed = mouse.rightPressed || down;
        break;
    }
}

bool anyKeyHeld()
{
    for (int k = 0; k < 255; k++)
        if (keyCounters[k] > 0) return true;
    return false;
}

int32_t firstKeyPressed(bool skipModifiers)
{
    for (int k = 0; k < 256; k++) {
        bool modifier = (k >= KEY_SHIFT && k <= KEY_ALT) || (k >= KEY_LEFT_SHIFT && k <= KEY_RIGHT_ALT);
        if (skipModifiers && modifier) continue;
        if (keyCounters[k] == 1) return k;
    }
    return 0;
}

int32_t keyToNote(int32_t code)
{
    int32_t key = code & 0xFFFF;
    for (int i = 0; i < 20; i++)
        if (NOTE_KEYS_LOW[i] == key) return i;
    for (int i = 0; i < 22; i++)
        if (NOTE_KEYS_HIGH[i] == key) return i + NOTE_HIGH_FIRST;
    return -1;
}
