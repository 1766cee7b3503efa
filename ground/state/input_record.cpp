// The frame's input record: filled from the live platform, applied to the clock,
// the key counters and the mouse state.
#include "ground/state/input_record.h"

#include <cstring>  // Required for: memset()

#include "ground/state/input.h"
#include "platform/system.h"

void clearInputRecord(InputRecord& record)
{
    // The fill comes first: 0 is a real pointer position, so -1 then replaces it.
    std::memset(&record, 0, sizeof record);
    record.pointerX = -1;
    record.pointerY = -1;
}

void readLiveInput(InputRecord& record)
{
    // applyInputRecord later advances the clock from this stored reading. Fields not assigned
    // here, such as wheel and pads, keep what the caller left in them.
    record.clockMs = readClockMs(frameClock);
    platformReadKeyboard(record.keyState);
    record.pointerX = mouseState.reportedX;
    record.pointerY = mouseState.reportedY;
    // Left and right held together give 0x01 | 0x04 = 0x05.
    record.buttonsDown = uint8_t((mouseState.leftDown ? INPUT_BUTTON_LEFT : 0) |
                                 (mouseState.middleDown ? INPUT_BUTTON_MIDDLE : 0) |
                                 (mouseState.rightDown ? INPUT_BUTTON_RIGHT : 0));
    record.buttonsPressed = uint8_t((mouseState.leftPressed ? INPUT_BUTTON_LEFT : 0) |
                                    (mouseState.middlePressed ? INPUT_BUTTON_MIDDLE : 0) |
                                    (mouseState.rightPressed ? INPUT_BUTTON_RIGHT : 0));
}

void applyInputRecord(const InputRecord& record)
{
    advanceFrameClock(frameClock, record.clockMs);
    // Follows the clock's advance, since countKeys is handed frameClock and would otherwise get it
    // as the previous frame left it.
    countKeys(frameClock, record.keyState);
    mouseState.reportedX = record.pointerX;
    mouseState.reportedY = record.pointerY;
    // Flags are overwritten, so a replayed record replaces what the handlers reported.
    mouseState.leftDown = (record.buttonsDown & INPUT_BUTTON_LEFT) != 0;
    mouseState.middleDown = (record.buttonsDown & INPUT_BUTTON_MIDDLE) != 0;
    mouseState.rightDown = (record.buttonsDown & INPUT_BUTTON_RIGHT) != 0;
    mouseState.leftPressed = (record.buttonsPressed & INPUT_BUTTON_LEFT) != 0;
    mouseState.middlePressed = (record.buttonsPressed & INPUT_BUTTON_MIDDLE) != 0;
    mouseState.rightPressed = (record.buttonsPressed & INPUT_BUTTON_RIGHT) != 0;
    updateMouse(mouseState);
    // Added, not assigned: two records of 120 raise mouseWheel by 240.
    mouseWheel += record.wheel;
}
