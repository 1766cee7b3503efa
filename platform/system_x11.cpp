// The X11 platform: the keyboard of the game's own window read over a second Xlib
// connection, a CLOCK_MONOTONIC counter, the screen size and GLX vertical sync.
//
// Keyboard: after the window exists we select KeyPress, KeyRelease and focus
// changes on it and drain the events at each snapshot. With detectable auto-repeat
// a held key sends repeated KeyPress events only; a KeyPress of a key already down
// is not a new press. Keys are mapped from the level-0 keysym (level 1 too for
// letters and digits, so an AZERTY digit row still gives the digit codes); keypad
// keys always map to the VK_NUMPAD codes, whatever NumLock says.
#include "platform/system.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cerrno>   // Required for: errno
#include <cstring>  // Required for: memcpy(), strstr()
#include <ctime>    // Required for: clock_gettime(), nanosleep()

static Display* keyboardDisplay = nullptr;  // our own connection, opened by platformAttachWindow
static uint8_t keyboardState[256];           // bit 7 down, bit 0 toggled at each press

// Windows virtual-key codes we produce that are not plain characters.
enum : int {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
    VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
    VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91, VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3,
    VK_LMENU = 0xA4, VK_RMENU = 0xA5, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB,
    VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_8 = 0xDF, VK_OEM_102 = 0xE2
};

struct KeysymCode {
    KeySym keysym;
    int code;
};

static const KeysymCode KEYSYM_TABLE[] = {
    {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB}, {XK_Return, VK_RETURN},
    {XK_Escape, VK_ESCAPE}, {XK_space, VK_SPACE}, {XK_Pause, VK_PAUSE}, {XK_Caps_Lock, VK_CAPITAL},
    {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT}, {XK_End, VK_END}, {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT}, {XK_Up, VK_UP}, {XK_Right, VK_RIGHT}, {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT}, {XK_Delete, VK_DELETE},
    // Keypad, by its level-0 keysym with NumLock off or on.
    {XK_KP_Insert, VK_NUMPAD0}, {XK_KP_End, VK_NUMPAD0 + 1}, {XK_KP_Down, VK_NUMPAD0 + 2},
    {XK_KP_Next, VK_NUMPAD0 + 3}, {XK_KP_Left, VK_NUMPAD0 + 4}, {XK_KP_Begin, VK_NUMPAD0 + 5},
    {XK_KP_Right, VK_NUMPAD0 + 6}, {XK_KP_Home, VK_NUMPAD0 + 7}, {XK_KP_Up, VK_NUMPAD0 + 8},
    {XK_KP_Prior, VK_NUMPAD0 + 9}, {XK_KP_0, VK_NUMPAD0}, {XK_KP_1, VK_NUMPAD0 + 1},
    {XK_KP_2, VK_NUMPAD0 + 2}, {XK_KP_3, VK_NUMPAD0 + 3}, {XK_KP_4, VK_NUMPAD0 + 4},
    {XK_KP_5, VK_NUMPAD0 + 5}, {XK_KP_6, VK_NUMPAD0 + 6}, {XK_KP_7, VK_NUMPAD0 + 7},
    {XK_KP_8, VK_NUMPAD0 + 8}, {XK_KP_9, VK_NUMPAD0 + 9}, {XK_KP_Delete, VK_DECIMAL},
    {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Divide, VK_DIVIDE}, {XK_KP_Enter, VK_RETURN},
    {XK_Num_Lock, VK_NUMLOCK}, {XK_Scroll_Lock, VK_SCROLL},
    {XK_Shift_L, VK_LSHIFT}, {XK_Shift_R, VK_RSHIFT}, {XK_Control_L, VK_LCONTROL},
    {XK_Control_R, VK_RCONTROL}, {XK_Alt_L, VK_LMENU}, {XK_Alt_R, VK_RMENU},
    {XK_ISO_Level3_Shift, VK_RMENU}, {XK_Meta_L, VK_LMENU},
    // Punctuation, by the characters of the keys' US places, and the AZERTY ones.
    {XK_semicolon, VK_OEM_1}, {XK_equal, VK_OEM_PLUS}, {XK_plus, VK_OEM_PLUS}, {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS}, {XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2}, {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4}, {XK_backslash, VK_OEM_5}, {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7}, {XK_less, VK_OEM_102}, {XK_dollar, VK_OEM_1}, {XK_colon, VK_OEM_2},
    {XK_exclam, VK_OEM_8}, {XK_ugrave, VK_OEM_3}, {XK_parenright, VK_OEM_4}, {XK_asterisk, VK_OEM_5},
    {XK_dead_circumflex, VK_OEM_6}, {XK_twosuperior, VK_OEM_7}, {XK_numbersign, VK_OEM_7},
};

static int letterOrDigitCode(KeySym keysym)
{
    if (keysym >= XK_a && keysym <= XK_z) return int('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return int(keysym);
    if (keysym >= XK_0 && keysym <= XK_9) return int(keysym);
    return 0;
}

static int virtualKeyOf(KeyCode keycode)
{
    KeySym level0 = XkbKeycodeToKeysym(keyboardDisplay, keycode, 0, 0);
    KeySym level1 = XkbKeycodeToKeysym(keyboardDisplay, keycode, 0, 1);
    bool keypad = (level0 >= XK_KP_Space && level0 <= XK_KP_9);
    if (!keypad) {
        if (int code = letterOrDigitCode(level0)) return code;
        if (int code = letterOrDigitCode(level1)) return code;
    }
    if (level0 >= XK_F1 && level0 <= XK_F12) return VK_F1 + int(level0 - XK_F1);
    for (const KeysymCode& entry : KEYSYM_TABLE)
        if (entry.keysym == level0) return entry.code;
    return 0;
}

static bool isDown(int code) { return (keyboardState[code] & 0x80) != 0; }

static void setKey(int code, bool down)
{
    uint8_t& key = keyboardState[code];
    if (down && !(key & 0x80))
        key = uint8_t(0x80 | ((key & 1) ^ 1));
    else if (!down)
        key = uint8_t(key & 1);
}

// The generic Shift, Control and Alt codes follow their left and right keys.
static void updateGenericModifiers()
{
    setKey(VK_SHIFT, isDown(VK_LSHIFT) || isDown(VK_RSHIFT));
    setKey(VK_CONTROL, isDown(VK_LCONTROL) || isDown(VK_RCONTROL));
    setKey(VK_MENU, isDown(VK_LMENU) || isDown(VK_RMENU));
}

static void drainKeyboardEvents()
{
    while (XPending(keyboardDisplay) > 0) {
        XEvent event;
        XNextEvent(keyboardDisplay, &event);
        if (event.type == KeyPress || event.type == KeyRelease) {
            int code = virtualKeyOf(KeyCode(event.xkey.keycode));
            if (code) setKey(code, event.type == KeyPress);
        } else if (event.type == FocusOut) {
            for (int code = 0; code < 256; code++) setKey(code, false);
        }
    }
    updateGenericModifiers();
}

bool platformAttachWindow()
{
    if (keyboardDisplay) return true;
    GLXDrawable window = glXGetCurrentDrawable();
    if (!window) return false;
    keyboardDisplay = XOpenDisplay(nullptr);
    if (!keyboardDisplay) return false;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(keyboardDisplay, True, &supported);
    XSelectInput(keyboardDisplay, Window(window), KeyPressMask | KeyReleaseMask | FocusChangeMask);
    XFlush(keyboardDisplay);
    return true;
}

void platformReadKeyboard(uint8_t keyState[256])
{
    if (keyboardDisplay) drainKeyboardEvents();
    std::memcpy(keyState, keyboardState, 256);
}

int64_t platformCounter()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t platformCounterFrequency() { return 1000000000; }

void platformDesktopSize(int& widthPx, int& heightPx)
{
    widthPx = 0;
    heightPx = 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    widthPx = DisplayWidth(display, DefaultScreen(display));
    heightPx = DisplayHeight(display, DefaultScreen(display));
    XCloseDisplay(display);
}

static bool hasExtension(const char* extensions, const char* name)
{
    size_t length = std::strlen(name);
    for (const char* at = extensions; at && (at = std::strstr(at, name)); at += length)
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

bool platformEnableVsync()
{
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (hasExtension(extensions, "GLX_EXT_swap_control")) {
        typedef void (*SwapIntervalExt)(Display*, GLXDrawable, int);
        auto swapInterval = reinterpret_cast<SwapIntervalExt>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
        if (swapInterval) {
            swapInterval(display, drawable, 1);
            return true;
        }
    }
    if (hasExtension(extensions, "GLX_MESA_swap_control")) {
        typedef int (*SwapIntervalMesa)(unsigned);
        auto swapInterval = reinterpret_cast<SwapIntervalMesa>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
        if (swapInterval && swapInterval(1) == 0) return true;
    }
    if (hasExtension(extensions, "GLX_SGI_swap_control")) {
        typedef int (*SwapIntervalSgi)(int);
        auto swapInterval = reinterpret_cast<SwapIntervalSgi>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalSGI")));
        if (swapInterval && swapInterval(1) == 0) return true;
    }
    return false;
}

void platformSleepMs(double durationMs)
{
    if (durationMs <= 0) return;
    timespec wait;
    wait.tv_sec = time_t(durationMs / 1000);
    wait.tv_nsec = long((durationMs - double(wait.tv_sec) * 1000) * 1000000);
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}
