// The X11 platform: the keyboard of the game's own window read over a second Xlib
// connection, a CLOCK_MONOTONIC counter, the screen size, GLX vertical sync, and
// the frame's wait, which ends on a key or button going down on either connection.
//
// Keyboard: after the window exists we select KeyPress, KeyRelease, focus
// changes, the pointer leaving and the window's destruction on it, and drain the
// events at each snapshot. Every key reads up once the window loses the keyboard,
// by a FocusOut or, when the keyboard follows the pointer, by the pointer leaving. With detectable auto-repeat
// a held key sends repeated KeyPress events only; a KeyPress of a key already down
// is not a new press. Keys are mapped from the level-0 keysym (level 1 too for
// letters and digits, so an AZERTY digit row still gives the digit codes); keypad
// keys always map to the KEY_NUMPAD codes, whatever NumLock says. Keys already
// down when the window is attached (a stuck key, a key still held from the
// command that started the game) read up until they are seen released.
#include "platform/system.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <cstdio>   // Required for: fprintf()
#include <cstdlib>  // Required for: getenv()
#include <cstring>  // Required for: memcpy(), strstr()
#include <ctime>    // Required for: clock_gettime()
#include <vector>

#include "ground/state/key_codes.h"
#include "platform/input_wait.h"
#include "platform/sleep.h"

static Display* keyboardDisplay = nullptr;  // our own connection, opened by platformAttachWindow
// The connection of the queries made before the window exists (the desktop size,
// the display check), held open until the keyboard takes it over. On a server
// with no other client, closing it would reset the server under the window
// library's connection that follows at once.
static Display* heldDisplay = nullptr;
static Window keyboardWindow = 0;           // the window whose keyboard we read
static bool keyboardWindowDestroyed = false; // its DestroyNotify has come
static uint8_t keyboardState[256];          // bit 7 down, bit 0 toggled at each press
static bool pressedSinceRead[256];          // a press came since the last platformReadKeyboard
static bool heldSinceAttach[256];           // down at platformAttachWindow and not released since: ignored
static bool redrawRequested = false;        // exposed, mapped or configured since the last take
static int xkbEventBase = -1;               // the XKB extension's event number; -1 without it
static bool layoutChanged = false;          // a new layout, keymap or group since the last take
static bool freshKeyUnread = false;         // a key went down since the last platformReadKeyboard

struct KeysymCode {
    KeySym keysym;
    int code;
};

static const KeysymCode KEYSYM_TABLE[] = {
    {XK_BackSpace, KEY_BACKSPACE}, {XK_Tab, KEY_TAB}, {XK_ISO_Left_Tab, KEY_TAB}, {XK_Return, KEY_RETURN},
    {XK_Escape, KEY_ESCAPE}, {XK_space, KEY_SPACE}, {XK_Pause, KEY_PAUSE}, {XK_Caps_Lock, KEY_CAPS_LOCK},
    {XK_Prior, KEY_PAGE_UP}, {XK_Next, KEY_PAGE_DOWN}, {XK_End, KEY_END}, {XK_Home, KEY_HOME},
    {XK_Left, KEY_LEFT}, {XK_Up, KEY_UP}, {XK_Right, KEY_RIGHT}, {XK_Down, KEY_DOWN},
    {XK_Insert, KEY_INSERT}, {XK_Delete, KEY_DELETE},
    // Keypad, by its level-0 keysym with NumLock off or on.
    {XK_KP_Insert, KEY_NUMPAD_0}, {XK_KP_End, KEY_NUMPAD_1}, {XK_KP_Down, KEY_NUMPAD_2},
    {XK_KP_Next, KEY_NUMPAD_3}, {XK_KP_Left, KEY_NUMPAD_4}, {XK_KP_Begin, KEY_NUMPAD_5},
    {XK_KP_Right, KEY_NUMPAD_6}, {XK_KP_Home, KEY_NUMPAD_7}, {XK_KP_Up, KEY_NUMPAD_8},
    {XK_KP_Prior, KEY_NUMPAD_9}, {XK_KP_0, KEY_NUMPAD_0}, {XK_KP_1, KEY_NUMPAD_1},
    {XK_KP_2, KEY_NUMPAD_2}, {XK_KP_3, KEY_NUMPAD_3}, {XK_KP_4, KEY_NUMPAD_4},
    {XK_KP_5, KEY_NUMPAD_5}, {XK_KP_6, KEY_NUMPAD_6}, {XK_KP_7, KEY_NUMPAD_7},
    {XK_KP_8, KEY_NUMPAD_8}, {XK_KP_9, KEY_NUMPAD_9}, {XK_KP_Delete, KEY_NUMPAD_DECIMAL},
    {XK_KP_Decimal, KEY_NUMPAD_DECIMAL}, {XK_KP_Multiply, KEY_NUMPAD_MULTIPLY}, {XK_KP_Add, KEY_NUMPAD_ADD},
    {XK_KP_Subtract, KEY_NUMPAD_SUBTRACT}, {XK_KP_Divide, KEY_NUMPAD_DIVIDE}, {XK_KP_Enter, KEY_RETURN},
    {XK_Num_Lock, KEY_NUM_LOCK}, {XK_Scroll_Lock, KEY_SCROLL_LOCK},
    {XK_Shift_L, KEY_LEFT_SHIFT}, {XK_Shift_R, KEY_RIGHT_SHIFT}, {XK_Control_L, KEY_LEFT_CONTROL},
    {XK_Control_R, KEY_RIGHT_CONTROL}, {XK_Alt_L, KEY_LEFT_ALT}, {XK_Alt_R, KEY_RIGHT_ALT},
    {XK_ISO_Level3_Shift, KEY_RIGHT_ALT}, {XK_Meta_L, KEY_LEFT_ALT},
    // Punctuation, by the characters of the keys' US places, and the AZERTY ones.
    {XK_semicolon, KEY_SEMICOLON}, {XK_equal, KEY_EQUALS}, {XK_plus, KEY_EQUALS}, {XK_comma, KEY_COMMA},
    {XK_minus, KEY_MINUS}, {XK_period, KEY_PERIOD}, {XK_slash, KEY_SLASH}, {XK_grave, KEY_GRAVE},
    {XK_bracketleft, KEY_LEFT_BRACKET}, {XK_backslash, KEY_BACKSLASH}, {XK_bracketright, KEY_RIGHT_BRACKET},
    {XK_apostrophe, KEY_APOSTROPHE}, {XK_less, KEY_LESS_GREATER}, {XK_dollar, KEY_SEMICOLON}, {XK_colon, KEY_SLASH},
    {XK_exclam, KEY_OEM_8}, {XK_ugrave, KEY_GRAVE}, {XK_parenright, KEY_LEFT_BRACKET}, {XK_asterisk, KEY_BACKSLASH},
    {XK_dead_circumflex, KEY_RIGHT_BRACKET}, {XK_twosuperior, KEY_APOSTROPHE}, {XK_numbersign, KEY_APOSTROPHE},
};

static int letterOrDigitCode(KeySym keysym)
{
    if (keysym >= XK_a && keysym <= XK_z) return KEY_A + int(keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z) return KEY_A + int(keysym - XK_A);
    if (keysym >= XK_0 && keysym <= XK_9) return KEY_0 + int(keysym - XK_0);
    return 0;
}

// Letters by their place: the XKB names of the three letter rows, left to right,
// and the French layout's letters there.
static bool lettersByPosition = false;
static int letterAtPosition[256];  // by keycode; 0 for a key outside the letter rows
static bool letterPositionsRead = false;

struct KeyRow {
    const char* namePrefix;  // "AD": the row right of Tab
    const char* letters;     // from position 01 on
};
static const KeyRow AZERTY_ROWS[] = {{"AD", "AZERTYUIOP"}, {"AC", "QSDFGHJKLM"}, {"AB", "WXCVBN"}};

static void readLetterPositions(Display* display)
{
    letterPositionsRead = true;
    for (int& letter : letterAtPosition) letter = 0;
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!keyboard) return;
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);  // the map asked for nothing: its range is 0
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names && keyboard->names->keys) {
        for (int code = minCode; code <= maxCode && code < 256; code++) {
            const char* name = keyboard->names->keys[code].name;  // four bytes, not terminated
            for (const KeyRow& row : AZERTY_ROWS) {
                if (name[0] != row.namePrefix[0] || name[1] != row.namePrefix[1]) continue;
                if (name[2] < '0' || name[2] > '9' || name[3] < '0' || name[3] > '9') continue;
                int position = (name[2] - '0') * 10 + (name[3] - '0');
                if (position >= 1 && position <= int(std::strlen(row.letters)))
                    letterAtPosition[code] = row.letters[position - 1];
            }
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
}

void platformReadLettersByPosition(bool byPosition)
{
    lettersByPosition = byPosition;
    letterPositionsRead = false;
}

static int virtualKeyOf(KeyCode keycode)
{
    if (lettersByPosition) {
        if (!letterPositionsRead) readLetterPositions(keyboardDisplay);
        if (int letter = letterAtPosition[keycode]) return KEY_A + (letter - 'A');
    }
    KeySym level0 = XkbKeycodeToKeysym(keyboardDisplay, keycode, 0, 0);
    KeySym level1 = XkbKeycodeToKeysym(keyboardDisplay, keycode, 0, 1);
    bool keypad = (level0 >= XK_KP_Space && level0 <= XK_KP_9);
    if (!keypad) {
        if (int code = letterOrDigitCode(level0)) return code;
        if (int code = letterOrDigitCode(level1)) return code;
    }
    if (level0 >= XK_F1 && level0 <= XK_F12) return KEY_F1 + int(level0 - XK_F1);
    for (const KeysymCode& entry : KEYSYM_TABLE)
        if (entry.keysym == level0) return entry.code;
    return 0;
}

static Display* holdDisplay();

std::string platformLetterKeyCap(int32_t code)
{
    if (!lettersByPosition || code < KEY_A || code > KEY_Z) return "";
    Display* display = holdDisplay();
    if (!display) return "";
    if (!letterPositionsRead) readLetterPositions(display);
    int keycode = 0;
    while (keycode < 256 && letterAtPosition[keycode] != 'A' + (code - KEY_A)) keycode++;
    if (keycode == 256) return "";
    // The symbol of the key's first level in the layout group in use now.
    XkbStateRec state;
    const int group = XkbGetState(display, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    const KeySym symbol = XkbKeycodeToKeysym(display, KeyCode(keycode), group, 0);
    // Latin-1 keysyms are their Latin-1 codes.
    if (symbol < 0x21 || symbol > 0xFF || (symbol >= 0x7F && symbol < 0xA1)) return "";
    unsigned char cap = static_cast<unsigned char>(symbol);
    if ((cap >= 'a' && cap <= 'z') || (cap >= 0xE0 && cap <= 0xFE && cap != 0xF7)) cap = static_cast<unsigned char>(cap - 0x20);
    return std::string(1, static_cast<char>(cap));
}

static bool isDown(int code) { return (keyboardState[code] & 0x80) != 0; }

static void setKey(int code, bool down)
{
    uint8_t& key = keyboardState[code];
    if (down && !(key & 0x80)) {
        key = uint8_t(0x80 | ((key & 1) ^ 1));
        pressedSinceRead[code] = true;
        freshKeyUnread = true;
    }
    else if (!down)
        key = uint8_t(key & 1);
}

// The generic Shift, Control and Alt codes follow their left and right keys.
static void updateGenericModifiers()
{
    setKey(KEY_SHIFT, isDown(KEY_LEFT_SHIFT) || isDown(KEY_RIGHT_SHIFT));
    setKey(KEY_CONTROL, isDown(KEY_LEFT_CONTROL) || isDown(KEY_RIGHT_CONTROL));
    setKey(KEY_ALT, isDown(KEY_LEFT_ALT) || isDown(KEY_RIGHT_ALT));
}

static void releaseEveryKey()
{
    for (int code = 0; code < 256; code++) setKey(code, false);
}

// Without a window manager the focus is usually PointerRoot: the keyboard follows
// the pointer, and a pointer that leaves the window takes the keyboard with it
// without any FocusOut. Only a window that holds the focus itself keeps it.
static bool keyboardLeftWithPointer(const XCrossingEvent& leave)
{
    if (leave.detail == NotifyInferior) return false;
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(keyboardDisplay, &focus, &revertTo);
    return focus != keyboardWindow;
}

// The keys the server has down now, by virtual-key code. With keepOnly, a key
// stays ignored only while it is still down (released while another window had
// the keyboard); otherwise every key down now is ignored until released.
static void readHeldKeys(bool keepOnly)
{
    char keys[32];
    bool down[256] = {};
    XQueryKeymap(keyboardDisplay, keys);
    for (int keycode = 8; keycode < 256; keycode++)
        if (keys[keycode / 8] & (1 << (keycode % 8)))
            if (int code = virtualKeyOf(KeyCode(keycode))) down[code] = true;
    for (int code = 0; code < 256; code++) heldSinceAttach[code] = down[code] && (heldSinceAttach[code] || !keepOnly);
}

// The last key release read: where the server has no detectable auto-repeat,
// a repeat is a release and a press of the same key at the same time.
static unsigned lastReleaseKeycode = 0;
static Time lastReleaseTime = 0;

static void drainKeyboardEvents()
{
    while (XPending(keyboardDisplay) > 0) {
        XEvent event;
        XNextEvent(keyboardDisplay, &event);
        if (event.type == KeyPress || event.type == KeyRelease) {
            int code = virtualKeyOf(KeyCode(event.xkey.keycode));
            if (code && event.type == KeyRelease) heldSinceAttach[code] = false;
            const bool repeat = event.type == KeyPress && event.xkey.keycode == lastReleaseKeycode &&
                                event.xkey.time == lastReleaseTime;
            const bool freshBefore = freshKeyUnread;
            if (code && !heldSinceAttach[code]) setKey(code, event.type == KeyPress);
            if (repeat) freshKeyUnread = freshBefore;  // the key reads as it did; no frame need come sooner
            if (event.type == KeyRelease) {
                lastReleaseKeycode = event.xkey.keycode;
                lastReleaseTime = event.xkey.time;
            }
        } else if (event.type == FocusIn) {
            readHeldKeys(true);
        } else if (event.type == FocusOut) {
            releaseEveryKey();
        } else if (event.type == LeaveNotify) {
            if (keyboardLeftWithPointer(event.xcrossing)) releaseEveryKey();
        } else if (event.type == Expose || event.type == MapNotify || event.type == ConfigureNotify) {
            redrawRequested = true;
        } else if (event.type == xkbEventBase) {
            // A new keyboard may name its keys anew: the letters' places are read again.
            const int kind = reinterpret_cast<const XkbAnyEvent&>(event).xkb_type;
            if (kind == XkbNewKeyboardNotify || kind == XkbMapNotify) letterPositionsRead = false;
            layoutChanged = true;
        } else if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            layoutChanged = true;
        } else if (event.type == DestroyNotify && event.xdestroywindow.window == keyboardWindow) {
            keyboardWindowDestroyed = true;
            releaseEveryKey();
        }
    }
    updateGenericModifiers();
}

// Once another program destroys the window, GLUT's and GL's later requests on it
// fail with BadWindow or BadDrawable. Those errors only confirm that the window is
// gone and the game is ending; every other error goes to the handler before ours.
static XErrorHandler previousErrorHandler = nullptr;

static int onXError(Display* display, XErrorEvent* error)
{
    bool windowGone = keyboardWindow != 0 && error->resourceid == keyboardWindow &&
                      (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (windowGone) {
        keyboardWindowDestroyed = true;
        return 0;
    }
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

bool platformAttachWindow()
{
    if (keyboardDisplay) return true;
    GLXDrawable window = glXGetCurrentDrawable();
    if (!window) {
        std::fprintf(stderr, "Vorlak: no window to read the keyboard of; the keyboard is off.\n");
        return false;
    }
    keyboardDisplay = heldDisplay ? heldDisplay : XOpenDisplay(nullptr);
    heldDisplay = nullptr;
    if (!keyboardDisplay) {
        std::fprintf(stderr,
                     "Vorlak: cannot open a keyboard connection to the X display \"%s\"; the keyboard is off.\n",
                     XDisplayName(nullptr));
        return false;
    }
    keyboardWindow = Window(window);
    previousErrorHandler = XSetErrorHandler(onXError);
    Bool supported = False;
    XkbSetDetectableAutoRepeat(keyboardDisplay, True, &supported);
    if (!supported)
        std::fprintf(stderr,
                     "Vorlak: the X server has no detectable auto-repeat; a held key may read as repeated presses.\n");
    // Layout changes (setxkbmap, a switch of group) for the menu's key lines.
    int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(keyboardDisplay, &opcode, &xkbEventBase, &errorBase, &major, &minor)) {
        XkbSelectEvents(keyboardDisplay, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
        XkbSelectEventDetails(keyboardDisplay, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
    } else {
        xkbEventBase = -1;
    }
    XSelectInput(keyboardDisplay, keyboardWindow,
                 KeyPressMask | KeyReleaseMask | FocusChangeMask | LeaveWindowMask | StructureNotifyMask | ExposureMask);
    readHeldKeys(false);
    XFlush(keyboardDisplay);
    return true;
}

bool platformTakeRedrawRequest()
{
    // The events were read with this frame's keyboard.
    const bool requested = redrawRequested;
    redrawRequested = false;
    return requested;
}

bool platformTakeLayoutChange()
{
    const bool changed = layoutChanged;
    layoutChanged = false;
    return changed;
}

bool platformWindowHasFocus()
{
    if (!keyboardDisplay || keyboardWindowDestroyed) return false;
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(keyboardDisplay, &focus, &revertTo);
    if (focus == keyboardWindow) return true;
    if (focus != PointerRoot) return false;
    // The keyboard follows the pointer: is the pointer inside the window?
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0, width = 0, height = 0, border = 0, depth = 0;
    if (!XQueryPointer(keyboardDisplay, keyboardWindow, &root, &child, &rootX, &rootY, &x, &y, &buttons)) return false;
    if (!XGetGeometry(keyboardDisplay, keyboardWindow, &root, &rootX, &rootY, &width, &height, &border, &depth))
        return false;
    return x >= 0 && y >= 0 && x < int(width) && y < int(height);
}

bool platformWindowDestroyed()
{
    if (!keyboardDisplay) return false;
    drainKeyboardEvents();
    return keyboardWindowDestroyed;
}

// The held connection, opened on first use; null when the display cannot be opened.
static Display* holdDisplay()
{
    if (!heldDisplay && !keyboardDisplay) heldDisplay = XOpenDisplay(nullptr);
    return keyboardDisplay ? keyboardDisplay : heldDisplay;
}

bool platformCheckDisplay(std::string& problem)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        problem = "no X display: the DISPLAY variable is not set";
        return false;
    }
    Display* display = holdDisplay();
    if (!display) {
        problem = std::string("cannot open the X display \"") + name + "\"";
        return false;
    }
    int errorBase = 0, eventBase = 0;
    bool hasGlx = glXQueryExtension(display, &errorBase, &eventBase);
    if (!hasGlx) {
        problem = std::string("the X display \"") + name + "\" has no GLX extension: OpenGL cannot draw there";
        return false;
    }
    return true;
}

void platformSetWindowIdentity(const char* className, const uint32_t* iconArgb, int iconWidthPx, int iconHeightPx)
{
    Display* display = glXGetCurrentDisplay();
    Window window = Window(glXGetCurrentDrawable());
    if (!display || !window) return;
    // Instance and class name alike: a desktop ties the window to its entry by them.
    std::vector<char> name(className, className + std::strlen(className) + 1);
    XClassHint classHint;
    classHint.res_name = name.data();
    classHint.res_class = name.data();
    XSetClassHint(display, window, &classHint);
    if (iconArgb && iconWidthPx > 0 && iconHeightPx > 0) {
        // Format-32 properties travel as longs on the client side, whatever their width.
        size_t pixelCount = size_t(iconWidthPx) * size_t(iconHeightPx);
        std::vector<long> icon;
        icon.reserve(2 + pixelCount);
        icon.push_back(iconWidthPx);
        icon.push_back(iconHeightPx);
        for (size_t i = 0; i < pixelCount; i++) icon.push_back(long(iconArgb[i]));
        Atom iconAtom = XInternAtom(display, "_NET_WM_ICON", False);
        XChangeProperty(display, window, iconAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));
    }
    XFlush(display);
}

void platformReadKeyboard(uint8_t keyState[256])
{
    if (keyboardDisplay) drainKeyboardEvents();
    freshKeyUnread = false;
    // A key pressed and released again since the last read reads as tapped (its
    // toggle differs from the last read's) however many times it went down: two
    // taps between two frames flip the toggle twice, which would read as none.
    static uint8_t lastRead[256];
    for (int code = 0; code < 256; code++) {
        if (pressedSinceRead[code] && !(keyboardState[code] & 0x80) && !(lastRead[code] & 0x80))
            keyboardState[code] = uint8_t((lastRead[code] & 1) ^ 1);
        pressedSinceRead[code] = false;
        lastRead[code] = keyboardState[code];
    }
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
    Display* display = holdDisplay();
    if (!display) return;
    // Asked of the server: a connection held since before a mode change would
    // still remember the size it had when it opened.
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth)) {
        widthPx = int(width);
        heightPx = int(height);
    }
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

void platformSleepMs(double durationMs) { sleepThreadMs(durationMs); }

// The frame's wait. Keys come on our own connection, drained as they come; the
// mouse buttons come on the window library's, whose events only its loop may
// take: they are looked at in its queue and left there, and a press is fresh
// once, however often the queue is looked at before the loop takes it.
static Time lastClickSeenTime = 0;  // the newest button press the wait has woken for
static bool clickSeen = false;      // lastClickSeenTime holds one

static bool takeFreshKeys()
{
    drainKeyboardEvents();
    return freshKeyUnread;
}

struct ClickScan {
    int inputOpcode;  // the X Input extension's major opcode, whose events GLUT may take instead
    bool found;       // a press of button 1 to 3 newer than the last one woken for
    Time newest;      // its time
};

static void noteClick(ClickScan& scan, unsigned button, Time time)
{
    // Buttons 4 and up are the wheel's notches, which the game does not act on.
    if (button < Button1 || button > Button3) return;
    if (clickSeen && long(time - lastClickSeenTime) <= 0) return;
    if (!scan.found || long(time - scan.newest) > 0) scan.newest = time;
    scan.found = true;
}

// Called by XCheckIfEvent on each queued event; answers False to take none.
// A window library that selects the X Input extension's version 2 gets its
// buttons as generic events, converted as they are queued.
static Bool findFreshClick(Display*, XEvent* event, XPointer argument)
{
    ClickScan& scan = *reinterpret_cast<ClickScan*>(argument);
    if (event->type == ButtonPress) noteClick(scan, event->xbutton.button, event->xbutton.time);
    const XGenericEventCookie& cookie = event->xcookie;
    if (event->type == GenericEvent && cookie.extension == scan.inputOpcode && cookie.evtype == XI_ButtonPress &&
        cookie.data) {
        const XIDeviceEvent& press = *static_cast<const XIDeviceEvent*>(cookie.data);
        noteClick(scan, unsigned(press.detail), press.time);
    }
    return False;
}

// The X Input extension's opcode on the window library's connection; -1 without it.
static int inputExtensionOpcode(Display* display)
{
    static Display* askedOf = nullptr;
    static int opcode = -1;
    if (askedOf != display) {
        askedOf = display;
        int event = 0, error = 0;
        if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) opcode = -1;
    }
    return opcode;
}

static Display* windowLibraryDisplay()
{
    Display* display = glXGetCurrentDisplay();
    return display != keyboardDisplay ? display : nullptr;
}

static bool takeFreshClicks()
{
    Display* display = windowLibraryDisplay();
    if (!display) return false;
    ClickScan scan = {inputExtensionOpcode(display), false, 0};
    // What arrived is read into the queue without blocking, and looked at there.
    if (XEventsQueued(display, QueuedAfterReading) == 0) return false;
    XEvent unused;
    XCheckIfEvent(display, &unused, findFreshClick, reinterpret_cast<XPointer>(&scan));
    if (!scan.found) return false;
    lastClickSeenTime = scan.newest;
    clickSeen = true;
    return true;
}

bool platformWaitForInputMs(double durationMs)
{
    InputSource sources[2];
    int count = 0;
    if (keyboardDisplay && !keyboardWindowDestroyed)
        sources[count++] = {ConnectionNumber(keyboardDisplay), takeFreshKeys};
    if (Display* display = windowLibraryDisplay()) sources[count++] = {ConnectionNumber(display), takeFreshClicks};
    return waitForFreshInput(sources, count, durationMs);
}
