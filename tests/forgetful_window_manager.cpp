// A window manager for the tests that forgets sizes: it maps windows where they
// ask, grants their configure requests, and takes them into and out of the
// full-screen state (_NET_WM_STATE_FULLSCREEN), covering the screen on the way
// in but leaving the size as it is on the way out. A program that wants its old
// size back must ask for it. Run by tests/with_window_manager.sh --wm PATH.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

// Claims the root window for substructure redirection, announces full-screen support through
// properties on the root and on a small check window, then answers events in a loop that has no
// exit. The claim must be settled before any property is written, so that a manager already
// running is left alone. Two error handlers serve in turn: one records a refused claim, the other
// lets requests on vanished windows fail without ending the program.
static int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // windows come and go

static bool anotherManager = false;
static int noteAnotherManager(Display*, XErrorEvent*)
{
    anotherManager = true;
    return 0;
}

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "forgetful_window_manager: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSetErrorHandler(noteAnotherManager);
    // The server lets one client at a time select SubstructureRedirectMask on a window. Once it is
    // granted, map and configure requests for the root's children arrive here as events instead of
    // being carried out.
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    // The selection is merely queued until now. XSync waits for the server's answer, so a refusal
    // has reached noteAnotherManager before the flag is read.
    XSync(display, False);
    if (anotherManager) {
        std::fprintf(stderr, "forgetful_window_manager: another window manager runs\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Atom supportedAtom = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom checkAtom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8Atom = XInternAtom(display, "UTF8_STRING", False);
    const Atom stateAtom = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreenAtom = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // This window is never mapped. The root and the window itself both name it in the check
    // property, by which a client can tell a live manager from a property left behind.
    const Window checkWindow = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
    XChangeProperty(display, root, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&checkWindow), 1);
    XChangeProperty(display, checkWindow, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&checkWindow), 1);
    XChangeProperty(display, checkWindow, nameAtom, utf8Atom, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("forgetful"), 9);
    const Atom supported[] = {stateAtom, fullScreenAtom};
    XChangeProperty(display, root, supportedAtom, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 2);
    XFlush(display);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapRequest) {
            XMapWindow(display, event.xmaprequest.window);
        } else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            XWindowChanges changes{};
            changes.x = request.x;
            changes.y = request.y;
            changes.width = request.width;
            changes.height = request.height;
            changes.border_width = request.border_width;
            changes.sibling = request.above;
            changes.stack_mode = request.detail;
            // The mask passes on which fields were asked for: a request for width and height alone
            // leaves x and y of the window as they are, whatever changes holds.
            XConfigureWindow(display, request.window, unsigned(request.value_mask), &changes);
        } else if (event.type == ClientMessage && event.xclient.message_type == stateAtom) {
            const XClientMessageEvent& message = event.xclient;
            // One message can change two states, so either slot may carry the full-screen atom.
            if (Atom(message.data.l[1]) != fullScreenAtom && Atom(message.data.l[2]) != fullScreenAtom) continue;
            // 0 remove, 1 add, 2 toggle.
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* value = nullptr;
            XGetWindowProperty(display, message.window, stateAtom, 0, 1, False, XA_ATOM, &type, &format, &count,
                               &after, &value);
            // The count is tested first, so value is read only when an atom came back; a window
            // without the property counts as not full.
            const bool isFull = count == 1 && reinterpret_cast<Atom*>(value)[0] == fullScreenAtom;
            if (value) XFree(value);
            // A toggle (2) on a full window gives false and takes the removing branch, as does 0.
            const bool on = message.data.l[0] == 1 || (message.data.l[0] == 2 && !isFull);
            if (on) {
                XChangeProperty(display, message.window, stateAtom, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&fullScreenAtom), 1);
                XMoveResizeWindow(display, message.window, 0, 0, unsigned(screenWidth), unsigned(screenHeight));
            } else {
                XDeleteProperty(display, message.window, stateAtom);
            }
        }
        XFlush(display);
    }
}
