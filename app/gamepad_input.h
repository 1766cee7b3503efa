// Gamepads as the players' keys: pad n (in plug order) feeds player n's five
// keys into padKeyState, so the key counters and every rule read a pad exactly
// as the keyboard. d-pad or left stick left, right and down (soft drop), A or B
// turn, d-pad up or Y hard drop, Start as P (pause), Back as Escape in a game.
// In the menu up and down move the pad's hover over the buttons and A clicks.
// Pads count only while the game's window has the focus.
#pragma once

#include "ground/state/input_record.h"

// The left stick counts as a direction beyond this share of its travel.
constexpr float STICK_DEAD_ZONE = 0.4f;

// Opens SDL's game controllers; the game calls it once its first frame is
// shown. A failure is one line on standard error, and the game goes on without pads.
void startGamepads();
// The live pads into the frame's input record, and the window's focus while a
// pad is connected (all clear before startGamepads or without pads).
void readPadInput(InputRecord& record);
// Once per frame, before the keys are counted: padKeyState, menuPadHover and
// menuPadClick from the record's pads (all clear without pads or without the focus).
void updateGamepads(const InputRecord& record);
