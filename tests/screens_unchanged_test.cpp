// Frames that would look the same are not drawn: scripted sessions through every
// screen on the real displayFrame (updateFrame, the drawing only when the state
// changed, the swap), and at every frame the window's front buffer compared with
// a full drawing of that frame's state made for the comparison, pixel for pixel.
// Under Xvfb with the game's pictures and fonts, on the null platform.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xutil.h>  // Required for: XGetPixel()

#include <cstdlib>  // Required for: srand()
#include <functional>
#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "app/startup.h"
#include "app/window.h"
#include "game/player.h"
#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/settings.h"
#include "ground/state/view_size.h"
#include "platform/system_null.h"

namespace {

const int WINDOW_WIDTH = 1024, WINDOW_HEIGHT = 768;

// The back buffer, R,G,B, bottom row first.
std::vector<uint8_t> readBackBuffer()
{
    std::vector<uint8_t> bytes(size_t(WINDOW_WIDTH) * WINDOW_HEIGHT * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

// What the window shows, as the X server holds it (the front buffer of this
// renderer), in the same layout. The request goes on GL's own connection, after
// the swap's.
std::vector<uint8_t> readWindow()
{
    Display* display = glXGetCurrentDisplay();
    XImage* image = XGetImage(display, glXGetCurrentDrawable(), 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, AllPlanes, ZPixmap);
    std::vector<uint8_t> bytes(size_t(WINDOW_WIDTH) * WINDOW_HEIGHT * 3);
    if (!image) {
        ADD_FAILURE() << "cannot read the window";
        return bytes;
    }
    for (int y = 0; y < WINDOW_HEIGHT; y++)
        for (int x = 0; x < WINDOW_WIDTH; x++) {
            const unsigned long pixel = XGetPixel(image, x, WINDOW_HEIGHT - 1 - y);
            uint8_t* rgb = &bytes[(size_t(y) * WINDOW_WIDTH + size_t(x)) * 3];
            rgb[0] = uint8_t((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
            rgb[1] = uint8_t((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
            rgb[2] = uint8_t((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        }
    XDestroyImage(image);
    return bytes;
}

struct Session {
    int frames = 0;       // frames run
    int drawn = 0;        // of them, frames drawn
    int mismatches = 0;   // frames whose window differed from their full drawing
};

// One frame of the game's own cycle after `input`, then the check: the front
// buffer against the frame's state drawn whole into the back buffer.
void runFrame(Session& session, const std::string& what, const std::function<void()>& input = [] {})
{
    input();
    nullAdvanceMs(16);
    const int64_t drawnBefore = framesDrawn;
    displayFrame();
    session.frames++;
    session.drawn += int(framesDrawn - drawnBefore);
    const std::vector<uint8_t> shown = readWindow();
    static DrawList fullList;
    fillFramePicture(fullList);
    drawDrawList(fullList);
    const std::vector<uint8_t> full = readBackBuffer();
    int differing = 0;
    for (size_t i = 0; i < shown.size(); i += 3)
        differing += shown[i] != full[i] || shown[i + 1] != full[i + 1] || shown[i + 2] != full[i + 2];
    if (differing > 0) {
        session.mismatches++;
        ADD_FAILURE() << "frame " << session.frames << " (" << what << "): " << differing
                      << " pixels on screen differ from the frame's full drawing";
    }
}

void runFrames(Session& session, int count, const std::string& what)
{
    for (int i = 0; i < count; i++) runFrame(session, what);
}

void pointAt(int x, int yFromBottom) { onMouseMove(x, 768 - yFromBottom); }

void click(Session& session, int x, int y, const std::string& what)
{
    runFrame(session, what + ": pointer there", [&] { pointAt(x, y); });
    runFrame(session, what + ": press and release", [] {
        reportMouseButton(mouseState, MOUSE_BUTTON_LEFT, true);
        reportMouseButton(mouseState, MOUSE_BUTTON_LEFT, false);
    });
}

void tapKey(Session& session, int code, const std::string& what)
{
    runFrame(session, what + " down", [code] { nullPressKey(code); });
    runFrame(session, what + " up", [code] { nullReleaseKey(code); });
}

struct Unchanged : ::testing::Test {
    static void SetUpTestSuite()
    {
        runStaticStartUp();
        openWindow(1024, 768, "04-Vorlak");
        onReshape(1024, 768);
        loadGameAssets();
        // The whole window on the screen, where the server can read it back,
        // and mapped.
        glutPositionWindow(0, 0);
        for (int i = 0; i < 20; i++) {
            glutMainLoopEvent();
            glFinish();
        }
    }
    void SetUp() override
    {
        std::srand(3);
        nullResetKeyboard();
        initKeyboard(frameClock);
        inGame = false;
        speedLevel = 1;
        pointAt(900, 60);
        askForRedraw();
    }
};

TEST_F(Unchanged, MenuHoverAndClicksShowEveryChangeAndNothingElse)
{
    Session session;
    runFrames(session, 2, "menu, pointer away");
    const int drawnIdle = session.drawn;
    runFrames(session, 30, "menu left alone");
    EXPECT_EQ(session.drawn, drawnIdle) << "a menu nobody touches is drawn again";
    runFrame(session, "pointer onto 3 JOUEURS", [] { pointAt(300, 400); });
    runFrame(session, "pointer within 3 JOUEURS", [] { pointAt(310, 405); });
    runFrame(session, "pointer off the buttons", [] { pointAt(900, 60); });
    click(session, 500, 250, "the speed button");
    click(session, 500, 250, "the speed button again");
    runFrames(session, 5, "menu after the clicks");
    EXPECT_EQ(speedLevel, 0);
    EXPECT_EQ(session.mismatches, 0);
    EXPECT_LT(session.drawn, session.frames / 2);
}

TEST_F(Unchanged, GamesFromStartToLossAndBackShowEveryChange)
{
    Session session;
    runFrames(session, 2, "menu");
    click(session, 300, 500, "2 JOUEURS");
    ASSERT_TRUE(inGame);
    runFrame(session, "pointer off the return button", [] { pointAt(100, 700); });
    // Player 1 moves and drops; falls happen on their own between the keys.
    for (int i = 0; i < 6; i++) {
        tapKey(session, KEY_Q, "player 1 left");
        runFrames(session, 20, "player 1's piece falls");
        tapKey(session, KEY_S, "player 1 hard drop");
    }
    // Player 2 drops on the spot until the stack reaches the top: rows fill, the
    // score changes, then "Perdu !!!" blinks.
    for (int i = 0; i < 40 && !players[1].gameOver; i++) tapKey(session, KEY_H, "player 2 hard drop");
    ASSERT_TRUE(players[1].gameOver) << "player 2 did not lose";
    // In play a score changes with the board; a score that changes alone must
    // still be shown.
    runFrame(session, "player 1's score alone changes", [] { players[0].score += 100; });
    const int drawnBeforeBlink = session.drawn;
    runFrames(session, 140, "a lost player's blink");
    EXPECT_GE(session.drawn - drawnBeforeBlink, 4) << "the blink was not shown changing";
    runFrame(session, "pointer onto the return button", [] { pointAt(850, 668); });
    runFrame(session, "pointer off it", [] { pointAt(100, 700); });
    tapKey(session, KEY_ESCAPE, "Escape back to the menu");
    EXPECT_FALSE(inGame);
    runFrames(session, 3, "menu again");
    EXPECT_EQ(session.mismatches, 0);
}

TEST_F(Unchanged, ResizeAndExposeDrawAgain)
{
    Session session;
    runFrames(session, 3, "menu");
    // An expose after which the window's content is lost, as when a window that
    // covered it goes: painted red here; the window system's request must redraw it.
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    XSetWindowBackground(display, window, 0xFF0000);
    XClearWindow(display, window);
    XSetWindowBackground(display, window, 0);
    XSync(display, False);
    runFrame(session, "an expose", [] { nullRedrawRequested = true; });
    runFrame(session, "a resize to 800 x 600", [] { onReshape(800, 600); });
    runFrames(session, 3, "at 800 x 600");
    runFrame(session, "back to 1024 x 768", [] { onReshape(1024, 768); });
    EXPECT_EQ(session.mismatches, 0);
}

}  // namespace
