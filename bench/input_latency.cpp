// Input-to-picture benchmark of the real game: drives the game's window from a
// process of its own, as a player would, and watches what the window shows.
// Keys are sent with XTest at random moments, so at random phases of the game's
// frames, and the time from each key's sending to the first change of the
// window's picture (XDamage: the swap, or the copy of the changed rectangles,
// of the frame that shows it) is measured. The key is the menu's best-scores
// key, T, which opens the tables and closes them again: nothing else changes
// the menu's picture with the pointer parked. Then the game's frame rate is
// read from its record (--record FILE, one line a frame with its clock): left
// alone, with a key held down and the server repeating it, and with the
// pointer sweeping over the window.
// Usage: input_latency WINDOW_ID RECORD_FILE [PRESSES] [SEED]
// (run through bench/run_latency_bench.sh, which starts the game).
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>

#include <algorithm>  // Required for: sort()
#include <cstdio>     // Required for: printf(), fopen()
#include <cstdlib>    // Required for: strtoul(), atoi()
#include <cstring>    // Required for: strncmp(), strstr()
#include <random>
#include <string>
#include <vector>

static Display* display = nullptr;
static Window gameWindow = 0;
static int damageEventBase = 0;

static double nowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

static void sleepMs(double durationMs)
{
    timespec wait;
    wait.tv_sec = time_t(durationMs / 1000);
    wait.tv_nsec = long((durationMs - double(wait.tv_sec) * 1000) * 1e6);
    nanosleep(&wait, nullptr);
}

// Takes every event there is; true when a change of the window's picture was among them.
static bool takeDamage()
{
    bool damaged = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == damageEventBase + XDamageNotify) damaged = true;
    }
    return damaged;
}

// Waits at most timeoutMs for the window's picture to change; the time it changed, or -1.
static double waitForDamage(double timeoutMs)
{
    const double endMs = nowMs() + timeoutMs;
    for (;;) {
        if (takeDamage()) return nowMs();
        const double leftMs = endMs - nowMs();
        if (leftMs <= 0) return -1;
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, int(leftMs) + 1);
    }
}

static void sendKey(KeySym key, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down, CurrentTime);
    XFlush(display);
}

// The pointer to (x, y) of the game's window, y from its top.
static void movePointer(int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, gameWindow, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XFlush(display);
}

static double percentile(std::vector<double> values, double share)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t at = size_t(share * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// Presses of keyOf(i), each after a random gap: the time from its sending to
// the window's first change after it; one line of figures, named.
template <typename KeyOf>
static void measurePresses(const char* name, int presses, std::mt19937& random, KeyOf keyOf)
{
    std::uniform_real_distribution<double> gapMs(120, 320);
    std::vector<double> latenciesMs;
    int missed = 0;
    for (int i = 0; i < presses; i++) {
        sleepMs(gapMs(random));
        takeDamage();
        const KeySym key = keyOf(i);
        const double sentMs = nowMs();
        sendKey(key, true);
        const double shownMs = waitForDamage(1000);
        sendKey(key, false);
        if (shownMs < 0)
            missed++;
        else
            latenciesMs.push_back(shownMs - sentMs);
        sleepMs(40);  // the picture drawn whole
        takeDamage();
    }
    std::printf("latency    %s: %d presses, %d unseen: median %.2f ms, 90th percentile %.2f ms, min %.2f, max %.2f\n",
                name, presses, missed, percentile(latenciesMs, 0.5), percentile(latenciesMs, 0.9),
                percentile(latenciesMs, 0), percentile(latenciesMs, 1));
}

// One frame of the record: its clock reading and what its line holds.
struct RecordFrame {
    double clockMs;
    std::string items;
};

static std::vector<RecordFrame> readRecord(const char* path)
{
    std::vector<RecordFrame> frames;
    std::FILE* file = std::fopen(path, "r");
    if (!file) return frames;
    char line[8192];
    while (std::fgets(line, sizeof line, file))
        if (line[0] == 'f' && line[1] == ' ') frames.push_back({std::strtod(line + 2, nullptr), line});
    std::fclose(file);
    return frames;
}

// Frames per second over the frames from..to of the record.
static double framesPerSecond(const std::vector<RecordFrame>& frames, size_t from, size_t to)
{
    if (to <= from || to >= frames.size()) return 0;
    const double spanMs = frames[to].clockMs - frames[from].clockMs;
    return spanMs > 0 ? double(to - from) * 1000.0 / spanMs : 0;
}

// True when the line holds item as a whole word ("k37=1" is not "k37=129"),
// or, with prefix, a word that starts with it.
static bool holdsItem(const std::string& line, const std::string& item, bool prefix)
{
    for (size_t at = line.find(" " + item); at != std::string::npos; at = line.find(" " + item, at + 1)) {
        const char after = line.c_str()[at + 1 + item.size()];
        if (prefix || after == ' ' || after == '\n' || after == '\0') return true;
    }
    return false;
}

// The first frame at or after from whose line holds item.
static size_t findItem(const std::vector<RecordFrame>& frames, size_t from, const std::string& item, bool prefix = false)
{
    for (size_t i = from; i < frames.size(); i++)
        if (holdsItem(frames[i].items, item, prefix)) return i;
    return frames.size();
}

int main(int argumentCount, char** arguments)
{
    if (argumentCount < 3) {
        std::fprintf(stderr, "usage: input_latency WINDOW_ID RECORD_FILE [PRESSES] [SEED]\n");
        return 2;
    }
    gameWindow = Window(std::strtoul(arguments[1], nullptr, 0));
    const char* recordPath = arguments[2];
    const int presses = argumentCount > 3 ? std::atoi(arguments[3]) : 60;
    std::mt19937 random(argumentCount > 4 ? unsigned(std::atoi(arguments[4])) : 1u);
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "input_latency: no X display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) ||
        !XDamageQueryExtension(display, &damageEventBase, &errorBase)) {
        std::fprintf(stderr, "input_latency: the X server has no XTest or no DAMAGE extension\n");
        return 1;
    }
    XDamageCreate(display, gameWindow, XDamageReportRawRectangles);
    // The X server's usual rate, 25 a second, after a short delay (250 ms). A
    // repeat every 40 ms falls at every phase of the 16.7 ms frames.
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 250, 40);
    XAutoRepeatOn(display);
    // The pointer in the window, off every button (the keyboard follows it
    // where there is no window manager), and the keyboard given to the window.
    movePointer(900, 68);
    XSetInputFocus(display, gameWindow, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    sleepMs(1500);  // start-up finished, the picture settled
    takeDamage();

    // Key to picture in the menu: T opens the best scores, T again closes them.
    const int tablePresses = presses % 2 ? presses + 1 : presses;  // the tables closed again at the end
    measurePresses("menu tables", tablePresses, random, [](int) { return XK_t; });

    // Frame rates, bracketed in the record by taps of a key that does nothing in
    // the menu (F12): left alone, a key held, the pointer sweeping.
    const double phaseMs = 3000;
    auto marker = [] {
        sendKey(XK_F12, true);
        sleepMs(30);
        sendKey(XK_F12, false);
        sleepMs(200);
    };
    sleepMs(300);
    marker();
    sleepMs(phaseMs);
    marker();
    sendKey(XK_Left, true);  // held, repeated by the server
    sleepMs(phaseMs);
    sendKey(XK_Left, false);
    sleepMs(200);
    marker();
    const double sweepStartMs = nowMs();
    for (int step = 0; nowMs() - sweepStartMs < phaseMs; step++) {
        movePointer(20 + (step * 7) % 980, 20 + (step * 3) % 720);
        sleepMs(2);
    }
    movePointer(900, 68);
    sleepMs(200);
    marker();

    // Key to picture in a game: "1 JOUEUR", then player 1's piece shifted left
    // and right in turn (Q and D), each shift redrawing its board alone. A
    // gravity step (every 600 ms) that falls between a key and its frame is
    // taken for it: a few presses in a hundred read short.
    movePointer(300, 168);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    sleepMs(60);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    movePointer(900, 68);
    sleepMs(500);
    measurePresses("game shifts", presses, random, [](int i) { return i % 2 ? XK_d : XK_q; });
    XCloseDisplay(display);
    sleepMs(300);  // the record's last lines written

    // F12 is key code 123: its taps, its press seen as 128 or 129.
    const std::vector<RecordFrame> frames = readRecord(recordPath);
    std::vector<size_t> taps;
    for (size_t at = 0; (at = std::min(findItem(frames, at, "k123=128"), findItem(frames, at, "k123=129"))) <
                        frames.size();
         at++)
        taps.push_back(at);
    if (taps.size() < 4) {
        std::fprintf(stderr, "input_latency: %zu marker taps in the record %s (4 wanted)\n", taps.size(), recordPath);
        return 1;
    }
    const size_t n = taps.size();
    const size_t heldDown = std::min(findItem(frames, taps[n - 3], "k37=128"), findItem(frames, taps[n - 3], "k37=129"));
    const size_t heldUp = std::min(findItem(frames, heldDown, "k37=0"), findItem(frames, heldDown, "k37=1"));
    // The sweep: from the first frame that saw the pointer move to the last.
    size_t sweepFirst = findItem(frames, taps[n - 2], "m", true), sweepLast = sweepFirst;
    for (size_t i = sweepFirst; i < taps[n - 1]; i++)
        if (holdsItem(frames[i].items, "m", true)) sweepLast = i;
    // Frames within a phase, a frame clear of the taps and key changes at its ends.
    std::printf("frames     left alone %.1f frames/s, a key held and repeated %.1f frames/s, "
                "the pointer sweeping %.1f frames/s\n",
                framesPerSecond(frames, taps[n - 4] + 2, taps[n - 3] - 1), framesPerSecond(frames, heldDown + 1, heldUp - 1),
                framesPerSecond(frames, sweepFirst, sweepLast));
    return 0;
}
