// X11, GLX and XRandR for the native OpenGL window. Requests that the server may
// refuse run inside an error trap (our handler, then a round trip), so a refusal
// becomes a false result instead of Xlib's default exit.
#include "platform/native_window_x11.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>  // Required for: atexit()
#include <string>
#include <time.h>   // Required for: nanosleep()

// The visual that the latest platformConnectGlDisplay found, for its connection.
static Display* visualDisplay = nullptr;
static XVisualInfo* visualInfo = nullptr;

// --- error trap ---

static int trappedError = 0;
static int (*previousErrorHandler)(Display*, XErrorEvent*) = nullptr;

static int recordError(Display*, XErrorEvent* error)
{
    if (!trappedError) trappedError = error->error_code;
    return 0;
}

static void beginErrorTrap(Display* display)
{
    XSync(display, False);
    trappedError = 0;
    previousErrorHandler = XSetErrorHandler(recordError);
}

// True when nothing since beginErrorTrap was refused.
static bool endErrorTrap(Display* display)
{
    XSync(display, False);
    XSetErrorHandler(previousErrorHandler);
    return trappedError == 0;
}

static Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

int platformLegalWindowSize(int sizePx)
{
    if (sizePx < NATIVE_MIN_WINDOW_SIZE) return NATIVE_MIN_WINDOW_SIZE;
    if (sizePx > NATIVE_MAX_WINDOW_SIZE) return NATIVE_MAX_WINDOW_SIZE;
    return sizePx;
}

NativeDisplay* platformConnectGlDisplay(const NativePixelFormat& format)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    int errorBase = 0;
    int eventBase = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase)) {
        XCloseDisplay(display);
        return nullptr;
    }
    // 16 bits give 5 a channel, 24 and 32 give 8: the channel sizes are minimums.
    int channelBits = format.colourBits / 3;
    if (channelBits < 1) channelBits = 1;
    if (channelBits > 8) channelBits = 8;
    int attributes[] = {GLX_RGBA,       GLX_DOUBLEBUFFER, GLX_RED_SIZE,   channelBits,      GLX_GREEN_SIZE,
                        channelBits,    GLX_BLUE_SIZE,    channelBits,    GLX_DEPTH_SIZE,   format.depthBits,
                        None};
    XVisualInfo* found = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!found) {
        XCloseDisplay(display);
        return nullptr;
    }
    if (visualInfo) XFree(visualInfo);
    visualInfo = found;
    visualDisplay = display;
    return display;
}

// The window manager's hints: the Motif record of five longs.
struct MotifHints {
    long flags;
    long functions;
    long decorations;
    long inputMode;
    long status;
};
static const long MOTIF_HINTS_DECORATIONS = 1L << 1;
static const long MOTIF_DECOR_ALL = 1L << 0;  // "every decoration but the ones listed"

// The property's fields, or all zero when the window has none; false when none.
static bool readMotifHints(Display* display, Window window, MotifHints& hints)
{
    hints = MotifHints{0, 0, 0, 0, 0};
    Atom motif = atom(display, "_MOTIF_WM_HINTS");
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, motif, 0, 5, False, AnyPropertyType, &type, &format, &count, &remaining,
                           &data) != Success)
        return false;
    bool present = data && format == 32 && count > 0;
    if (present) {
        const long* fields = reinterpret_cast<const long*>(data);
        long* out[] = {&hints.flags, &hints.functions, &hints.decorations, &hints.inputMode, &hints.status};
        for (unsigned long i = 0; i < count && i < 5; i++) *out[i] = fields[i];
    }
    if (data) XFree(data);
    return present;
}

static void writeMotifHints(Display* display, Window window, const MotifHints& hints)
{
    long fields[5] = {hints.flags, hints.functions, hints.decorations, hints.inputMode, hints.status};
    Atom motif = atom(display, "_MOTIF_WM_HINTS");
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(fields), 5);
}

// Window titles are Latin-1 bytes: WM_NAME takes them as they are, _NET_WM_NAME in UTF-8.
static std::string latin1ToUtf8(const char* text)
{
    std::string utf8;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at; at++) {
        if (*at < 0x80) {
            utf8 += char(*at);
        } else {
            utf8 += char(0xC0 | (*at >> 6));
            utf8 += char(0x80 | (*at & 0x3F));
        }
    }
    return utf8;
}

static void setTitle(Display* display, Window window, const char* title)
{
    XTextProperty name;
    name.value = reinterpret_cast<unsigned char*>(const_cast<char*>(title));
    name.encoding = XA_STRING;
    name.format = 8;
    name.nitems = 0;
    while (title[name.nitems]) name.nitems++;
    XSetWMName(display, window, &name);
    XSetWMIconName(display, window, &name);
    std::string utf8 = latin1ToUtf8(title);
    Atom utf8String = atom(display, "UTF8_STRING");
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    XChangeProperty(display, window, atom(display, "_NET_WM_NAME"), utf8String, 8, PropModeReplace, bytes,
                    int(utf8.size()));
    XChangeProperty(display, window, atom(display, "_NET_WM_ICON_NAME"), utf8String, 8, PropModeReplace, bytes,
                    int(utf8.size()));
}

NativeWindowId platformCreateGlWindow(NativeDisplay* display, const char* title, int x, int y, int widthPx,
                                      int heightPx, uint32_t decorations)
{
    if (!display || display != visualDisplay || !visualInfo) return 0;
    unsigned width = unsigned(platformLegalWindowSize(widthPx));
    unsigned height = unsigned(platformLegalWindowSize(heightPx));
    Window root = RootWindow(display, visualInfo->screen);
    beginErrorTrap(display);
    XSetWindowAttributes attributes;
    attributes.colormap = XCreateColormap(display, root, visualInfo->visual, AllocNone);
    attributes.background_pixmap = None;  // GL paints every pixel; no background flash
    attributes.border_pixel = 0;
    attributes.bit_gravity = ForgetGravity;  // a resize redraws the whole client area
    attributes.event_mask = StructureNotifyMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask;
    attributes.cursor = XCreateFontCursor(display, XC_left_ptr);
    Window window = XCreateWindow(display, root, x, y, width, height, 0, visualInfo->depth, InputOutput,
                                  visualInfo->visual,
                                  CWColormap | CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask | CWCursor,
                                  &attributes);
    if (window) {
        setTitle(display, window, title);
        static char className[] = "OpenGL";
        XClassHint classHint;
        classHint.res_name = className;
        classHint.res_class = className;
        XSetClassHint(display, window, &classHint);
        XSizeHints sizeHints;
        sizeHints.flags = USPosition | USSize | PPosition | PSize | PWinGravity;
        sizeHints.x = x;
        sizeHints.y = y;
        sizeHints.width = int(width);
        sizeHints.height = int(height);
        sizeHints.win_gravity = NorthWestGravity;
        XSetWMNormalHints(display, window, &sizeHints);
        XWMHints wmHints;
        wmHints.flags = InputHint | StateHint;
        wmHints.input = True;
        wmHints.initial_state = NormalState;
        XSetWMHints(display, window, &wmHints);
        Atom deleteWindow = atom(display, "WM_DELETE_WINDOW");
        XSetWMProtocols(display, window, &deleteWindow, 1);
        Atom normal = atom(display, "_NET_WM_WINDOW_TYPE_NORMAL");
        XChangeProperty(display, window, atom(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&normal), 1);
        MotifHints hints{MOTIF_HINTS_DECORATIONS, 0, long(decorations), 0, 0};
        writeMotifHints(display, window, hints);
    }
    if (!endErrorTrap(display) || !window) {
        if (window) {
            beginErrorTrap(display);
            XDestroyWindow(display, window);
            endErrorTrap(display);
        }
        return 0;
    }
    return window;
}

NativeGlContext platformCreateGlContext(NativeDisplay* display)
{
    if (!display || display != visualDisplay || !visualInfo) return nullptr;
    beginErrorTrap(display);
    GLXContext context = glXCreateContext(display, visualInfo, nullptr, True);
    if (!endErrorTrap(display)) return nullptr;
    return context;
}

bool platformMakeGlCurrent(NativeDisplay* display, NativeWindowId window, NativeGlContext context)
{
    if (!display) return false;
    beginErrorTrap(display);
    bool done = glXMakeCurrent(display, window, context) == True;
    return endErrorTrap(display) && done;
}

static void sleepMs(long durationMs)
{
    timespec wait{0, durationMs * 1000000L};
    nanosleep(&wait, nullptr);
}

void platformShowWindow(NativeDisplay* display, NativeWindowId window)
{
    if (!display || !window) return;
    beginErrorTrap(display);
    XMapRaised(display, window);
    XFlush(display);
    // Focus needs a viewable window; the window manager maps it in its own time.
    for (int waitedMs = 0; waitedMs < 2000; waitedMs += 10) {
        XWindowAttributes state;
        if (!XGetWindowAttributes(display, window, &state) || state.map_state == IsViewable) break;
        sleepMs(10);
    }
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = window;
    activate.xclient.message_type = atom(display, "_NET_ACTIVE_WINDOW");
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 1;  // from an application
    activate.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &activate);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    endErrorTrap(display);
}

uint32_t platformReadDecorations(NativeDisplay* display, NativeWindowId window)
{
    if (!display || !window) return NATIVE_DECOR_FRAMED;
    beginErrorTrap(display);
    MotifHints hints;
    bool present = readMotifHints(display, window, hints);
    endErrorTrap(display);
    if (!present || !(hints.flags & MOTIF_HINTS_DECORATIONS)) return NATIVE_DECOR_FRAMED;
    if (hints.decorations & MOTIF_DECOR_ALL) return NATIVE_DECOR_FRAMED & ~uint32_t(hints.decorations);
    return uint32_t(hints.decorations);
}

void platformWriteDecorations(NativeDisplay* display, NativeWindowId window, uint32_t decorations)
{
    if (!display || !window) return;
    beginErrorTrap(display);
    MotifHints hints;
    readMotifHints(display, window, hints);
    hints.flags |= MOTIF_HINTS_DECORATIONS;
    hints.decorations = long(decorations & ~uint32_t(MOTIF_DECOR_ALL));
    writeMotifHints(display, window, hints);
    endErrorTrap(display);
}

bool platformMoveResizeWindow(NativeDisplay* display, NativeWindowId window, int x, int y, int widthPx, int heightPx,
                              int& legalWidthPx, int& legalHeightPx)
{
    legalWidthPx = platformLegalWindowSize(widthPx);
    legalHeightPx = platformLegalWindowSize(heightPx);
    if (!display || !window) return false;
    beginErrorTrap(display);
    XMoveResizeWindow(display, window, x, y, unsigned(legalWidthPx), unsigned(legalHeightPx));
    return endErrorTrap(display);
}

void platformCurrentScreenSize(NativeDisplay* display, int& widthPx, int& heightPx)
{
    widthPx = 0;
    heightPx = 0;
    if (!display) return;
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth)) {
        widthPx = int(width);
        heightPx = int(height);
    }
}

// --- display modes ---

static Display* modeDisplay = nullptr;  // the connection that changed the mode
static bool restorePending = false;     // a temporary mode is in force
static int restoreWidthPx = 0;          // the size to return to at exit
static int restoreHeightPx = 0;
static bool restoreRegistered = false;

// Sets the screen size when the server lists it; stores the size before the change.
static bool setScreenSize(Display* display, int widthPx, int heightPx, int& previousWidthPx, int& previousHeightPx)
{
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return false;
    Window root = DefaultRootWindow(display);
    beginErrorTrap(display);
    XRRScreenConfiguration* config = XRRGetScreenInfo(display, root);
    bool done = false;
    if (config) {
        int count = 0;
        XRRScreenSize* sizes = XRRConfigSizes(config, &count);
        Rotation rotation = 0;
        SizeID current = XRRConfigCurrentConfiguration(config, &rotation);
        if (current < count) {
            previousWidthPx = sizes[current].width;
            previousHeightPx = sizes[current].height;
        }
        for (int i = 0; i < count && !done; i++) {
            if (sizes[i].width != widthPx || sizes[i].height != heightPx) continue;
            done = XRRSetScreenConfig(display, config, root, SizeID(i), rotation, CurrentTime) == RRSetConfigSuccess;
            break;
        }
        XRRFreeScreenConfigInfo(config);
    }
    return endErrorTrap(display) && done;
}

static void restoreDisplayMode()
{
    if (!restorePending || !modeDisplay) return;
    restorePending = false;
    int ignoredWidth = 0;
    int ignoredHeight = 0;
    setScreenSize(modeDisplay, restoreWidthPx, restoreHeightPx, ignoredWidth, ignoredHeight);
}

bool platformSetDisplayMode(NativeDisplay* display, int widthPx, int heightPx, bool temporary)
{
    if (!display) return false;
    int previousWidth = 0;
    int previousHeight = 0;
    if (!setScreenSize(display, widthPx, heightPx, previousWidth, previousHeight)) return false;
    if (!temporary) {
        restorePending = false;
    } else if (!restorePending) {
        restorePending = true;
        restoreWidthPx = previousWidth;
        restoreHeightPx = previousHeight;
        modeDisplay = display;
        if (!restoreRegistered) restoreRegistered = std::atexit(restoreDisplayMode) == 0;
    }
    return true;
}

void platformSwapBuffers(NativeDisplay* display, NativeWindowId window)
{
    if (display && window) glXSwapBuffers(display, window);
}

static void readModifiers(unsigned state, NativeEvent& event)
{
    event.shift = (state & ShiftMask) != 0;
    event.control = (state & ControlMask) != 0;
    event.left = (state & Button1Mask) != 0;
    event.middle = (state & Button2Mask) != 0;
    event.right = (state & Button3Mask) != 0;
}

bool platformNextEvent(NativeDisplay* display, NativeEvent& event)
{
    event = NativeEvent{};
    if (!display || XPending(display) <= 0) return false;
    XEvent x;
    XNextEvent(display, &x);
    event.window = x.xany.window;
    switch (x.type) {
    case ConfigureNotify:
        event.kind = NATIVE_EVENT_SIZE;
        event.window = x.xconfigure.window;
        event.widthPx = x.xconfigure.width;
        event.heightPx = x.xconfigure.height;
        break;
    case ClientMessage:
        if (x.xclient.message_type == atom(display, "WM_PROTOCOLS") && x.xclient.format == 32 &&
            Atom(x.xclient.data.l[0]) == atom(display, "WM_DELETE_WINDOW"))
            event.kind = NATIVE_EVENT_CLOSE;
        break;
    case MotionNotify:
        event.kind = NATIVE_EVENT_MOTION;
        event.x = x.xmotion.x;
        event.y = x.xmotion.y;
        event.rootX = x.xmotion.x_root;
        event.rootY = x.xmotion.y_root;
        readModifiers(x.xmotion.state, event);
        break;
    case ButtonPress:
    case ButtonRelease:
        event.kind = x.type == ButtonPress ? NATIVE_EVENT_BUTTON_DOWN : NATIVE_EVENT_BUTTON_UP;
        event.x = x.xbutton.x;
        event.y = x.xbutton.y;
        event.rootX = x.xbutton.x_root;
        event.rootY = x.xbutton.y_root;
        event.button = int(x.xbutton.button);
        readModifiers(x.xbutton.state, event);
        break;
    default:
        break;
    }
    return true;
}
