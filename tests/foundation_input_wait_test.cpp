// The frame's wait for fresh input. On pipes: a source's fresh input ends the
// wait, other input is read and does not; a pad device's presses and pushes end
// it, its releases, auto-repeat and small moves do not. Against a real X
// server (run under Xvfb) with our own GLUT window, driven with XTest from a
// second connection: a key going down and a mouse press end the wait, and the
// frame that follows reads them; a held key's auto-repeat, releases, the
// pointer's motion and the wheel end no wait, however long they go on.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/input_wait.h"
#include "platform/system.h"

namespace {

// Letters' virtual-key codes are their capitals (ground/state/key_codes.h, whose
// names <linux/input.h> takes).
const int CODE_D = 'D', CODE_G = 'G';

// --- on pipes ---

int sourceFd = -1;
int freshReads = 0;  // takeFresh calls that found bytes
bool readyBeforeWait = false;

// Reads every byte there is: 'P' is a press, anything else is not.
bool takePipeFresh()
{
    if (readyBeforeWait) {
        readyBeforeWait = false;
        return true;
    }
    char bytes[64];
    bool fresh = false;
    ssize_t got;
    while ((got = read(sourceFd, bytes, sizeof bytes)) > 0) {
        freshReads++;
        for (ssize_t i = 0; i < got; i++) fresh = fresh || bytes[i] == 'P';
    }
    return fresh;
}

struct Pipe {
    int fds[2];
    Pipe()
    {
        EXPECT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    }
    ~Pipe()
    {
        if (fds[0] >= 0) close(fds[0]);
        close(fds[1]);
    }
};

TEST(InputWait, FreshInputOnASourceEndsTheWaitAndOtherInputDoesNot)
{
    struct Case {
        const char* written;   // bytes on the descriptor before the wait
        bool alreadyRead;      // the source's reader holds fresh input read earlier
        bool woken;
    } cases[] = {
        {"P", false, true}, {"mmm", false, false}, {"", false, false}, {"mPm", false, true}, {"", true, true},
    };
    for (const Case& c : cases) {
        Pipe source;
        sourceFd = source.fds[0];
        freshReads = 0;
        readyBeforeWait = c.alreadyRead;
        ASSERT_EQ(write(source.fds[1], c.written, std::strlen(c.written)), ssize_t(std::strlen(c.written)));
        const InputSource sources[] = {{sourceFd, takePipeFresh}};
        EXPECT_EQ(waitForFreshInput(sources, 1, 150), c.woken) << '"' << c.written << '"';
        // Input that did not wake was still read off the descriptor.
        if (*c.written && !c.alreadyRead) {
            EXPECT_GE(freshReads, 1) << '"' << c.written << '"';
        }
        EXPECT_FALSE(waitForFreshInput(sources, 1, 0)) << "a wait of nothing is over at once";
    }
}

TEST(InputWait, InputThatComesDuringTheWaitEndsIt)
{
    Pipe source;
    sourceFd = source.fds[0];
    readyBeforeWait = false;
    std::thread writer([&source] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(write(source.fds[1], "mmP", 3), 3);
    });
    const InputSource sources[] = {{sourceFd, takePipeFresh}};
    EXPECT_TRUE(waitForFreshInput(sources, 1, 5000));
    writer.join();
}

input_event padEvent(uint16_t type, uint16_t code, int32_t value)
{
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    return event;
}

// A pad's events, one step at a time, each ending the wait or not. The stick
// spans 0 to 255 with a flat band of 15 around 127.5: a push is beyond
// 127.5 + 15 + 0.4 x 112.5 = 187.5 (or below 67.5).
TEST(InputWait, APadDeviceEndsTheWaitOnPressesAndPushesOnly)
{
    struct Step {
        const char* what;
        input_event event;
        bool woken;
    } steps[] = {
        {"button A down", padEvent(EV_KEY, BTN_SOUTH, 1), true},
        {"button A held, repeated", padEvent(EV_KEY, BTN_SOUTH, 2), false},
        {"button A up", padEvent(EV_KEY, BTN_SOUTH, 0), false},
        {"stick a little right", padEvent(EV_ABS, ABS_X, 180), false},
        {"stick pushed right", padEvent(EV_ABS, ABS_X, 200), true},
        {"stick further right", padEvent(EV_ABS, ABS_X, 255), false},
        {"stick back a little", padEvent(EV_ABS, ABS_X, 190), false},
        {"stick centred", padEvent(EV_ABS, ABS_X, 128), false},
        {"stick pushed left", padEvent(EV_ABS, ABS_X, 20), true},
        {"stick pushed up", padEvent(EV_ABS, ABS_Y, 0), true},
        {"hat left", padEvent(EV_ABS, ABS_HAT0X, -1), true},
        {"hat centred", padEvent(EV_ABS, ABS_HAT0X, 0), false},
        {"right stick pushed", padEvent(EV_ABS, ABS_RX, 255), false},
        {"a sync report", padEvent(EV_SYN, SYN_REPORT, 0), false},
    };
    Pipe device;
    const PadAxisRange ranges[WATCHED_PAD_AXES] = {{0, 255, 15}, {0, 255, 15}, {-1, 1, 0}, {-1, 1, 0}};
    watchPadDescriptor(1, device.fds[0], ranges);
    device.fds[0] = -1;  // the watch closes it
    for (const Step& step : steps) {
        ASSERT_EQ(write(device.fds[1], &step.event, sizeof step.event), ssize_t(sizeof step.event));
        EXPECT_EQ(waitForFreshInput(nullptr, 0, 100), step.woken) << step.what;
    }
    const input_event press = padEvent(EV_KEY, BTN_SOUTH, 1);
    ASSERT_EQ(write(device.fds[1], &press, sizeof press), ssize_t(sizeof press));
    unwatchPadDevice(1);
    EXPECT_FALSE(waitForFreshInput(nullptr, 0, 50)) << "a pad let go ends no wait";
}

TEST(InputWait, OnlyEvdevDevicesAreWatched)
{
    EXPECT_FALSE(watchPadDevice(0, "/dev/hidraw0")) << "a raw HID device streams reports";
    EXPECT_FALSE(watchPadDevice(0, nullptr));
    EXPECT_FALSE(watchPadDevice(0, "/dev/input/event-none"));
}

// --- against the X server ---

Display* driver = nullptr;  // the test's own connection: XTest's keys and pointer
Window gameWindow = 0;
int clicksSeen = 0;     // presses of buttons 1 to 3 that GLUT's loop gave the window
int motionsSeen = 0;    // pointer moves that GLUT's loop gave the window

void pump()
{
    for (int i = 0; i < 3; i++) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void sendKey(KeySym key, bool down)
{
    XTestFakeKeyEvent(driver, XKeysymToKeycode(driver, key), down, CurrentTime);
    XFlush(driver);
}

void sendButton(unsigned button, bool down)
{
    XTestFakeButtonEvent(driver, button, down, CurrentTime);
    XFlush(driver);
}

void movePointerInWindow(int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(driver, gameWindow, DefaultRootWindow(driver), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(driver, DefaultScreen(driver), rootX, rootY, CurrentTime);
    XFlush(driver);
}

bool keyDown(int code)
{
    uint8_t state[256];
    platformReadKeyboard(state);
    return (state[code] & 0x80) != 0;
}

// Frames of a frame's time each, waiting for input, as the game's frames do
// with nothing to draw; the wakes among them.
int wakesOver(int frames)
{
    int wakes = 0;
    for (int i = 0; i < frames; i++) {
        if (platformWaitForInputMs(1000.0 / 60.0)) wakes++;
        uint8_t state[256];
        platformReadKeyboard(state);  // the frame's reading
        glutMainLoopEvent();          // and the window's events, as GLUT's loop takes them
    }
    return wakes;
}

struct FrameWait : ::testing::Test {
    static void SetUpTestSuite()
    {
        static char name[] = "input-wait-test";
        static char* arguments[] = {name, nullptr};
        int count = 1;
        glutInit(&count, arguments);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
        glutInitWindowSize(320, 240);
        glutCreateWindow("input wait test");
        glutDisplayFunc([] { glutSwapBuffers(); });
        glutMouseFunc([](int button, int state, int, int) {
            if (state == GLUT_DOWN && button <= GLUT_RIGHT_BUTTON) clicksSeen++;
        });
        glutPassiveMotionFunc([](int, int) { motionsSeen++; });
        glutMotionFunc([](int, int) { motionsSeen++; });
        pump();
        gameWindow = Window(glXGetCurrentDrawable());
        ASSERT_TRUE(platformAttachWindow());
        driver = XOpenDisplay(nullptr);
        ASSERT_NE(driver, nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(driver, &event, &error, &major, &minor));
        // A quick auto-repeat, so that a short hold repeats many times.
        XkbSetAutoRepeatRate(driver, XkbUseCoreKbd, 100, 20);
        XAutoRepeatOn(driver);
        XSync(driver, False);
    }
    void SetUp() override
    {
        movePointerInWindow(160, 120);
        XSetInputFocus(driver, gameWindow, RevertToPointerRoot, CurrentTime);
        XSync(driver, False);
        pump();
        wakesOver(3);  // what the set-up brought is read
    }
};

TEST_F(FrameWait, AKeyGoingDownEndsTheWaitAndTheNextFrameReadsIt)
{
    ASSERT_FALSE(keyDown(CODE_D));
    sendKey(XK_d, true);
    EXPECT_TRUE(platformWaitForInputMs(5000));
    EXPECT_TRUE(keyDown(CODE_D)) << "the frame after the wait reads the key down";
    EXPECT_FALSE(platformWaitForInputMs(100)) << "a key read by a frame wakes no other";
    sendKey(XK_d, false);
    EXPECT_FALSE(platformWaitForInputMs(150)) << "a release ends no wait";
    EXPECT_FALSE(keyDown(CODE_D));
}

TEST_F(FrameWait, AHeldKeysAutoRepeatAddsNoFrame)
{
    // Another client counts the repeats the server sends, so the hold surely repeats.
    Display* listener = XOpenDisplay(nullptr);
    ASSERT_NE(listener, nullptr);
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(listener, True, &detectable);
    XSelectInput(listener, gameWindow, KeyPressMask);
    XSync(listener, False);
    sendKey(XK_q, true);
    EXPECT_TRUE(platformWaitForInputMs(5000)) << "the press itself wakes";
    EXPECT_TRUE(keyDown('Q')) << "the woken frame reads it";
    const int wakesWhileHeld = wakesOver(40);  // two thirds of a second of frames, held
    sendKey(XK_q, false);
    const int wakesAfter = wakesOver(6);
    int presses = 0;
    while (XPending(listener) > 0) {
        XEvent event;
        XNextEvent(listener, &event);
        if (event.type == KeyPress) presses++;
    }
    XCloseDisplay(listener);
    EXPECT_GE(presses, 10) << "the server's auto-repeat sent the held key again and again";
    EXPECT_EQ(wakesWhileHeld, 0) << presses << " presses of a held key, auto-repeat past the first";
    EXPECT_EQ(wakesAfter, 0) << "the release";
}

TEST_F(FrameWait, APressOfAnotherKeyWhileOneIsHeldWakes)
{
    sendKey(XK_j, true);
    EXPECT_TRUE(platformWaitForInputMs(5000));
    wakesOver(12);
    sendKey(XK_g, true);
    EXPECT_TRUE(platformWaitForInputMs(5000));
    EXPECT_TRUE(keyDown(CODE_G));
    sendKey(XK_g, false);
    sendKey(XK_j, false);
    EXPECT_EQ(wakesOver(6), 0);
}

TEST_F(FrameWait, AMousePressEndsTheWaitAndReachesTheWindowBeforeTheNextFrame)
{
    const int clicksBefore = clicksSeen;
    sendButton(Button1, true);
    EXPECT_TRUE(platformWaitForInputMs(5000));
    EXPECT_FALSE(platformWaitForInputMs(100)) << "one press wakes one frame, though GLUT has not taken it yet";
    glutMainLoopEvent();  // GLUT's loop: the window's events, then the frame
    EXPECT_EQ(clicksSeen, clicksBefore + 1) << "the woken frame sees the click";
    sendButton(Button1, false);
    EXPECT_FALSE(platformWaitForInputMs(150)) << "a release ends no wait";
    sendButton(Button3, true);
    EXPECT_TRUE(platformWaitForInputMs(5000)) << "the right button";
    sendButton(Button3, false);
    wakesOver(3);
}

TEST_F(FrameWait, ThePointersMotionAndTheWheelAddNoFrame)
{
    const int motionsBefore = motionsSeen;
    int wakes = 0;
    for (int step = 0; step < 30; step++) {
        for (int move = 0; move < 8; move++) movePointerInWindow(10 + (step * 8 + move) % 300, 20 + move * 25);
        if (step % 10 == 5) {
            sendButton(Button4, true);  // a notch of the wheel, away and back
            sendButton(Button4, false);
            sendButton(Button5, true);
            sendButton(Button5, false);
        }
        wakes += wakesOver(1);
    }
    glutMainLoopEvent();
    EXPECT_GE(motionsSeen - motionsBefore, 30) << "the window saw the pointer move";
    EXPECT_EQ(wakes, 0);
}

}  // namespace
