// X11, GLX and XRandR for the native OpenGL window. Requests that the server may
// refuse run inside an error trap (our handler, then a round trip), so a refusal
// becomes a false result instead of Xlib's default exit.
#include "platform/native_window_x11.h"

#include "platform/sleep.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>

#include <errno.h>   // Required for: errno
#include <signal.h>  // Required for: sigaction(), raise()
#include <unistd.h>  // Required for: getpid(), gethostname()

#include <atomic>
#include <cstdlib>  // Required for: atexit()
#include <string>
#include <thread>
#include <vector>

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

// --- a window that another program may destroy ---

static Window watchedWindow = 0;                 // the window whose loss is no error
static int glxErrorBase = -1;                    // GLX's first error code on the server; -1 without GLX
static XErrorHandler handlerBeforeWatch = nullptr;  // where every other error goes
static bool watchInstalled = false;

// GLX's own error codes that name a drawable or window that is gone. An error
// handler may send no request, so the base was asked for beforehand.
static bool isGlxDrawableError(int errorCode)
{
    const int glxBadDrawable = 2;       // GLXBadDrawable
    const int glxBadCurrentWindow = 5;  // GLXBadCurrentWindow
    const int glxBadWindow = 12;        // GLXBadWindow
    int code = errorCode - glxErrorBase;
    return glxErrorBase >= 0 && (code == glxBadDrawable || code == glxBadCurrentWindow || code == glxBadWindow);
}

static int ignoreWindowLoss(Display* display, XErrorEvent* error)
{
    bool lossOnly = watchedWindow != 0 && error->resourceid == watchedWindow &&
                    (error->error_code == BadWindow || error->error_code == BadDrawable ||
                     isGlxDrawableError(error->error_code));
    if (lossOnly) return 0;
    return handlerBeforeWatch ? handlerBeforeWatch(display, error) : 0;
}

void platformWatchWindowLoss(NativeDisplay* display, NativeWindowId window)
{
    watchedWindow = Window(window);
    if (!window || !display) return;
    int eventBase = 0;
    int errorBase = 0;
    if (glxErrorBase < 0 && glXQueryExtension(display, &errorBase, &eventBase)) glxErrorBase = errorBase;
    if (watchInstalled) return;
    handlerBeforeWatch = XSetErrorHandler(ignoreWindowLoss);
    watchInstalled = true;
}

// A window property of 32-bit items; empty without it.
static std::vector<long> longsProperty(Display* display, Window window, const char* name, Atom type)
{
    std::vector<long> values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, atom(display, name), 0, 4096, False, type, &actualType, &format, &count,
                           &remaining, &data) == Success &&
        data && format == 32) {
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
}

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

void platformCloseGlDisplay(NativeDisplay* display)
{
    if (!display) return;
    if (display == visualDisplay) {
        if (visualInfo) XFree(visualInfo);
        visualInfo = nullptr;
        visualDisplay = nullptr;
    }
    XCloseDisplay(display);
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

// The process id, with the machine it runs on, which gives the id its meaning.
static void setProcessId(Display* display, Window window)
{
    char host[256] = {0};
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
        XTextProperty machine;
        machine.value = reinterpret_cast<unsigned char*>(host);
        machine.encoding = XA_STRING;
        machine.format = 8;
        machine.nitems = 0;
        while (host[machine.nitems]) machine.nitems++;
        XSetWMClientMachine(display, window, &machine);
    }
    long pid = long(getpid());  // format-32 properties travel as longs on the client side
    XChangeProperty(display, window, atom(display, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
}

NativeWindowId platformCreateGlWindow(NativeDisplay* display, const char* title, int x, int y, int widthPx,
                                      int heightPx, uint32_t decorations, bool placed)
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
    attributes.event_mask =
        StructureNotifyMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | ExposureMask;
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
        sizeHints.flags = USSize | PSize | PWinGravity;
        if (placed) sizeHints.flags |= USPosition | PPosition;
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
        setProcessId(display, window);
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

void platformDestroyGlWindow(NativeDisplay* display, NativeWindowId window)
{
    if (!display || !window) return;
    beginErrorTrap(display);
    XDestroyWindow(display, window);
    endErrorTrap(display);
}

NativeGlContext platformCreateGlContext(NativeDisplay* display)
{
    if (!display || display != visualDisplay || !visualInfo) return nullptr;
    beginErrorTrap(display);
    GLXContext context = glXCreateContext(display, visualInfo, nullptr, True);
    if (!endErrorTrap(display)) return nullptr;
    return context;
}

void platformDestroyGlContext(NativeDisplay* display, NativeGlContext context)
{
    if (!display || !context) return;
    beginErrorTrap(display);
    if (glXGetCurrentContext() == context) glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    endErrorTrap(display);
}

bool platformMakeGlCurrent(NativeDisplay* display, NativeWindowId window, NativeGlContext context)
{
    if (!display) return false;
    beginErrorTrap(display);
    bool done = glXMakeCurrent(display, window, context) == True;
    return endErrorTrap(display) && done;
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
        sleepThreadMs(10);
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

// The window manager has a frame around the window with a caption (framed), or
// none or one without any border (not framed). Metacity takes the frame away and
// leaves the window on the root with stale _NET_FRAME_EXTENTS; Openbox keeps a
// frame of no size.
static bool showsFrame(Display* display, Window window, bool& framed)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == root) {
        framed = false;
        return true;
    }
    std::vector<long> extents = longsProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() != 4) return false;
    framed = extents[2] > 0;
    return true;
}

static bool windowManagerRuns(Display* display);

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
    // The window manager rebuilds the frame in its own time; a move asked before
    // it is done would place the old frame. Wait for it (at most half a second),
    // as the frame of a mapped window with a manager changes.
    XWindowAttributes state;
    if (!windowManagerRuns(display) || !XGetWindowAttributes(display, window, &state) ||
        state.map_state != IsViewable)
        return;
    bool wanted = (decorations & NATIVE_DECOR_TITLE) != 0;
    for (int waitedMs = 0; waitedMs < 500; waitedMs += 5) {
        beginErrorTrap(display);
        bool framed = !wanted;
        bool known = showsFrame(display, window, framed);
        bool gone = !endErrorTrap(display);
        if (gone || (known && framed == wanted)) break;
        sleepThreadMs(5);
    }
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

NativeMonitor platformChoosePrimaryMonitor(const NativeMonitor* monitors, int count, int screenWidthPx,
                                           int screenHeightPx)
{
    const NativeMonitor* atOrigin = nullptr;
    const NativeMonitor* first = nullptr;
    for (int i = 0; i < count; i++) {
        const NativeMonitor& monitor = monitors[i];
        if (monitor.widthPx <= 0 || monitor.heightPx <= 0) continue;
        if (monitor.primary) return monitor;
        if (!atOrigin && monitor.x == 0 && monitor.y == 0) atOrigin = &monitor;
        if (!first) first = &monitor;
    }
    if (atOrigin) return *atOrigin;
    if (first) return *first;
    return NativeMonitor{0, 0, screenWidthPx, screenHeightPx, true};
}

// RandR 1.5 monitors; empty before 1.5 or without any.
static std::vector<NativeMonitor> randrMonitors(Display* display, Window root)
{
    std::vector<NativeMonitor> monitors;
    int major = 0;
    int minor = 0;
    if (!XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 5)) return monitors;
    int count = 0;
    XRRMonitorInfo* list = XRRGetMonitors(display, root, True, &count);
    for (int i = 0; list && i < count; i++)
        monitors.push_back(NativeMonitor{list[i].x, list[i].y, list[i].width, list[i].height, list[i].primary != 0});
    if (list) XRRFreeMonitors(list);
    return monitors;
}

// The primary output's CRTC (RandR 1.3); empty without a primary output that shows.
static std::vector<NativeMonitor> primaryOutput(Display* display, Window root)
{
    std::vector<NativeMonitor> monitors;
    RROutput output = XRRGetOutputPrimary(display, root);
    XRRScreenResources* resources = output ? XRRGetScreenResourcesCurrent(display, root) : nullptr;
    if (!resources) return monitors;
    if (XRROutputInfo* outputInfo = XRRGetOutputInfo(display, resources, output)) {
        if (outputInfo->crtc) {
            if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, outputInfo->crtc)) {
                monitors.push_back(NativeMonitor{crtc->x, crtc->y, int(crtc->width), int(crtc->height), true});
                XRRFreeCrtcInfo(crtc);
            }
        }
        XRRFreeOutputInfo(outputInfo);
    }
    XRRFreeScreenResources(resources);
    return monitors;
}

NativeMonitor platformPrimaryMonitor(NativeDisplay* display)
{
    int screenWidthPx = 0;
    int screenHeightPx = 0;
    platformCurrentScreenSize(display, screenWidthPx, screenHeightPx);
    std::vector<NativeMonitor> monitors;
    int eventBase = 0;
    int errorBase = 0;
    if (display && XRRQueryExtension(display, &eventBase, &errorBase)) {
        Window root = DefaultRootWindow(display);
        beginErrorTrap(display);
        monitors = randrMonitors(display, root);
        if (monitors.empty()) monitors = primaryOutput(display, root);
        if (!endErrorTrap(display)) monitors.clear();
    }
    return platformChoosePrimaryMonitor(monitors.data(), int(monitors.size()), screenWidthPx, screenHeightPx);
}

// A running manager names a window of its own that names itself again; a stale
// id from a manager gone fails, or names nothing.
static bool windowManagerRuns(Display* display)
{
    Window root = DefaultRootWindow(display);
    beginErrorTrap(display);
    std::vector<long> check = longsProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    bool running = false;
    if (check.size() == 1) {
        std::vector<long> again = longsProperty(display, Window(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        running = again.size() == 1 && again[0] == check[0];
    }
    return endErrorTrap(display) && running;
}

bool platformWindowManagerHasFullScreen(NativeDisplay* display)
{
    if (!display) return false;
    Window root = DefaultRootWindow(display);
    bool running = windowManagerRuns(display);
    beginErrorTrap(display);
    bool offered = false;
    if (running) {
        Atom fullScreen = atom(display, "_NET_WM_STATE_FULLSCREEN");
        for (long supported : longsProperty(display, root, "_NET_SUPPORTED", XA_ATOM))
            if (Atom(supported) == fullScreen) offered = true;
    }
    return endErrorTrap(display) && running && offered;
}

void platformSetWindowManagerFullScreen(NativeDisplay* display, NativeWindowId window, bool on)
{
    if (!display || !window) return;
    Atom state = atom(display, "_NET_WM_STATE");
    Atom fullScreen = atom(display, "_NET_WM_STATE_FULLSCREEN");
    beginErrorTrap(display);
    XWindowAttributes attributes;
    bool mapped = XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
    if (!mapped) {
        // Before the first map the window states its wish itself.
        if (on)
            XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&fullScreen), 1);
        else
            XDeleteProperty(display, window, state);
    } else {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = state;
        request.xclient.format = 32;
        request.xclient.data.l[0] = on ? 1 : 0;  // add, remove
        request.xclient.data.l[1] = long(fullScreen);
        request.xclient.data.l[2] = 0;
        request.xclient.data.l[3] = 1;  // from an application
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
    }
    endErrorTrap(display);
}

// --- display modes ---

static Display* modeDisplay = nullptr;     // the connection that changed the mode
static Display* restoreDisplay = nullptr;  // a connection of its own for putting the mode back
static std::atomic<bool> restorePending{false};  // a temporary mode is in force
static int restoreWidthPx = 0;             // the size to return to at the end
static int restoreHeightPx = 0;
static bool restoreRegistered = false;
static const int RESTORING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
static int signalPipe[2] = {-1, -1};       // the handler writes the signal's number, the restorer reads it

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

// Once, by whichever end comes first: the exit, the program, or the restorer
// after a signal.
static void restoreDisplayMode()
{
    if (!restorePending.exchange(false)) return;
    Display* display = restoreDisplay ? restoreDisplay : modeDisplay;
    if (!display) return;
    int ignoredWidth = 0;
    int ignoredHeight = 0;
    setScreenSize(display, restoreWidthPx, restoreHeightPx, ignoredWidth, ignoredHeight);
}

// Only a write, which a signal handler may do; the X requests are the restorer's.
static void passSignalOn(int signalNumber)
{
    unsigned char number = static_cast<unsigned char>(signalNumber);
    ssize_t ignored = write(signalPipe[1], &number, 1);
    (void)ignored;
}

// A thread of its own, with a connection of its own, so the main thread may be
// anywhere (inside Xlib, inside the allocator) when the signal comes. The mode
// goes back, then the signal ends the process with its default action.
static void restoreAfterSignals()
{
    for (;;) {
        unsigned char number = 0;
        ssize_t got = read(signalPipe[0], &number, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1) return;
        restoreDisplayMode();
        signal(number, SIG_DFL);
        raise(number);
        // A blocked or handled-again signal: let the process end all the same.
        kill(getpid(), number);
    }
}

// Only where the program left a signal at its default action: a handler of its
// own, or an ignored signal, stays as it is.
static void restoreOnSignals()
{
    if (pipe(signalPipe) != 0) return;
    std::thread(restoreAfterSignals).detach();
    for (int signalNumber : RESTORING_SIGNALS) {
        struct sigaction current{};
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction restoring{};
        restoring.sa_handler = passSignalOn;
        sigemptyset(&restoring.sa_mask);
        restoring.sa_flags = SA_RESTART;
        sigaction(signalNumber, &restoring, nullptr);
    }
}

// A window manager places and clamps windows by the screen size it knows; a
// resize asked before it has seen a new mode is clamped to the old one. Waits (at
// most half a second) until its desktop geometry is the new size.
static void waitForWindowManagerToSee(Display* display, int widthPx, int heightPx)
{
    if (!windowManagerRuns(display)) return;
    Window root = DefaultRootWindow(display);
    for (int waitedMs = 0; waitedMs < 500; waitedMs += 5) {
        std::vector<long> geometry = longsProperty(display, root, "_NET_DESKTOP_GEOMETRY", XA_CARDINAL);
        if (geometry.size() != 2 || (geometry[0] == widthPx && geometry[1] == heightPx)) return;
        sleepThreadMs(5);
    }
}

// The screen, or its primary monitor, has the size already.
static bool hasSize(Display* display, int widthPx, int heightPx)
{
    int screenWidthPx = 0;
    int screenHeightPx = 0;
    platformCurrentScreenSize(display, screenWidthPx, screenHeightPx);
    if (screenWidthPx == widthPx && screenHeightPx == heightPx) return true;
    NativeMonitor primary = platformPrimaryMonitor(display);
    return primary.widthPx == widthPx && primary.heightPx == heightPx;
}

bool platformSetDisplayMode(NativeDisplay* display, int widthPx, int heightPx, bool temporary)
{
    if (!display) return false;
    int previousWidth = 0;
    int previousHeight = 0;
    if (hasSize(display, widthPx, heightPx)) {
        if (!temporary) restorePending = false;
        return true;
    }
    if (!setScreenSize(display, widthPx, heightPx, previousWidth, previousHeight)) return false;
    waitForWindowManagerToSee(display, widthPx, heightPx);
    if (!temporary) {
        restorePending = false;
    } else if (!restorePending) {
        restoreWidthPx = previousWidth;
        restoreHeightPx = previousHeight;
        modeDisplay = display;
        if (!restoreDisplay) restoreDisplay = XOpenDisplay(DisplayString(display));
        if (!restoreRegistered) {
            restoreRegistered = std::atexit(restoreDisplayMode) == 0;
            restoreOnSignals();
        }
        restorePending = true;
    }
    return true;
}

void platformRestoreDisplayMode() { restoreDisplayMode(); }

void platformSwapBuffers(NativeDisplay* display, NativeWindowId window)
{
    if (display && window) glXSwapBuffers(display, window);
}

// The extension's entry point, looked up once for the connection that asked last.
typedef void (*CopySubBufferFunction)(Display*, GLXDrawable, int, int, int, int);
static Display* copySubBufferDisplay = nullptr;
static CopySubBufferFunction copySubBuffer = nullptr;

static bool hasExtension(const char* list, const std::string& name)
{
    const std::string padded = std::string(" ") + (list ? list : "") + " ";
    return padded.find(" " + name + " ") != std::string::npos;
}

bool platformHasCopySubBuffer(NativeDisplay* display)
{
    if (!display) return false;
    if (display != copySubBufferDisplay) {
        copySubBufferDisplay = display;
        copySubBuffer = nullptr;
        if (hasExtension(glXQueryExtensionsString(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
            copySubBuffer = reinterpret_cast<CopySubBufferFunction>(
                glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }
    return copySubBuffer != nullptr;
}

bool platformCopySubBuffer(NativeDisplay* display, NativeWindowId window, int x, int y, int widthPx, int heightPx)
{
    if (!window || !platformHasCopySubBuffer(display)) return false;
    if (widthPx > 0 && heightPx > 0) copySubBuffer(display, window, x, y, widthPx, heightPx);
    return true;
}

bool platformReadWindowPixels(NativeDisplay* display, NativeWindowId window, int widthPx, int heightPx,
                              uint8_t* rgb)
{
    if (!display || !window || widthPx < 1 || heightPx < 1) return false;
    beginErrorTrap(display);
    XImage* image = XGetImage(display, window, 0, 0, unsigned(widthPx), unsigned(heightPx), AllPlanes, ZPixmap);
    bool done = endErrorTrap(display) && image;
    if (!done) {
        if (image) XDestroyImage(image);
        return false;
    }
    // Each channel's mask tells where its bits are; 8 bits a channel is the usual case.
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    int shifts[3], bits[3];
    for (int c = 0; c < 3; c++) {
        shifts[c] = 0;
        bits[c] = 0;
        unsigned long mask = masks[c];
        while (mask && !(mask & 1)) {
            mask >>= 1;
            shifts[c]++;
        }
        while (mask & 1) {
            mask >>= 1;
            bits[c]++;
        }
    }
    for (int row = 0; row < heightPx; row++) {
        uint8_t* out = rgb + size_t(heightPx - 1 - row) * size_t(widthPx) * 3;
        for (int column = 0; column < widthPx; column++) {
            const unsigned long pixel = XGetPixel(image, column, row);
            for (int c = 0; c < 3; c++) {
                const unsigned long value = (pixel & masks[c]) >> shifts[c];
                const unsigned long top = bits[c] > 0 ? (1ul << bits[c]) - 1 : 1;
                out[3 * column + c] = uint8_t(value * 255 / top);
            }
        }
    }
    XDestroyImage(image);
    return true;
}

static void readModifiers(unsigned state, NativeEvent& event)
{
    event.shift = (state & ShiftMask) != 0;
    event.control = (state & ControlMask) != 0;
    event.left = (state & Button1Mask) != 0;
    event.middle = (state & Button2Mask) != 0;
    event.right = (state & Button3Mask) != 0;
}

bool platformEventsPendingAfterSync(NativeDisplay* display)
{
    if (!display) return false;
    XSync(display, False);
    return XPending(display) > 0;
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
    case DestroyNotify:
        event.window = x.xdestroywindow.window;
        event.kind = NATIVE_EVENT_DESTROYED;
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
    case Expose:
        event.kind = NATIVE_EVENT_EXPOSE;
        event.x = x.xexpose.x;
        event.y = x.xexpose.y;
        event.widthPx = x.xexpose.width;
        event.heightPx = x.xexpose.height;
        break;
    default:
        break;
    }
    return true;
}
