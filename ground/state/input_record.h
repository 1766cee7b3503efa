// A frame's input as one record: the clock reading, the keyboard snapshot, the
// pointer and its buttons, the wheel, the pads, the focus and the window's size.
// The game's frame reads one record each frame, from the live platform or from a
// replay, and everything after it (clock, key counters, mouse state) is brought
// up to date from that record alone, so a frame's input can be kept and given again.
#pragma once
#include <cstdint>

#include "ground/state/frame_clock.h"

constexpr int INPUT_PAD_SLOTS = 3;     // pads the record holds, in plug order
constexpr int INPUT_PAD_BUTTONS = 10;  // buttons of a pad, by the platform's numbering

// Mouse buttons as bits of buttonsDown and buttonsPressed.
constexpr uint8_t INPUT_BUTTON_LEFT = 0x01;
constexpr uint8_t INPUT_BUTTON_MIDDLE = 0x02;
constexpr uint8_t INPUT_BUTTON_RIGHT = 0x04;

// Bits of a key's byte in keyState.
constexpr uint8_t INPUT_KEY_HELD = 0x80;    // the key is down at the reading
constexpr uint8_t INPUT_KEY_TOGGLE = 0x01;  // flips at every press

struct PadInput {
    bool connected;           // a pad holds this slot
    uint16_t buttonsDown;     // bit b: button b held at the reading
    uint16_t buttonsPressed;  // bit b: button b went down since the previous record, however briefly
    float stickX;             // left stick, -1 (left) to 1 (right)
    float stickY;             // left stick, -1 (up) to 1 (down)
};

struct InputRecord {
    double clockMs;            // the frame's clock reading: whole milliseconds since the clock began
    uint8_t keyState[256];     // keyboard by virtual-key code: INPUT_KEY_HELD, and INPUT_KEY_TOGGLE,
                               // which a key tapped between two records flips with the key up
    int32_t pointerX;          // pointer in the logical area, x from the left; -1 before any report
    int32_t pointerY;          // y from the bottom edge
    uint8_t buttonsDown;       // INPUT_BUTTON_* held at the reading
    uint8_t buttonsPressed;    // INPUT_BUTTON_* that went down since the previous record (clicks)
    int32_t wheel;             // wheel movement since the previous record, 120 a notch
    PadInput pads[INPUT_PAD_SLOTS];
    bool focused;              // the window has the keyboard (asked only while a pad is connected)
    int32_t windowWidthPx;     // the window's size in pixels (play does not depend on it: the
    int32_t windowHeightPx;    // pointer is already in the logical area)
};

// The record before any input: clock 0, every key and button up, no pointer
// reported, no pad, no focus, no size.
void clearInputRecord(InputRecord& record);

// The live platform's part: the clock reading (frameClock), the keyboard
// snapshot (platformReadKeyboard), and the pointer and buttons the window's
// handlers reported into mouseState since the previous record. Pads, focus,
// wheel and size are the window's and the pads' to fill.
void readLiveInput(InputRecord& record);

// Brings the frame's state up to date from the record alone: the frame clock
// and nowMs, the key counters (padKeyState, set from the record's pads before,
// counts too), mouseState and mouseWheel.
void applyInputRecord(const InputRecord& record);
