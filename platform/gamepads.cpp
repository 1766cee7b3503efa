// SDL2's game controllers, opened at run time. Hot-plug comes as SDL's
// controller events, read at each platformReadGamepads; a button pressed and
// released between two reads is caught by its button-down event. Each pad's
// device is also watched by the frame's wait (platform/input_wait.h), where
// SDL tells its path (SDL 2.24 and later).
#include "platform/gamepads.h"

#include <SDL.h>

#include "platform/input_wait.h"
#include "platform/shared_library.h"

// Loads SDL's functions into one table, then turns its event queue into per-slot pad states.
// platformOpenGamepads must succeed first; until then a read only hands back cleared states. Each
// later read drains the queue, which fills and empties slots and latches presses, and then asks
// SDL for the current buttons and stick of each occupied slot. The slot arrays carry pads and
// latches from one read to the next, with no lock around them.
static_assert(GAMEPAD_SLOTS == WATCHED_PAD_SLOTS, "the frame's wait watches every pad");

struct GamepadLibrary {
    void* library;
    SDL_bool (*setHint)(const char* name, const char* value);
    int (*init)(Uint32 flags);
    const char* (*getError)();
    int (*pollEvent)(SDL_Event* event);
    SDL_bool (*isGameController)(int deviceIndex);
    SDL_GameController* (*open)(int deviceIndex);
    void (*close)(SDL_GameController* pad);
    Uint8 (*getButton)(SDL_GameController* pad, SDL_GameControllerButton button);
    Sint16 (*getAxis)(SDL_GameController* pad, SDL_GameControllerAxis axis);
    SDL_Joystick* (*joystickOf)(SDL_GameController* pad);
    SDL_JoystickID (*instanceOf)(SDL_Joystick* joystick);
    const char* (*pathOf)(SDL_GameController* pad);  // null before SDL 2.24
};

static GamepadLibrary sdl;
static bool gamepadsOpen = false;
// Null marks a free slot; the slot's instance and latches mean something only while its pointer is
// set.
static SDL_GameController* slotPads[GAMEPAD_SLOTS];
static SDL_JoystickID slotInstances[GAMEPAD_SLOTS];
static bool slotPressed[GAMEPAD_SLOTS][PAD_BUTTON_COUNT];

// Indexed by GamepadButton, so the order here must follow that enum.
static const SDL_GameControllerButton SDL_BUTTONS[PAD_BUTTON_COUNT] = {
    SDL_CONTROLLER_BUTTON_A,       SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,       SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

std::string platformOpenGamepads()
{
    if (gamepadsOpen) return "";
    const LibraryFunction functions[] = {
        {"SDL_SetHint", reinterpret_cast<void**>(&sdl.setHint)},
        {"SDL_Init", reinterpret_cast<void**>(&sdl.init)},
        {"SDL_GetError", reinterpret_cast<void**>(&sdl.getError)},
        {"SDL_PollEvent", reinterpret_cast<void**>(&sdl.pollEvent)},
        {"SDL_IsGameController", reinterpret_cast<void**>(&sdl.isGameController)},
        {"SDL_GameControllerOpen", reinterpret_cast<void**>(&sdl.open)},
        {"SDL_GameControllerClose", reinterpret_cast<void**>(&sdl.close)},
        {"SDL_GameControllerGetButton", reinterpret_cast<void**>(&sdl.getButton)},
        {"SDL_GameControllerGetAxis", reinterpret_cast<void**>(&sdl.getAxis)},
        {"SDL_GameControllerGetJoystick", reinterpret_cast<void**>(&sdl.joystickOf)},
        {"SDL_JoystickInstanceID", reinterpret_cast<void**>(&sdl.instanceOf)},
    };
    std::string problem =
        openSharedLibrary(SDL_SONAME, functions, int(sizeof functions / sizeof functions[0]), sdl.library);
    if (!problem.empty()) return problem;
    // Looked up apart from the list because plugIn can do without it, while a problem with the
    // list ends the opening.
    sdl.pathOf = reinterpret_cast<const char* (*)(SDL_GameController*)>(
        findLibraryFunction(sdl.library, "SDL_GameControllerPath"));
    // Ctrl-C and TERM keep ending the game as before; SDL would catch them.
    sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl.init(SDL_INIT_GAMECONTROLLER) != 0) {
        // The error text is copied into the string before the library that owns it is closed.
        problem = std::string("cannot start SDL's game controllers: ") + sdl.getError();
        closeSharedLibrary(sdl.library);
        return problem;
    }
    // Set only after init succeeds, so a failed opening can be tried again.
    gamepadsOpen = true;
    return "";
}

bool platformGamepadsOpen() { return gamepadsOpen; }

static void plugIn(int deviceIndex)
{
    if (!sdl.isGameController(deviceIndex)) return;
    for (int slot = 0; slot < GAMEPAD_SLOTS; slot++) {
        if (slotPads[slot]) continue;
        SDL_GameController* pad = sdl.open(deviceIndex);
        if (!pad) return;
        SDL_JoystickID instance = sdl.instanceOf(sdl.joystickOf(pad));
        // The instance is known only once the pad is open, and every slot is checked because the
        // pad may sit above the free one: with slot 0 empty and the pad in slot 1, a repeated
        // event would otherwise give it both.
        for (int other = 0; other < GAMEPAD_SLOTS; other++)
            if (slotPads[other] && slotInstances[other] == instance) {
                sdl.close(pad);  // already ours: SDL counts the opening, undo it
                return;
            }
        slotPads[slot] = pad;
        slotInstances[slot] = instance;
        // A press latched for the slot's previous pad and never read must not show up as the new
        // pad's.
        for (bool& pressed : slotPressed[slot]) pressed = false;
        if (sdl.pathOf) watchPadDevice(slot, sdl.pathOf(pad));
        return;
    }
}

// Gives -1 for a pad that holds no slot, such as one beyond the last; callers then ignore its
// event.
static int slotOf(SDL_JoystickID instance)
{
    for (int slot = 0; slot < GAMEPAD_SLOTS; slot++)
        if (slotPads[slot] && slotInstances[slot] == instance) return slot;
    return -1;
}

static void takeEvents()
{
    SDL_Event event;
    while (sdl.pollEvent(&event)) {
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            // For an added pad SDL puts a device index in which; for a removed one it is the
            // instance id.
            plugIn(event.cdevice.which);
        } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
            int slot = slotOf(event.cdevice.which);
            if (slot >= 0) {
                unwatchPadDevice(slot);
                sdl.close(slotPads[slot]);
                slotPads[slot] = nullptr;
            }
        } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            int slot = slotOf(event.cbutton.which);
            for (int b = 0; slot >= 0 && b < PAD_BUTTON_COUNT; b++)
                if (SDL_BUTTONS[b] == event.cbutton.button) slotPressed[slot][b] = true;
        }
    }
}

// The two halves differ by one step, so each has its own divisor: -32768 gives -1, 32767 gives 1
// and 0 stays 0.
static float stickValue(Sint16 axis) { return axis < 0 ? float(axis) / 32768.0f : float(axis) / 32767.0f; }

void platformReadGamepads(GamepadState pads[GAMEPAD_SLOTS])
{
    for (int slot = 0; slot < GAMEPAD_SLOTS; slot++) pads[slot] = GamepadState{};
    if (!gamepadsOpen) return;
    // Runs before the slots are read, since polling also updates the state that getButton and
    // getAxis return.
    takeEvents();
    for (int slot = 0; slot < GAMEPAD_SLOTS; slot++) {
        SDL_GameController* pad = slotPads[slot];
        if (!pad) continue;
        GamepadState& state = pads[slot];
        state.connected = true;
        for (int b = 0; b < PAD_BUTTON_COUNT; b++) {
            state.down[b] = sdl.getButton(pad, SDL_BUTTONS[b]) != 0;
            // A tap that ended before this read gives down false and pressed true; clearing the
            // latch reports it once.
            state.pressed[b] = slotPressed[slot][b];
            slotPressed[slot][b] = false;
        }
        state.leftX = stickValue(sdl.getAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        state.leftY = stickValue(sdl.getAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    }
}
