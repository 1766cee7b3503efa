// Gamepads through SDL2's game-controller API, with SDL's own mapping database
// and the SDL_GAMECONTROLLERCONFIG variable. SDL is not linked: it is opened by
// its soname when the pads are first wanted, so a program starts without it.
// Pads are numbered 0 to GAMEPAD_SLOTS - 1 in the order they are plugged in; a
// pad that goes takes its number with it, and the next pad plugged in takes the
// lowest free number. Pads beyond GAMEPAD_SLOTS are not opened.
#pragma once
#include <string>

constexpr int GAMEPAD_SLOTS = 3;

enum GamepadButton {
    PAD_A, PAD_B, PAD_X, PAD_Y, PAD_BACK, PAD_START,
    PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT,  // the d-pad
    PAD_BUTTON_COUNT
};

struct GamepadState {
    bool connected;
    bool down[PAD_BUTTON_COUNT];     // held at this read
    bool pressed[PAD_BUTTON_COUNT];  // went down since the last read, however short
    float leftX;                     // left stick, -1 (left) to 1 (right)
    float leftY;                     // left stick, -1 (up) to 1 (down)
};

// Opens SDL and its game-controller part. "" when the pads are ready; else what
// went wrong, with nothing left open.
std::string platformOpenGamepads();
// True once platformOpenGamepads succeeded.
bool platformGamepadsOpen();
// Takes in the pads plugged in or out since the last read, then each slot's state.
void platformReadGamepads(GamepadState pads[GAMEPAD_SLOTS]);
