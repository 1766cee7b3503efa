// The native window against a real X server and window manager (Xvfb and
// Openbox): driven with xdotool and xrandr, judged on xprop and xwininfo, on the
// shared mouse state and on screenshots. The same binary, started with
// "--scenario NAME", plays one program that must end on its own (a close, a fatal
// error) so its exit status and output can be judged from outside.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/view_size.h"
#include "tests/desktop_driver.h"
#include "toolkit/scene/bitmap_font.h"
#include "toolkit/window/native_window.h"

namespace {

using namespace desktop;

const char* TITLE = "Vorlak native window test";
std::string screenshotFolder = "screenshots";

// Pumps until no message has come for quietMs (at most timeoutMs in all).
void settle(int quietMs = 250, int timeoutMs = 3000)
{
    int quiet = 0;
    for (int waited = 0; waited < timeoutMs && quiet < quietMs; waited += 10) {
        quiet = pumpNativeWindowMessages() > 0 ? 0 : quiet + 10;
        sleepMs(10);
    }
}

void xdotool(const std::string& arguments)
{
    std::string command = "xdotool " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    settle(100);
}

std::string windowText(NativeWindowId window) { return std::to_string(window); }

// Puts the pointer at client (x, y) of our window. Not "--sync": that waits for a
// move, and there is none when the pointer is there already.
void movePointer(int x, int y)
{
    xdotool("mousemove --window " + windowText(nativeWindow.window) + " " + std::to_string(x) + " " +
            std::to_string(y));
}

Geometry clientGeometry() { return windowGeometry(nativeWindow.window); }

// Metacity keeps every window within the screen; Openbox lets one hang over.
bool managerClampsToTheScreen()
{
    std::vector<long> check = numbers(run("xprop -root -notype _NET_SUPPORTING_WM_CHECK | sed 's/.*# //'"));
    if (check.empty()) return false;
    return property(check[0], "_NET_WM_NAME").find("Metacity") != std::string::npos;
}
bool inFullScreenState(unsigned long window)
{
    return property(window, "_NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
}

void screenshot(const std::string& name)
{
    run("mkdir -p " + screenshotFolder + "; import -window root " + screenshotFolder + "/" + name + ".png");
}

// Redraws the test picture so screenshots show the client area.
void drawTestPicture()
{
    initNativeGlState();
    swapNativeWindow();
}

// Leaves full screen through the given mode: the frame and the saved 1024 x 768
// client area come back.
void leaveFullscreenAndExpectTheFramedWindow(int width, int height)
{
    setFullscreen(false, width, height);
    settle();
    EXPECT_FALSE(nativeWindow.fullscreen);
    Geometry client = clientGeometry();
    EXPECT_EQ(client.width, 1024);
    EXPECT_EQ(client.height, 768);
    EXPECT_GT(captionHeight(nativeWindow.window), 0);
    EXPECT_FALSE(inFullScreenState(nativeWindow.window));
}

// --- the window of the whole suite ---

struct NativeWindowTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        if (!nativeWindow.window) {
            createNativeWindow(TITLE, 1024, 768, 32, false);
            drawTestPicture();
            settle();
        }
        ASSERT_NE(nativeWindow.window, 0u);
    }
    // Every test starts framed, windowed, 1024 x 768 with its frame at (0, 0).
    void SetUp() override
    {
        if (property(nativeWindow.window, "_MOTIF_WM_HINTS") != "0x2, 0x0, 0x7e, 0x0, 0x0") setWindowBorder(true);
        resizeNativeWindow(0, 0, 1024, 768);
        settle();
        drawTestPicture();
        mouseState.leftDown = mouseState.middleDown = mouseState.rightDown = false;
    }
};

// Runs before anything else has moved the window: the saved size is still the
// start value 300 x 0, and a window of no height becomes the smallest legal one.
TEST_F(NativeWindowTest, LeavingFullScreenNeverEnteredGoesToTheStartSize)
{
    EXPECT_FALSE(nativeWindow.fullscreen);
    setFullscreen(false, 0, 0);
    settle();
    drawTestPicture();
    screenshot("window-300x0");
    Geometry client = clientGeometry();
    EXPECT_EQ(client.width, 300);
    EXPECT_EQ(client.height, 1);
    EXPECT_EQ(viewWidth, float(client.width));
    EXPECT_EQ(viewHeight, float(client.height));
    EXPECT_FALSE(nativeWindow.fullscreen);
}

TEST_F(NativeWindowTest, TitleClassFrameAndSizeAtCreation)
{
    EXPECT_EQ(property(nativeWindow.window, "WM_NAME"), std::string("\"") + TITLE + "\"");
    EXPECT_EQ(property(nativeWindow.window, "_NET_WM_NAME"), std::string("\"") + TITLE + "\"");
    EXPECT_EQ(property(nativeWindow.window, "WM_CLASS"), "\"OpenGL\", \"OpenGL\"");
    std::vector<long> extents = frameOf(nativeWindow.window);
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_GT(extents[2], 0) << "a caption above the client area";
    Geometry client = clientGeometry();
    EXPECT_EQ(client.width, 1024);
    EXPECT_EQ(client.height, 768);
    // The frame's corner, not the client's, sits at (0, 0).
    EXPECT_EQ(client.x, extents[0]);
    EXPECT_EQ(client.y, extents[2]);
    screenshot("window-framed");
}

// The default state's test triangle: cyan top left, yellow top right, red bottom
// right, black under the diagonal; y runs downward in the projection.
TEST_F(NativeWindowTest, InitialGlStateDrawsTheTestTriangleFromTheTopLeft)
{
    initNativeGlState();
    glReadBuffer(GL_BACK);
    auto pixel = [](int x, int yFromTop) {
        unsigned char rgb[3] = {0, 0, 0};
        glReadPixels(x, int(viewHeight) - 1 - yFromTop, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return std::vector<int>{rgb[0], rgb[1], rgb[2]};
    };
    std::vector<int> topRight = pixel(1020, 3);
    EXPECT_GT(topRight[0], 230);
    EXPECT_GT(topRight[1], 230);
    EXPECT_LT(topRight[2], 30);
    std::vector<int> bottomRight = pixel(1022, 764);
    EXPECT_GT(bottomRight[0], 230);
    EXPECT_LT(bottomRight[1], 30);
    std::vector<int> topLeft = pixel(8, 1);
    EXPECT_LT(topLeft[0], 40);
    EXPECT_GT(topLeft[1], 200);
    EXPECT_GT(topLeft[2], 200);
    EXPECT_EQ(pixel(5, 760), (std::vector<int>{0, 0, 0}));
    GLboolean depthTest = GL_FALSE;
    glGetBooleanv(GL_DEPTH_TEST, &depthTest);
    EXPECT_TRUE(depthTest);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint shadeModel = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    EXPECT_EQ(shadeModel, GL_SMOOTH);
    swapNativeWindow();
}

TEST_F(NativeWindowTest, ARealResizeReachesViewSizeAndViewport)
{
    xdotool("windowsize --sync " + windowText(nativeWindow.window) + " 640 480");
    settle();
    EXPECT_EQ(viewWidth, 640.0f);
    EXPECT_EQ(viewHeight, 480.0f);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    EXPECT_EQ(windowWidth, 640) << "the logical area is the client area";
    EXPECT_EQ(windowHeight, 480);
    Geometry client = clientGeometry();
    EXPECT_EQ(client.width, 640);
    EXPECT_EQ(client.height, 480);
}

// A program that never sets windowWidth and windowHeight draws window-pixel
// text where it asks, in the window's pixels, at any size the window has had.
TEST_F(NativeWindowTest, WindowPixelTextLandsAtItsPixelsWithoutTheProgramSettingTheSize)
{
    static BitmapFont font;
    if (font.sheetTexture == 0) {
        ASSERT_TRUE(loadBitmapFont(font, VORLAK_FONT_DIR "/bebas_neue_24"));
    }
    for (int width : {640, 900}) {
        SCOPED_TRACE(width);
        xdotool("windowsize --sync " + windowText(nativeWindow.window) + " " + std::to_string(width) + " 480");
        settle();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        drawBitmapTextPixels(font, 100, 100, "HELLO");
        // The lit pixels' box: its left column and lowest row, y up.
        std::vector<unsigned char> rgb(size_t(width) * 480 * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int left = width, bottom = 480;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < width; x++)
                if (rgb[3 * (size_t(y) * width + x)] > 128) {
                    if (x < left) left = x;
                    if (y < bottom) bottom = y;
                }
        EXPECT_GE(left, 100);
        EXPECT_LE(left, 104) << "the text begins at x = 100";
        EXPECT_GE(bottom, 98);
        EXPECT_LE(bottom, 102) << "its base line is at y = 100";
        swapNativeWindow();
    }
}

TEST_F(NativeWindowTest, ResizeNativeWindowSizesTheClientArea)
{
    resizeNativeWindow(0, 0, 800, 500);
    EXPECT_EQ(viewWidth, 800.0f);
    EXPECT_EQ(viewHeight, 500.0f);
    settle();
    Geometry client = clientGeometry();
    EXPECT_EQ(client.width, 800);
    EXPECT_EQ(client.height, 500);
    EXPECT_EQ(viewWidth, 800.0f);
    EXPECT_EQ(viewHeight, 500.0f);
}

// Client y 0 is the top row: reportedY counts upward from the bottom edge.
TEST_F(NativeWindowTest, PointerRowsAreFlippedAgainstTheClientHeight)
{
    struct Case {
        int x, y, reportedX, reportedY;
    };
    for (Case c : {Case{10, 0, 10, 768}, Case{0, 767, 0, 1}, Case{1023, 300, 1023, 468}}) {
        movePointer(c.x, c.y);
        EXPECT_EQ(mouseState.reportedX, c.reportedX) << "client " << c.x << "," << c.y;
        EXPECT_EQ(mouseState.reportedY, c.reportedY) << "client " << c.x << "," << c.y;
    }
}

// While a button is held the pointer stays ours outside the window: the client
// x left of the window is negative and must stay so through the 16-bit packing.
TEST_F(NativeWindowTest, DragLeftOfTheWindowGivesANegativeX)
{
    resizeNativeWindow(60, 0, 1024, 768);  // some frames have no left border
    settle();
    Geometry client = clientGeometry();
    ASSERT_GT(client.x, 0);
    movePointer(20, 100);
    xdotool("mousedown 1");
    xdotool("mousemove 0 " + std::to_string(client.y + 100));
    EXPECT_EQ(mouseState.reportedX, -client.x);
    EXPECT_EQ(mouseState.reportedY, 768 - 100);
    xdotool("mouseup 1");
    EXPECT_FALSE(mouseState.leftDown);
}

TEST_F(NativeWindowTest, ButtonsSetTheirOwnFlagOnly)
{
    movePointer(500, 400);
    struct Case {
        int button;
        bool MouseState::*flag;
    };
    for (Case c : {Case{1, &MouseState::leftDown}, Case{2, &MouseState::middleDown},
                   Case{3, &MouseState::rightDown}}) {
        xdotool("mousedown " + std::to_string(c.button));
        EXPECT_TRUE(mouseState.*c.flag) << "button " << c.button;
        int down = int(mouseState.leftDown) + int(mouseState.middleDown) + int(mouseState.rightDown);
        EXPECT_EQ(down, 1) << "button " << c.button;
        xdotool("mouseup " + std::to_string(c.button));
        EXPECT_FALSE(mouseState.*c.flag) << "button " << c.button;
    }
}

// The messages the pump sent, as a program's message handler sees them.
struct SeenMessage {
    uint32_t message;
    uintptr_t wParam;
};
std::vector<SeenMessage> seenMessages;
void noteMessage(NativeWindowId, uint32_t message, uintptr_t wParam, intptr_t) { seenMessages.push_back({message, wParam}); }

// The MK_ flags of each button and move message: after a press its button is
// held, after a release it is not, a move carries what is held, and each
// button sets its own flag only.
TEST_F(NativeWindowTest, ButtonAndMoveMessagesCarryTheHeldButtons)
{
    movePointer(500, 400);
    const NativeWindowMessageHandler before = setNativeWindowMessageHandler(noteMessage);
    EXPECT_EQ(before, nullptr);
    struct Case {
        int button;
        uint32_t down, up;
        uintptr_t flag;
    };
    const Case cases[] = {{1, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
                          {2, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON},
                          {3, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON}};
    const uintptr_t buttons = MK_LBUTTON | MK_MBUTTON | MK_RBUTTON;
    const auto last = [](uint32_t message) {
        for (auto m = seenMessages.rbegin(); m != seenMessages.rend(); ++m)
            if (m->message == message) return int64_t(m->wParam);
        return int64_t(-1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        seenMessages.clear();
        xdotool("mousedown " + std::to_string(c.button));
        EXPECT_EQ(last(c.down) & int64_t(buttons), int64_t(c.flag)) << "the press's flags";
        xdotool("mousemove --window " + windowText(nativeWindow.window) + " 520 410");
        EXPECT_EQ(last(WM_MOUSEMOVE) & int64_t(buttons), int64_t(c.flag)) << "a move while held";
        xdotool("mouseup " + std::to_string(c.button));
        EXPECT_EQ(last(c.up) & int64_t(buttons), 0) << "the release's flags";
        xdotool("mousemove --window " + windowText(nativeWindow.window) + " 500 400");
        EXPECT_EQ(last(WM_MOUSEMOVE) & int64_t(buttons), 0) << "a move with nothing held";
    }
    // Two held at once: the second press carries both.
    seenMessages.clear();
    xdotool("mousedown 1");
    xdotool("mousedown 3");
    EXPECT_EQ(last(WM_RBUTTONDOWN) & int64_t(buttons), int64_t(MK_LBUTTON | MK_RBUTTON));
    xdotool("mouseup 3");
    EXPECT_EQ(last(WM_RBUTTONUP) & int64_t(buttons), int64_t(MK_LBUTTON));
    xdotool("mouseup 1");
    EXPECT_EQ(setNativeWindowMessageHandler(nullptr), noteMessage);
}

// The exposes of the window, as WM_PAINT messages: (x, y, width, height).
std::vector<std::vector<int>> exposes;
void noteExpose(NativeWindowId, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == WM_PAINT)
        exposes.push_back({int(lParam & 0xFFFF), int((lParam >> 16) & 0xFFFF), int(wParam & 0xFFFF),
                           int((wParam >> 16) & 0xFFFF)});
}

// A window grown loses its pixels (it forgets them on a resize): the server's
// exposes come as WM_PAINT messages, each a rectangle within the client area.
TEST_F(NativeWindowTest, ExposesComeAsPaintMessages)
{
    settle();
    exposes.clear();
    setNativeWindowMessageHandler(noteExpose);
    resizeNativeWindow(0, 0, 900, 600);
    settle();
    setNativeWindowMessageHandler(nullptr);
    ASSERT_FALSE(exposes.empty()) << "no WM_PAINT after the window grew";
    int covered = 0;
    for (const std::vector<int>& e : exposes) {
        EXPECT_GT(e[2], 0);
        EXPECT_GT(e[3], 0);
        EXPECT_LE(e[0] + e[2], 900);
        EXPECT_LE(e[1] + e[3], 600);
        covered += e[2] * e[3];
    }
    EXPECT_GE(covered, 900 * 600) << "the whole grown window is exposed";
}

// A region of the back buffer shown alone: inside it the new picture, outside
// the one swapped before; a rectangle reaching out of the window is cut to it.
TEST_F(NativeWindowTest, ARegionOfTheBackBufferIsShownAlone)
{
    resizeNativeWindow(0, 0, 400, 300);
    settle();
    ASSERT_TRUE(nativeWindowPresentsRegions()) << "Xvfb with Mesa offers GLX_MESA_copy_sub_buffer";
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    swapNativeWindow();
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL's window coordinates: x 50 .. 149, y 20 .. 59 from the lower edge.
    EXPECT_TRUE(presentNativeWindowRegion(50, 20, 100, 40));
    EXPECT_TRUE(presentNativeWindowRegion(350, 250, 200, 200));  // the upper right corner, cut
    glFinish();
    settle(100);
    Picture shown = grab(nativeWindow.window);
    ASSERT_EQ(shown.width, 400);
    ASSERT_EQ(shown.height, 300);
    struct Point {
        int x, y;  // window pixels, y down
        bool green;
    };
    const Point points[] = {{50, 299 - 20, true},  {149, 299 - 59, true}, {49, 299 - 20, false},
                            {150, 299 - 40, false}, {100, 299 - 60, false}, {100, 299 - 19, false},
                            {399, 0, true},          {350, 49, true},        {349, 49, false},
                            {200, 150, false}};
    for (const Point& p : points) {
        const unsigned char* pixel = shown.at(p.x, p.y);
        EXPECT_EQ(pixel[1] > 128 && pixel[0] < 128, p.green) << "at " << p.x << ", " << p.y;
        EXPECT_EQ(pixel[0] > 128 && pixel[1] < 128, !p.green) << "at " << p.x << ", " << p.y;
    }
    glClearColor(0, 0, 0, 1);
}

// A click whose press and release both arrive between two frames reads as a
// press for one frame, then up.
TEST_F(NativeWindowTest, AClickBetweenTwoFramesReadsOneFrame)
{
    movePointer(500, 400);
    for (int button : {1, 2, 3}) {
        updateMouse(mouseState);
        xdotool("click " + std::to_string(button));
        updateMouse(mouseState);
        const int32_t frames[] = {mouseState.leftFrames, mouseState.middleFrames, mouseState.rightFrames};
        EXPECT_EQ(frames[button - 1], 1) << "button " << button;
        EXPECT_EQ(frames[0] + frames[1] + frames[2], 1) << "button " << button;
        updateMouse(mouseState);
        EXPECT_EQ(mouseState.leftFrames + mouseState.middleFrames + mouseState.rightFrames, 0)
            << "button " << button;
    }
}

TEST_F(NativeWindowTest, WheelNotchesAdd120EachWay)
{
    movePointer(520, 410);
    mouseWheel = 0;
    xdotool("click 4");
    EXPECT_EQ(mouseWheel, 120);
    xdotool("click --repeat 2 4");
    EXPECT_EQ(mouseWheel, 360);
    xdotool("click --repeat 3 5");
    EXPECT_EQ(mouseWheel, 0);
    xdotool("click 5");
    EXPECT_EQ(mouseWheel, -120);
    EXPECT_FALSE(mouseState.leftDown || mouseState.middleDown || mouseState.rightDown);
    mouseWheel = 0;
}

// One call begins a frame: the window's messages come in, then this frame's
// clock, keys and mouse are read from them.
TEST_F(NativeWindowTest, BeginningAFrameTakesInMessagesClockKeysAndMouse)
{
    movePointer(100, 100);
    beginNativeWindowFrame();
    const float startMs = nowMs;
    // Straight to the server, without the pumping the xdotool helper does.
    run("xdotool mousemove --window " + windowText(nativeWindow.window) + " 300 200 keydown x mousedown 1 2>&1");
    sleepMs(300);
    beginNativeWindowFrame();
    EXPECT_EQ(mouseState.x, 300);
    EXPECT_EQ(mouseState.y, 768 - 200);
    EXPECT_EQ(mouseState.leftFrames, 1);
    EXPECT_EQ(keyCounters[KEY_X], 1);
    EXPECT_GE(nowMs, startMs + 250);
    xdotool("keyup x mouseup 1");
    beginNativeWindowFrame();
    EXPECT_EQ(keyCounters[KEY_X], 0);
    EXPECT_EQ(mouseState.leftFrames, 0);
}

TEST_F(NativeWindowTest, KeysOfTheWindowReachUpdateKeyboard)
{
    updateKeyboard(frameClock);
    xdotool("keydown z");
    updateKeyboard(frameClock);
    EXPECT_EQ(keyCounters[KEY_Z], 1);
    updateKeyboard(frameClock);
    EXPECT_EQ(keyCounters[KEY_Z], 2);
    xdotool("keyup z");
    updateKeyboard(frameClock);
    EXPECT_EQ(keyCounters[KEY_Z], 0);
    xdotool("key space");  // a tap between two frames still reads 1 for one frame
    updateKeyboard(frameClock);
    EXPECT_EQ(keyCounters[KEY_SPACE], 1);
    updateKeyboard(frameClock);
    EXPECT_EQ(keyCounters[KEY_SPACE], 0);
}

TEST_F(NativeWindowTest, FrameOffAndOnKeepsEveryOtherProperty)
{
    const NativeWindowId window = nativeWindow.window;
    std::string normalHints = property(window, "WM_NORMAL_HINTS");
    std::string protocols = property(window, "WM_PROTOCOLS");
    Geometry framed = clientGeometry();

    setWindowBorder(false);
    settle();
    drawTestPicture();
    screenshot("window-frame-off");
    // No decorations at all: a menu or a box asked for would keep a title bar
    // under some window managers.
    EXPECT_EQ(property(window, "_MOTIF_WM_HINTS"), "0x2, 0x0, 0x0, 0x0, 0x0");
    EXPECT_EQ(frameOf(window), (std::vector<long>{0, 0, 0, 0}));
    Geometry bare = clientGeometry();
    EXPECT_EQ(bare.width, framed.width);
    EXPECT_EQ(bare.height, framed.height);
    EXPECT_EQ(property(window, "WM_NAME"), std::string("\"") + TITLE + "\"");
    EXPECT_EQ(viewWidth, 1024.0f);
    EXPECT_EQ(viewHeight, 768.0f);

    setWindowBorder(true);
    settle();
    drawTestPicture();
    // The caption and frame come back with the menu and the boxes.
    EXPECT_EQ(property(window, "_MOTIF_WM_HINTS"), "0x2, 0x0, 0x7e, 0x0, 0x0");
    EXPECT_GT(captionHeight(window), 0);
    Geometry again = clientGeometry();
    EXPECT_EQ(again.width, framed.width);
    EXPECT_EQ(again.height, framed.height);
    EXPECT_EQ(property(window, "WM_NAME"), std::string("\"") + TITLE + "\"");
    EXPECT_EQ(property(window, "WM_CLASS"), "\"OpenGL\", \"OpenGL\"");
    EXPECT_EQ(property(window, "WM_NORMAL_HINTS"), normalHints);
    EXPECT_EQ(property(window, "WM_PROTOCOLS"), protocols);
}

TEST_F(NativeWindowTest, FullScreenOfNoSizeUsesTheDesktopAndComesBack)
{
    Geometry screen = screenGeometry();
    setFullscreen(true, 0, 0);
    settle();
    drawTestPicture();
    screenshot("window-full-screen");
    EXPECT_TRUE(nativeWindow.fullscreen);
    EXPECT_EQ(nativeWindow.savedWidth, 1024);
    EXPECT_EQ(nativeWindow.savedHeight, 768);
    Geometry client = clientGeometry();
    EXPECT_EQ(client.x, 0);
    EXPECT_EQ(client.y, 0);
    EXPECT_EQ(client.width, screen.width);
    EXPECT_EQ(client.height, screen.height);
    EXPECT_EQ(captionHeight(nativeWindow.window), 0);
    EXPECT_TRUE(inFullScreenState(nativeWindow.window)) << "the window manager's full-screen state";
    EXPECT_EQ(viewWidth, float(screen.width));
    EXPECT_EQ(viewHeight, float(screen.height));

    leaveFullscreenAndExpectTheFramedWindow(0, 0);
    EXPECT_EQ(viewWidth, 1024.0f);
    EXPECT_EQ(viewHeight, 768.0f);
    EXPECT_EQ(screenGeometry().width, screen.width);
}

// The server lists no 1000 x 700 mode: the window is borderless at that size,
// but the display is not in full screen.
TEST_F(NativeWindowTest, ARefusedModeLeavesFullscreenFalse)
{
    Geometry screen = screenGeometry();
    setFullscreen(true, 1000, 700);
    settle();
    EXPECT_FALSE(nativeWindow.fullscreen);
    Geometry client = clientGeometry();
    EXPECT_EQ(client.width, 1000);
    EXPECT_EQ(client.height, 700);
    EXPECT_EQ(client.x, 0);
    EXPECT_EQ(client.y, 0);
    EXPECT_FALSE(inFullScreenState(nativeWindow.window)) << "the display is not in full screen";
    Geometry after = screenGeometry();
    EXPECT_EQ(after.width, screen.width);
    EXPECT_EQ(after.height, screen.height);
    // Leaving through the same refused mode still brings back the frame and the saved size.
    leaveFullscreenAndExpectTheFramedWindow(1000, 700);
}

// With an 800 x 600 mode added to the server the display really switches.
TEST_F(NativeWindowTest, AnOfferedModeSwitchesTheDisplayBothWays)
{
    Geometry screen = screenGeometry();
    run("xrandr --newmode 800x600_test 40 800 840 968 1056 600 601 605 628 2>&1;"
        "xrandr --addmode screen 800x600_test 2>&1");
    setFullscreen(true, 800, 600);
    settle();
    EXPECT_TRUE(nativeWindow.fullscreen);
    Geometry small = screenGeometry();
    EXPECT_EQ(small.width, 800);
    EXPECT_EQ(small.height, 600);
    Geometry client = clientGeometry();
    EXPECT_EQ(client.width, 800);
    EXPECT_EQ(client.height, 600);

    // Leaving with a size asks for that mode: the display stays at 800 x 600.
    setFullscreen(false, 800, 600);
    settle();
    EXPECT_FALSE(nativeWindow.fullscreen);
    EXPECT_EQ(screenGeometry().width, 800);
    EXPECT_EQ(clientGeometry().width, managerClampsToTheScreen() ? 800 : 1024);

    // Leaving with no size returns to the desktop size taken at start.
    setFullscreen(false, 0, 0);
    settle();
    Geometry back = screenGeometry();
    EXPECT_EQ(back.width, screen.width);
    EXPECT_EQ(back.height, screen.height);
    EXPECT_EQ(screenWidth, screen.width);
}


// A second window is refused as a second class registration would be; the first
// keeps its connection, its events and its keys.
TEST_F(NativeWindowTest, ASecondWindowIsRefusedAndTheFirstKeepsWorking)
{
    const NativeWindowId first = nativeWindow.window;
    NativeDisplay* const display = nativeWindow.display;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(createNativeWindow("second", 320, 200, 32, false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Failed To Register The Window Class.\n");
    EXPECT_EQ(nativeWindow.window, first);
    EXPECT_EQ(nativeWindow.display, display);
    EXPECT_EQ(run("xdotool search --name '^second$' 2>/dev/null"), "");
    movePointer(40, 700);
    EXPECT_EQ(mouseState.reportedX, 40);
    EXPECT_EQ(mouseState.reportedY, 68);
    updateKeyboard(frameClock);
    xdotool("keydown x");
    updateKeyboard(frameClock);
    EXPECT_EQ(keyCounters[KEY_X], 1);
    xdotool("keyup x");
    updateKeyboard(frameClock);
}

// Moving the window sends no WM_SIZE: the caller's own viewport stays.
TEST_F(NativeWindowTest, AMoveAloneLeavesTheCallersViewport)
{
    glViewport(10, 20, 300, 200);
    xdotool("windowmove --sync " + windowText(nativeWindow.window) + " 140 90");
    settle();
    ASSERT_NE(clientGeometry().x, 0) << "the window did not move";
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{10, 20, 300, 200}));
    EXPECT_EQ(viewWidth, 1024.0f);
    EXPECT_EQ(viewHeight, 768.0f);
}

// The default state undoes what a program may have set before: texture
// environment, unpack alignment, line smoothing and its hint.
TEST_F(NativeWindowTest, DefaultGlStateReplacesTexturesPacksBytesAndSmoothsLines)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDisable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    initNativeGlState();
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_REPLACE);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    GLint hint = 0;
    glGetIntegerv(GL_LINE_SMOOTH_HINT, &hint);
    EXPECT_EQ(hint, GL_NICEST);
    swapNativeWindow();
}

// The viewport follows at once, before any message of the server.
TEST_F(NativeWindowTest, ResizeSetsTheViewportAtOnce)
{
    glViewport(3, 4, 7, 7);
    resizeNativeWindow(0, 0, 800, 500);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 800, 500}));
}

// A size of 0 is replaced by the screen's, each by itself (the modes are refused).
TEST_F(NativeWindowTest, FullScreenTakesEachMissingSizeByItself)
{
    Geometry screen = screenGeometry();
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (Case c : {Case{0, 600, screen.width, 600}, Case{700, 0, 700, screen.height}}) {
        setFullscreen(true, c.width, c.height);
        settle();
        Geometry client = clientGeometry();
        EXPECT_EQ(client.width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(client.height, c.expectedHeight) << c.width << "x" << c.height;
        leaveFullscreenAndExpectTheFramedWindow(0, 0);
    }
}

// Entering full screen from full screen keeps the windowed size to go back to.
TEST_F(NativeWindowTest, EnteringTwiceKeepsTheWindowedSize)
{
    setFullscreen(true, 0, 0);
    settle();
    setFullscreen(true, 0, 0);
    settle();
    EXPECT_EQ(nativeWindow.savedWidth, 1024);
    EXPECT_EQ(nativeWindow.savedHeight, 768);
    leaveFullscreenAndExpectTheFramedWindow(0, 0);
}

// Offers an 800 x 600 mode on the server's one output (once: later calls change nothing).
void offer800x600()
{
    run("xrandr --newmode 800x600_offered 40 800 840 968 1056 600 601 605 628 2>&1;"
        "xrandr --addmode screen 800x600_offered 2>&1");
}

// Leaving without a width returns to the mode in force when full screen was
// entered, not to the one the program started with; a height alone is no mode.
TEST_F(NativeWindowTest, LeavingWithoutAWidthGoesBackToTheModeOfEntering)
{
    Geometry start = screenGeometry();
    ASSERT_EQ(screenWidth, start.width);
    offer800x600();
    run("xrandr --output screen --mode 800x600_offered 2>&1");
    settle();
    ASSERT_EQ(screenGeometry().width, 800) << "the user's own mode change";
    setFullscreen(true, 0, 0);
    settle();
    EXPECT_TRUE(nativeWindow.fullscreen);
    setFullscreen(false, 0, 0);
    settle();
    EXPECT_FALSE(nativeWindow.fullscreen);
    EXPECT_EQ(screenGeometry().width, 800);
    EXPECT_EQ(screenGeometry().height, 600);
    run("xrandr -s " + std::to_string(start.width) + "x" + std::to_string(start.height) + " 2>&1");
    settle();
    resizeNativeWindow(0, 0, 1024, 768);  // a manager may have kept it within the small screen
    settle();

    setFullscreen(true, 800, 600);
    settle();
    ASSERT_TRUE(nativeWindow.fullscreen);
    ASSERT_EQ(screenGeometry().width, 800);
    setFullscreen(false, 0, 600);
    settle();
    EXPECT_FALSE(nativeWindow.fullscreen);
    EXPECT_EQ(screenGeometry().width, start.width);
    EXPECT_EQ(screenGeometry().height, start.height);
    EXPECT_EQ(clientGeometry().width, 1024);
}

// With two monitors, full screen of no size covers the primary one only.
TEST_F(NativeWindowTest, FullScreenCoversThePrimaryMonitor)
{
    Geometry screen = screenGeometry();
    int half = screen.width / 2;
    run("xrandr --setmonitor left " + std::to_string(half) + "/160x" + std::to_string(screen.height) +
        "/270+0+0 none 2>&1; xrandr --setmonitor '*right' " + std::to_string(half) + "/160x" +
        std::to_string(screen.height) + "/270+" + std::to_string(half) + "+0 none 2>&1");
    ASSERT_NE(run("xrandr --listmonitors").find("*right"), std::string::npos) << "no RandR monitors";
    setFullscreen(true, 0, 0);
    settle();
    drawTestPicture();
    screenshot("window-full-screen-primary-monitor");
    EXPECT_TRUE(nativeWindow.fullscreen);
    Geometry client = clientGeometry();
    EXPECT_EQ(client.x, half);
    EXPECT_EQ(client.y, 0);
    EXPECT_EQ(client.width, half);
    EXPECT_EQ(client.height, screen.height);
    EXPECT_EQ(viewWidth, float(half));
    leaveFullscreenAndExpectTheFramedWindow(0, 0);
    run("xrandr --delmonitor right 2>&1; xrandr --delmonitor left 2>&1");
    EXPECT_EQ(screenGeometry().width, screen.width);
}

// --- the message handler alone, on hand-packed parameters ---

TEST_F(NativeWindowTest, MessageParametersAreReadAsTheirWords)
{
    const NativeWindowId window = nativeWindow.window;
    nativeWindowProc(window, WM_SIZE, 0, packWords(640, 480));
    EXPECT_EQ(viewWidth, 640.0f);
    EXPECT_EQ(viewHeight, 480.0f);
    nativeWindowProc(window, WM_SIZE, 0, packWords(40000, 768));  // sizes are unsigned words
    EXPECT_EQ(viewWidth, 40000.0f);
    EXPECT_EQ(viewHeight, 768.0f);
    nativeWindowProc(window, WM_MOUSEMOVE, 0, packWords(10, 0));
    EXPECT_EQ(mouseState.reportedX, 10);
    EXPECT_EQ(mouseState.reportedY, 768);
    nativeWindowProc(window, WM_MOUSEMOVE, 0, packWords(-5, -20));  // positions are signed
    EXPECT_EQ(mouseState.reportedX, -5);
    EXPECT_EQ(mouseState.reportedY, 788);
    mouseWheel = 0;
    nativeWindowProc(window, WM_MOUSEWHEEL, uintptr_t(uint32_t(packWords(0, -120))), 0);
    nativeWindowProc(window, WM_MOUSEWHEEL, uintptr_t(uint32_t(packWords(MK_LBUTTON, -120))), 0);
    EXPECT_EQ(mouseWheel, -240);
    mouseWheel = 0;
    nativeWindowProc(window, WM_RBUTTONDOWN, MK_RBUTTON, packWords(1, 1));
    EXPECT_TRUE(mouseState.rightDown);
    nativeWindowProc(window, WM_RBUTTONUP, 0, packWords(1, 1));
    EXPECT_FALSE(mouseState.rightDown);
    resizeNativeWindow(0, 0, 1024, 768);
    settle();
}

TEST(NativeWindowTexts, MouseDescriptionsJoinLabelsAndNumbers)
{
    MouseState mouse{};
    mouse.x = 10;
    mouse.y = 20;
    mouse.previousX = 8;
    mouse.previousY = 21;
    mouse.leftFrames = 1;
    mouse.rightFrames = 0;
    EXPECT_EQ(describeMouseButtons(mouse), "x=10 y=20 ML=1 MR=0");
    EXPECT_EQ(describeMouseMotion(mouse), "x(old)=10(8) y(old)=20(21)");
    mouse.x = -3;
    mouse.previousX = -1;
    mouse.rightFrames = 250;
    EXPECT_EQ(describeMouseButtons(mouse), "x=-3 y=20 ML=1 MR=250");
    EXPECT_EQ(describeMouseMotion(mouse), "x(old)=-3(-1) y(old)=20(21)");
}


TEST(NativeWindowMonitors, TheMarkedMonitorElseTheOneAtTheOriginElseTheFirst)
{
    struct Case {
        const char* name;
        std::vector<NativeMonitor> monitors;
        int x, y, width, height;
    };
    const NativeMonitor left = {0, 0, 1024, 768, false};
    const NativeMonitor right = {1024, 0, 1920, 1080, false};
    const NativeMonitor rightPrimary = {1024, 0, 1920, 1080, true};
    const NativeMonitor above = {0, -900, 1600, 900, false};
    const NativeMonitor empty = {0, 0, 0, 0, true};
    const Case cases[] = {
        {"primary on the right", {left, rightPrimary}, 1024, 0, 1920, 1080},
        {"none marked: the one at the origin", {right, left}, 0, 0, 1024, 768},
        {"none marked, none at the origin: the first", {above, right}, 0, -900, 1600, 900},
        {"a marked monitor of no size is none", {empty, right}, 1024, 0, 1920, 1080},
        {"no monitors: the screen", {}, 0, 0, 2944, 1080},
    };
    for (const Case& c : cases) {
        NativeMonitor chosen = platformChoosePrimaryMonitor(c.monitors.data(), int(c.monitors.size()), 2944, 1080);
        EXPECT_EQ(chosen.x, c.x) << c.name;
        EXPECT_EQ(chosen.y, c.y) << c.name;
        EXPECT_EQ(chosen.widthPx, c.width) << c.name;
        EXPECT_EQ(chosen.heightPx, c.height) << c.name;
    }
}

// --- programs that end on their own, in a child process ---

// Starts this binary with "--scenario" and the arguments.
Child startScenario(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                    const std::string& errorFile = "")
{
    std::vector<std::string> all = {"--scenario"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return start("/proc/self/exe", all, "", environment, errorFile);
}

NativeWindowId windowOfLine(const std::string& line)
{
    size_t at = line.find("window=");
    return at == std::string::npos ? 0 : NativeWindowId(std::strtoul(line.c_str() + at + 7, nullptr, 10));
}

TEST(NativeWindowProcess, TheCloseButtonEndsTheProgramWithStatusZero)
{
    Child child = startScenario({"run", "640", "480", "0"});
    std::string ready = readLine(child);
    NativeWindowId window = windowOfLine(ready);
    ASSERT_NE(window, 0u) << ready;
    screenshot("window-before-close");
    // The close button is the rightmost one of the caption. Under load the
    // frame may not yet stand where it was read, so the frame is read again
    // before each click, and clicks go on until the program ends (20 s at most).
    int status = -1;
    bool ended = false;
    std::string clicked;
    for (int attempt = 0; attempt < 10 && !ended; attempt++) {
        std::vector<long> extents = frameOf(window);
        Geometry client = windowGeometry(window);
        if (extents.size() == 4 && client.width > 0) {
            const int closeX = client.x + client.width + int(extents[1]) - 10;
            const int closeY = client.y - int(extents[2]) / 2;
            clicked += " (" + std::to_string(closeX) + ", " + std::to_string(closeY) + ")";
            // Not "--sync": it waits for a move, and there is none when the pointer is there already.
            std::system(("xdotool mousemove " + std::to_string(closeX) + " " + std::to_string(closeY) + " click 1")
                            .c_str());
        }
        ended = endsWithin(child, 2000, status);
    }
    EXPECT_TRUE(ended) << "clicks on the close button at" << clicked << " did not end the program";
    finish(child);  // closes its output; a program still running is killed
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(waitUntilWindowGone(window)) << "the window outlives its program";
}

// Standard error of a scenario run that opens no window.
std::string errorOfFailedStart(const std::vector<std::string>& environment)
{
    char errorFile[] = "/tmp/native-window-error-XXXXXX";
    int fd = mkstemp(errorFile);
    if (fd < 0) return "no file";
    close(fd);
    Child child = startScenario({"run", "640", "480", "0"}, environment, errorFile);
    std::string report = readLine(child);
    int status = finish(child);
    std::ifstream error(errorFile);
    std::string text((std::istreambuf_iterator<char>(error)), std::istreambuf_iterator<char>());
    std::remove(errorFile);
    if (report != "no window" || status != 3) return "a window: " + report;
    return text;
}

// A display that cannot serve is named after the registration message, in the
// words the game uses for it.
TEST(NativeWindowProcess, AnUnusableDisplayIsNamedAfterTheRegistrationMessage)
{
    // A second private server without GLX.
    long serverPid = 0;
    const std::string noGlx = startServerWithoutGlx(serverPid);
    const std::vector<UnusableDisplay> cases = unusableDisplays(noGlx);
    for (const UnusableDisplay& c : cases)
        EXPECT_EQ(errorOfFailedStart({c.display}), "ERROR: Failed To Register The Window Class.\nERROR: " + c.problem + "\n")
            << c.display;
    if (serverPid > 0) kill(pid_t(serverPid), SIGTERM);
}

// Without indirect GLX on the server, an indirect context cannot be made.
TEST(NativeWindowProcess, AContextThatCannotBeMadeIsReported)
{
    EXPECT_EQ(errorOfFailedStart({"LIBGL_ALWAYS_INDIRECT=1"}), "ERROR: Cannot create the OpenGL context.\n");
    // Only the suite's own window has the title.
    EXPECT_EQ(run("xdotool search --name '^" + std::string(TITLE) + "$' 2>/dev/null | wc -l"), "1\n")
        << "the failed start left a window";
}

TEST(NativeWindowProcess, ResizeWithoutAWindowIsFatal)
{
    char folder[] = "/tmp/native-window-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string cwd = std::string(folder);
    Child child = startScenario({"resize-without-window", cwd});
    EXPECT_EQ(finish(child), 1);
    std::ifstream error(cwd + "/ERROR.txt");
    std::string message((std::istreambuf_iterator<char>(error)), std::istreambuf_iterator<char>());
    EXPECT_EQ(message, "GetProcessId");
    std::system(("rm -rf " + cwd).c_str());
}

// Created in full screen: borderless at (0, 0) when the server offers the size,
// framed and windowed, silently, when it does not.
TEST(NativeWindowProcess, CreatedFullScreenWhenTheModeExistsElseFramed)
{
    Geometry screen = screenGeometry();
    struct Case {
        int width, height;
        bool fullscreen;
    };
    for (Case c : {Case{screen.width, screen.height, true}, Case{900, 650, false}}) {
        Child child = startScenario({"run", std::to_string(c.width), std::to_string(c.height), "1"});
        std::string ready = readLine(child);
        NativeWindowId window = windowOfLine(ready);
        ASSERT_NE(window, 0u) << ready;
        EXPECT_NE(ready.find(c.fullscreen ? "fullscreen=1" : "fullscreen=0"), std::string::npos) << ready;
        std::vector<long> extents = frameOf(window);
        ASSERT_EQ(extents.size(), 4u);
        Geometry client = windowGeometry(window);
        EXPECT_EQ(inFullScreenState(window), c.fullscreen);
        EXPECT_EQ(client.width, c.width);
        EXPECT_EQ(client.height, c.height);
        if (c.fullscreen) {
            EXPECT_EQ(extents[2], 0) << "no caption";
            EXPECT_EQ(client.x, 0);
            EXPECT_EQ(client.y, 0);
        } else {
            EXPECT_GT(extents[2], 0) << "a caption";
        }
        std::system(("xdotool windowfocus --sync " + std::to_string(window) + " key alt+F4").c_str());
        EXPECT_EQ(finish(child), 0) << c.width << "x" << c.height;
        EXPECT_TRUE(waitUntilWindowGone(window)) << "the window outlives its program";
    }
}

// A full-screen mode is temporary: when the program ends, even through the
// window's close message, the display returns to the size it had.
TEST(NativeWindowProcess, AFullScreenModeEndsWithTheProgram)
{
    Geometry screen = screenGeometry();
    run("xrandr --newmode 800x600_exit 40 800 840 968 1056 600 601 605 628 2>&1;"
        "xrandr --addmode screen 800x600_exit 2>&1");
    Child child = startScenario({"full-screen", "800", "600"});
    std::string ready = readLine(child);
    NativeWindowId window = windowOfLine(ready);
    ASSERT_NE(window, 0u) << ready;
    EXPECT_NE(ready.find("fullscreen=1"), std::string::npos) << ready;
    EXPECT_EQ(screenGeometry().width, 800);
    std::system(("xdotool windowfocus --sync " + std::to_string(window) + " key alt+F4").c_str());
    EXPECT_EQ(finish(child), 0);
    EXPECT_TRUE(waitUntilWindowGone(window)) << "the window outlives its program";
    Geometry after = screenGeometry();
    EXPECT_EQ(after.width, screen.width);
    EXPECT_EQ(after.height, screen.height);
}


// Another program destroys the window (xdotool windowclose, an XDestroyWindow
// of another client) while the program draws: it ends as closing it would, with
// status 0, no crash, and the display mode it set put back.
TEST(NativeWindowProcess, AWindowDestroyedByAnotherProgramEndsItAsAClose)
{
    Geometry screen = screenGeometry();
    offer800x600();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"run", "640", "480", "0"}, std::vector<std::string>{"full-screen", "800", "600"}}) {
        SCOPED_TRACE(arguments[0]);
        Child child = startScenario(arguments);
        std::string ready = readLine(child);
        NativeWindowId window = windowOfLine(ready);
        ASSERT_NE(window, 0u) << ready;
        sleepMs(200);  // some frames drawn
        run("xdotool windowclose " + std::to_string(window) + " 2>&1");
        EXPECT_EQ(finish(child), 0);
        Geometry after = screenGeometry();
        EXPECT_EQ(after.width, screen.width);
        EXPECT_EQ(after.height, screen.height);
    }
}

// A program that handles its close sees it as a flag and ends in its own time:
// the window manager's close leaves the window there until then; a destroyed
// window is gone, and the program's later GL calls and swaps do no harm.
TEST(NativeWindowProcess, AProgramThatHandlesTheCloseReadsItAsAFlag)
{
    struct Case {
        const char* name;
        bool destroy;
        const char* closed;  // the program's line after the close, without the window
    };
    for (Case c : {Case{"the window manager's close", false, "closed there=1"},
                   Case{"destroyed by another program", true, "closed there=0"}}) {
        SCOPED_TRACE(c.name);
        Child child = startScenario({"handled", "640", "480"});
        std::string ready = readLine(child);
        NativeWindowId window = windowOfLine(ready);
        ASSERT_NE(window, 0u) << ready;
        sleepMs(200);
        if (c.destroy)
            run("xdotool windowclose " + std::to_string(window) + " 2>&1");
        else
            run("xdotool windowfocus --sync " + std::to_string(window) + " key alt+F4 2>&1");
        EXPECT_EQ(readLine(child), c.closed);
        EXPECT_EQ(finish(child), 7) << "the program ends in its own time";
        EXPECT_TRUE(waitUntilWindowGone(window));
    }
}

// Created in full screen before the input and clock start (no desktop size taken
// yet): leaving with no size still finds the mode to go back to.
TEST(NativeWindowProcess, LeavingAFullScreenMadeBeforeTheInputStartGoesBack)
{
    Geometry screen = screenGeometry();
    offer800x600();
    Child child = startScenario({"created-full-screen", "800", "600"});
    std::string report = readLine(child);
    EXPECT_EQ(report, "entered=1 left=0 screen=" + std::to_string(screen.width) + "x" + std::to_string(screen.height));
    EXPECT_EQ(finish(child), 0);
    EXPECT_EQ(screenGeometry().width, screen.width);
}

// A temporary mode is undone when a signal ends the program, which then ends by
// that signal.
TEST(NativeWindowProcess, TheSignalsThatEndTheProgramPutTheModeBack)
{
    Geometry screen = screenGeometry();
    offer800x600();
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        Child child = startScenario({"full-screen", "800", "600"});
        std::string ready = readLine(child);
        ASSERT_NE(ready.find("fullscreen=1"), std::string::npos) << ready;
        ASSERT_EQ(screenGeometry().width, 800);
        kill(child.pid, signalNumber);
        int status = 0;
        for (int waitedMs = 0; waitedMs < 5000 && waitpid(child.pid, &status, WNOHANG) != child.pid; waitedMs += 20)
            sleepMs(20);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber)
            << "signal " << signalNumber << ", status " << status;
        if (!WIFSIGNALED(status) && !WIFEXITED(status)) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
        }
        close(child.output);
        Geometry after = screenGeometry();
        EXPECT_EQ(after.width, screen.width) << "signal " << signalNumber;
        EXPECT_EQ(after.height, screen.height) << "signal " << signalNumber;
        run("xrandr -s " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " 2>&1");
    }
}

// --- the scenarios, run in the child ---

// Pumps and draws until the window's close message ends the process; 3 after 20 s.
[[noreturn]] void runUntilClosed()
{
    for (int frame = 0; frame < 2000; frame++) {
        pumpNativeWindowMessages();
        initNativeGlState();
        swapNativeWindow();
        sleepMs(10);
    }
    std::exit(3);
}

int runScenario(int argc, char** argv)
{
    std::string name = argv[0];
    if (name == "created-full-screen" && argc >= 3) {
        // Before initInputAndClock: no desktop size is known yet.
        if (!createNativeWindow(TITLE, std::atoi(argv[1]), std::atoi(argv[2]), 24, true)) return 3;
        settle();
        bool entered = nativeWindow.fullscreen;
        setFullscreen(false, 0, 0);
        settle();
        int widthPx = 0;
        int heightPx = 0;
        platformCurrentScreenSize(nativeWindow.display, widthPx, heightPx);
        std::printf("entered=%d left=%d screen=%dx%d\n", int(entered), int(nativeWindow.fullscreen), widthPx, heightPx);
        std::fflush(stdout);
        return 0;
    }
    initInputAndClock();
    if (name == "run" && argc >= 4) {
        createNativeWindow(TITLE, std::atoi(argv[1]), std::atoi(argv[2]), 24, std::atoi(argv[3]) != 0);
        if (!nativeWindow.window) {
            std::printf("no window\n");
            return 3;
        }
        initNativeGlState();
        swapNativeWindow();
        settle();
        std::printf("window=%lu fullscreen=%d\n", nativeWindow.window, int(nativeWindow.fullscreen));
        std::fflush(stdout);
        runUntilClosed();
    }
    if (name == "full-screen" && argc >= 3) {
        createNativeWindow(TITLE, 640, 480, 24, false);
        settle();
        setFullscreen(true, std::atoi(argv[1]), std::atoi(argv[2]));
        settle();
        std::printf("window=%lu fullscreen=%d\n", nativeWindow.window, int(nativeWindow.fullscreen));
        std::fflush(stdout);
        runUntilClosed();
    }
    if (name == "handled" && argc >= 3) {
        // A program of its own frame loop: beginNativeWindowFrame, drawing, swap,
        // until the close; then a few more frames, as a program that saves first.
        if (!createNativeWindow(TITLE, std::atoi(argv[1]), std::atoi(argv[2]), 24, false)) return 3;
        setNativeWindowCloseHandled(true);
        settle();
        std::printf("window=%lu\n", nativeWindow.window);
        std::fflush(stdout);
        for (int frame = 0; frame < 2000 && !nativeWindowCloseRequested(); frame++) {
            beginNativeWindowFrame();
            initNativeGlState();
            swapNativeWindow();
            sleepMs(10);
        }
        if (!nativeWindowCloseRequested()) return 3;
        std::printf("closed there=%d\n", int(nativeWindow.window != 0));
        std::fflush(stdout);
        for (int frame = 0; frame < 5; frame++) {
            beginNativeWindowFrame();
            initNativeGlState();
            swapNativeWindow();
        }
        return 7;
    }
    if (name == "resize-without-window" && argc >= 2) {
        if (chdir(argv[1]) != 0) return 4;
        resizeNativeWindow(0, 0, 100, 100);
        return 5;
    }
    std::fprintf(stderr, "unknown scenario %s\n", name.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0) return runScenario(argc - 2, argv + 2);
    if (const char* folder = std::getenv("VORLAK_SCREENSHOTS")) screenshotFolder = folder;
    initInputAndClock();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
