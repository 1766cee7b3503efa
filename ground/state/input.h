// Keyboard and mouse state, sampled once per frame into counters: 0 up, 1 went
// down this frame, n held for n frames. A tap between two frames still reads 1
// for one frame, and so does a mouse click whose press and release both come
// between two frames.
#pragma once
#include <cstdint>

#include "ground/state/frame_clock.h"

struct MouseState {
    int32_t x;             // pointer x from the left edge, this frame
    int32_t y;             // pointer y from the bottom edge, this frame
    int32_t previousX;     // x of the previous frame; -1 until set
    int32_t previousY;     // y of the previous frame
    int32_t leftFrames;    // frames the left button has been down
    int32_t rightFrames;   // the same for the right button
    int32_t middleFrames;  // the same for the middle button
    int32_t reportedX;     // latest x from the window callbacks; -1 before any
    int32_t reportedY;     // latest y from the window callbacks, from the bottom edge
    bool leftDown;         // left button as last reported
    bool rightDown;        // right button as last reported
    bool middleDown;       // middle button as last reported
    bool leftPressed;      // the left button went down since the last updateMouse
    bool rightPressed;     // the same for the right button
    bool middlePressed;    // the same for the middle button
};

extern int32_t keyCounters[256];  // per-key frame counters, by virtual-key code
extern MouseState mouseState;     // the pointer and buttons of the game window
extern int32_t mouseWheel;        // summed wheel movement (120 a notch); the camera resets it
extern int32_t screenWidth;       // desktop size, taken before main
extern int32_t screenHeight;

// Static set-up of the clock and input: tune values, clock, keyboard, desktop, mouse.
void initInputAndClock();
// Clears the counters and takes the first snapshot.
void initKeyboard(FrameClock& clock);
// Once per frame, right after updateFrameClock.
void updateKeyboard(FrameClock& clock);
// updateKeyboard on a snapshot read before (a frame's input record).
void countKeys(FrameClock& clock, const uint8_t keyState[256]);
// Once per frame, right after updateKeyboard: folds the reported fields into
// counters. A button up now that went down since the last update reads 1 for this
// frame; the latches are then cleared.
void updateMouse(MouseState& mouse);
// Button numbers of reportMouseButton (the window library's own numbering).
constexpr int MOUSE_BUTTON_LEFT = 0;
constexpr int MOUSE_BUTTON_MIDDLE = 1;
constexpr int MOUSE_BUTTON_RIGHT = 2;
// For the window event handlers: a button goes down or up; a press is latched
// until the next updateMouse. Other button numbers change nothing.
void reportMouseButton(MouseState& mouse, int button, bool down);

// True if any key code 0 to 254 is held.
bool anyKeyHeld();
// First key code whose counter is exactly 1, or 0; skipModifiers passes over
// Shift, Control and Alt (16-18, 160-165).
int32_t firstKeyPressed(bool skipModifiers);
// Semitone number of a key on an AZERTY musical keyboard, 0 to 34, or -1.
int32_t keyToNote(int32_t code);
