// The game's gamepads as keys: what the pads hold or tapped for this frame,
// which updateKeyboard folds into the key counters, so that a key held on the
// keyboard or on a pad counts as held, and a tap on either as a tap. The game's
// gamepad input writes it; the toolkit's programs leave it all 0. Not installed.
#pragma once
#include <cstdint>

constexpr uint8_t PAD_KEY_DOWN = 0x80;    // held on a pad now
constexpr uint8_t PAD_KEY_TAPPED = 0x01;  // went down on a pad since the last frame
// By virtual-key code, written before each updateKeyboard; all 0 without pads.
extern uint8_t padKeyState[256];
