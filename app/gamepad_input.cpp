#include "app/gamepad_input.h"

#include <cstdio>  // Required for: fprintf()
#include <cstring>  // Required for: memset()
#include <string>

#include "game/player.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/pad_keys.h"
#include "ground/state/settings.h"
#include "platform/gamepads.h"
#include "platform/system.h"
#include "screens/main_menu.h"

static_assert(GAMEPAD_SLOTS == PLAYER_COUNT_MAX, "one pad a player");
static_assert(GAMEPAD_SLOTS == INPUT_PAD_SLOTS && PAD_BUTTON_COUNT == INPUT_PAD_BUTTONS,
              "the input record holds every pad and button");

// The menu's buttons a pad walks through, top to bottom.
static const int MENU_PAD_ORDER[] = {BUTTON_ONE_PLAYER, BUTTON_TWO_PLAYERS, BUTTON_THREE_PLAYERS, BUTTON_SPEED,
                                     BUTTON_QUIT};
static const int MENU_PAD_BUTTONS = int(sizeof MENU_PAD_ORDER / sizeof MENU_PAD_ORDER[0]);

// Stick directions of the previous frame, so that a push counts once in the menu.
static bool stickWasUp[GAMEPAD_SLOTS], stickWasDown[GAMEPAD_SLOTS];

void startGamepads()
{
    const std::string problem = platformOpenGamepads();
    if (!problem.empty()) std::fprintf(stderr, "Vorlak: no gamepads: %s\n", problem.c_str());
}

static void feedKey(int32_t key, bool down, bool pressed)
{
    if (down) padKeyState[key & 255] |= PAD_KEY_DOWN;
    if (pressed) padKeyState[key & 255] |= PAD_KEY_TAPPED;
}

// The record's pad as the platform's: a connected pad's buttons and stick.
static GamepadState padOfRecord(const PadInput& input)
{
    GamepadState pad{};
    pad.connected = input.connected;
    for (int b = 0; b < PAD_BUTTON_COUNT; b++) {
        pad.down[b] = (input.buttonsDown >> b & 1) != 0;
        pad.pressed[b] = (input.buttonsPressed >> b & 1) != 0;
    }
    pad.leftX = input.stickX;
    pad.leftY = input.stickY;
    return pad;
}

// One pad as its player's five keys, and Start and Back.
static void feedPlayerKeys(const GamepadState& pad, const int32_t keys[KEYS_PER_PLAYER])
{
    const bool* down = pad.down;
    const bool* pressed = pad.pressed;
    feedKey(keys[ROLE_ROTATE], down[PAD_A] || down[PAD_B], pressed[PAD_A] || pressed[PAD_B]);
    feedKey(keys[ROLE_DROP], down[PAD_UP] || down[PAD_Y], pressed[PAD_UP] || pressed[PAD_Y]);
    feedKey(keys[ROLE_LEFT], down[PAD_LEFT] || pad.leftX < -STICK_DEAD_ZONE, pressed[PAD_LEFT]);
    feedKey(keys[ROLE_RIGHT], down[PAD_RIGHT] || pad.leftX > STICK_DEAD_ZONE, pressed[PAD_RIGHT]);
    feedKey(keys[ROLE_SOFT_DROP], down[PAD_DOWN] || pad.leftY > STICK_DEAD_ZONE, pressed[PAD_DOWN]);
    feedKey(KEY_P, down[PAD_START], pressed[PAD_START]);
    if (inGame) feedKey(KEY_ESCAPE, down[PAD_BACK], pressed[PAD_BACK]);
}

// Up and down move the hover one button, from none to the first or the last,
// round at the ends; A clicks the hovered button.
static void driveMenu(const GamepadState& pad, int slot)
{
    const bool stickUp = pad.leftY < -STICK_DEAD_ZONE, stickDown = pad.leftY > STICK_DEAD_ZONE;
    const bool up = pad.pressed[PAD_UP] || (stickUp && !stickWasUp[slot]);
    const bool down = pad.pressed[PAD_DOWN] || (stickDown && !stickWasDown[slot]);
    stickWasUp[slot] = stickUp;
    stickWasDown[slot] = stickDown;
    if (up != down) {
        int at = -1;
        for (int i = 0; i < MENU_PAD_BUTTONS; i++)
            if (MENU_PAD_ORDER[i] == menuPadHover) at = i;
        if (at < 0)
            at = down ? 0 : MENU_PAD_BUTTONS - 1;
        else
            at = (at + (down ? 1 : MENU_PAD_BUTTONS - 1)) % MENU_PAD_BUTTONS;
        menuPadHover = MENU_PAD_ORDER[at];
    }
    if (pad.pressed[PAD_A] && menuPadHover != 0) menuPadClick = true;
}

void readPadInput(InputRecord& record)
{
    for (PadInput& pad : record.pads) pad = PadInput{};
    record.focused = false;
    if (!platformGamepadsOpen()) return;
    GamepadState pads[GAMEPAD_SLOTS];
    platformReadGamepads(pads);
    bool anyPad = false;
    for (int slot = 0; slot < GAMEPAD_SLOTS; slot++) {
        const GamepadState& pad = pads[slot];
        PadInput& input = record.pads[slot];
        input.connected = pad.connected;
        anyPad = anyPad || pad.connected;
        if (!pad.connected) continue;
        for (int b = 0; b < PAD_BUTTON_COUNT; b++) {
            input.buttonsDown = uint16_t(input.buttonsDown | (pad.down[b] ? 1u << b : 0u));
            input.buttonsPressed = uint16_t(input.buttonsPressed | (pad.pressed[b] ? 1u << b : 0u));
        }
        input.stickX = pad.leftX;
        input.stickY = pad.leftY;
    }
    // Asking the window system costs a round trip: only while a pad would use the answer.
    if (anyPad) record.focused = platformWindowHasFocus();
}

void updateGamepads(const InputRecord& record)
{
    std::memset(padKeyState, 0, sizeof padKeyState);
    menuPadClick = false;
    if (inGame) menuPadHover = 0;
    bool anyPad = false;
    for (const PadInput& pad : record.pads) anyPad = anyPad || pad.connected;
    // A pad drives only the game in front: nothing while another window has the keyboard.
    if (!anyPad || !record.focused) return;
    for (int slot = 0; slot < GAMEPAD_SLOTS; slot++) {
        if (!record.pads[slot].connected) continue;
        const GamepadState pad = padOfRecord(record.pads[slot]);
        feedPlayerKeys(pad, playerKeySets[slot]);
        if (!inGame) driveMenu(pad, slot);
    }
}
