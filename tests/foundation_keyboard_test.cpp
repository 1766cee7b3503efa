// The X11 keyboard layer against a real X server (run under Xvfb): keys are typed
// with xdotool into our own GLUT window and read back as virtual-key snapshots.
// There is no window manager, as on a bare X server.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/system.h"

namespace {

Window gameWindow = 0;

void pump()
{
    for (int i = 0; i < 5; i++) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void xdotool(const std::string& arguments)
{
    std::string command = "xdotool " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    pump();
}

void focusGameWindow() { xdotool("windowfocus --sync " + std::to_string(gameWindow)); }

uint8_t keyState(int code)
{
    uint8_t state[256];
    platformReadKeyboard(state);
    return state[code];
}

struct Keyboard : ::testing::Test {
    static void SetUpTestSuite()
    {
        static char name[] = "keyboard-test";
        static char* arguments[] = {name, nullptr};
        int count = 1;
        glutInit(&count, arguments);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
        glutInitWindowSize(320, 240);
        glutCreateWindow("keyboard test");
        glutDisplayFunc([] { glutSwapBuffers(); });
        pump();
        gameWindow = Window(glXGetCurrentDrawable());
        ASSERT_TRUE(platformAttachWindow());
    }
    void SetUp() override { focusGameWindow(); }
};

TEST_F(Keyboard, PressAndReleaseSetBitSevenAndFlipTheToggle)
{
    uint8_t before = keyState('Q');
    xdotool("keydown q");
    uint8_t down = keyState('Q');
    EXPECT_TRUE(down & 0x80);
    EXPECT_NE(down & 1, before & 1);
    xdotool("keyup q");
    uint8_t up = keyState('Q');
    EXPECT_FALSE(up & 0x80);
    EXPECT_EQ(up & 1, down & 1);
}

// Two taps between two reads flip the toggle twice; they must still read as a tap.
TEST_F(Keyboard, TwoTapsBetweenTwoReadsReadAsATap)
{
    uint8_t before = keyState('Q');
    ASSERT_FALSE(before & 0x80);
    xdotool("key --delay 5 q q");
    uint8_t after = keyState('Q');
    EXPECT_FALSE(after & 0x80);
    EXPECT_NE(after & 1, before & 1) << "two quick taps read as no tap";
}

TEST_F(Keyboard, AutoRepeatIsNotANewPress)
{
    xdotool("keydown z");
    uint8_t first = keyState('Z');
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // past the repeat delay
    pump();
    uint8_t later = keyState('Z');
    xdotool("keyup z");
    EXPECT_TRUE(later & 0x80);
    EXPECT_EQ(later & 1, first & 1);
}

TEST_F(Keyboard, KeyCodesByKey)
{
    // Keypad keys never read as digits or arrows. The codes are written out as
    // numbers on purpose: they are the virtual-key numbers the game is built on.
    struct Case { const char* key; int code; int notCode; } cases[] = {
        {"KP_8", 104, 38}, {"KP_5", 101, '5'}, {"KP_4", 100, 37}, {"KP_6", 102, 39}, {"KP_2", 98, 40},
        {"8", '8', 104}, {"Up", 38, 104}, {"Escape", 27, 0}, {"Return", 13, 0}, {"space", 32, 0},
        {"F5", 0x74, 0}, {"Prior", 33, 0}, {"End", 35, 0}, {"Shift_L", 160, 0}, {"Control_R", 163, 0},
        {"comma", 0xBC, 0}, {"BackSpace", 8, 0},
    };
    for (const Case& c : cases) {
        xdotool(std::string("keydown ") + c.key);
        EXPECT_TRUE(keyState(c.code) & 0x80) << c.key;
        if (c.notCode) {
            EXPECT_FALSE(keyState(c.notCode) & 0x80) << c.key;
        }
        xdotool(std::string("keyup ") + c.key);
        EXPECT_FALSE(keyState(c.code) & 0x80) << c.key;
    }
}

TEST_F(Keyboard, GenericModifierFollowsEitherSide)
{
    xdotool("keydown Shift_L");
    EXPECT_TRUE(keyState(16) & 0x80);
    xdotool("keydown Shift_R");
    xdotool("keyup Shift_L");
    EXPECT_TRUE(keyState(16) & 0x80);
    xdotool("keyup Shift_R");
    EXPECT_FALSE(keyState(16) & 0x80);
}

TEST_F(Keyboard, FocusLossReleasesEveryKey)
{
    xdotool("keydown d");
    ASSERT_TRUE(keyState('D') & 0x80);
    Display* display = glXGetCurrentDisplay();
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XFlush(display);
    pump();
    EXPECT_FALSE(keyState('D') & 0x80);
    focusGameWindow();
    xdotool("keyup d");
}

// Without a window manager the focus is PointerRoot and the keyboard follows the
// pointer. Where the window holds the focus itself, the keyboard stays with it.
TEST_F(Keyboard, PointerLeavingTakesTheKeyboardOnlyWhenItFollowsThePointer)
{
    Display* display = glXGetCurrentDisplay();
    struct Case { bool focusFollowsPointer; bool heldAfterLeaving; } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        if (c.focusFollowsPointer) {
            XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
            XFlush(display);
        }
        xdotool("mousemove --window " + std::to_string(gameWindow) + " 160 120");
        xdotool("keydown d");
        ASSERT_TRUE(keyState('D') & 0x80) << "follows pointer " << c.focusFollowsPointer;
        xdotool("mousemove 1200 1000");  // outside the 320 x 240 window
        EXPECT_EQ(bool(keyState('D') & 0x80), c.heldAfterLeaving) << "follows pointer " << c.focusFollowsPointer;
        xdotool("keyup d");  // out there, the release goes to another window or ours
        EXPECT_FALSE(keyState('D') & 0x80) << "follows pointer " << c.focusFollowsPointer;
        xdotool("mousemove --window " + std::to_string(gameWindow) + " 160 120");
        EXPECT_FALSE(keyState('D') & 0x80) << "follows pointer " << c.focusFollowsPointer;
        focusGameWindow();
    }
}

// The focus as the gamepads ask for it: the window holding the focus has it;
// with the focus following the pointer, only while the pointer is inside; with
// the focus on another window, not at all.
TEST_F(Keyboard, WindowHasTheFocusOnlyWhenItHoldsTheKeyboard)
{
    Display* display = glXGetCurrentDisplay();
    EXPECT_TRUE(platformWindowHasFocus()) << "focused on the game window";
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XFlush(display);
    xdotool("mousemove --window " + std::to_string(gameWindow) + " 160 120");
    EXPECT_TRUE(platformWindowHasFocus()) << "focus following the pointer, pointer inside";
    xdotool("mousemove 1200 1000");
    EXPECT_FALSE(platformWindowHasFocus()) << "focus following the pointer, pointer outside";
    Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 400, 400, 50, 50, 0, 0, 0);
    XMapWindow(display, other);
    XSync(display, False);
    xdotool("windowfocus --sync " + std::to_string(other));
    xdotool("mousemove --window " + std::to_string(gameWindow) + " 160 120");
    EXPECT_FALSE(platformWindowHasFocus()) << "another window holds the focus";
    XDestroyWindow(display, other);
    XSync(display, False);
    focusGameWindow();
    EXPECT_TRUE(platformWindowHasFocus());
}

// A window of its own, then a keyboard connection to a display that is not there.
[[noreturn]] void attachOnAMissingDisplay()
{
    static char name[] = "keyboard-test";
    static char* arguments[] = {name, nullptr};
    int count = 1;
    glutInit(&count, arguments);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutCreateWindow("attach test");
    setenv("DISPLAY", ":4093", 1);
    bool attached = platformAttachWindow();
    std::_Exit(attached ? 1 : 0);
}

// Fresh processes, so that nothing is attached yet: each failure leaves one line.
TEST(KeyboardAttach, FailuresSayWhyOnStandardError)
{
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(std::_Exit(platformAttachWindow() ? 1 : 0), ::testing::ExitedWithCode(0),
                "Vorlak: no window to read the keyboard of; the keyboard is off\\.");
    EXPECT_EXIT(attachOnAMissingDisplay(), ::testing::ExitedWithCode(0),
                "Vorlak: cannot open a keyboard connection to the X display \":4093\"; the keyboard is off\\.");
}

}  // namespace
