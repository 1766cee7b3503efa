// Frames that would look the same are not drawn, and frames that change are
// drawn whole or only where they change: scripted sessions through every screen
// on the real displayFrame (updateFrame, the drawing only when the draw list
// changed, in part where the server can show rectangles, the swap otherwise),
// and at every frame the window compared with a full drawing of that frame's
// state made for the comparison, pixel for pixel: a part left stale fails. Under
// Xvfb (which has GLX_MESA_copy_sub_buffer) with the game's pictures and fonts,
// on the null platform.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xutil.h>  // Required for: XGetPixel()

#include <algorithm>  // Required for: min(), max()
#include <cstdio>  // Required for: remove()
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frame_cycle.h"
#include "app/replay.h"
#include "app/startup.h"
#include "app/window.h"
#include "game/computer_player.h"
#include "game/piece_catalogue.h"
#include "game/player.h"
#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/settings.h"
#include "ground/state/view_size.h"
#include "platform/system_null.h"
#include "screens/main_menu.h"
#include "screens/scores_view.h"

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
    int inPart = 0;       // of the frames drawn, those that redrew and showed only what changed
};

// One frame of the game's own cycle after `input`, then the check: the front
// buffer against the frame's state drawn whole into the back buffer.
// The clock's step between frames.
int64_t frameStepMs = 16;

void runFrame(Session& session, const std::string& what, const std::function<void()>& input = [] {})
{
    input();
    nullAdvanceMs(frameStepMs);
    const int64_t drawnBefore = framesDrawn, inPartBefore = framesShownInPart;
    displayFrame();
    session.frames++;
    session.drawn += int(framesDrawn - drawnBefore);
    session.inPart += int(framesShownInPart - inPartBefore);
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
        seedPieces(3);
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
    EXPECT_GT(session.inPart, 0) << "the hovered buttons were drawn whole";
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
    // Its text keeps its length and place: only its bytes tell the pictures apart.
    runFrame(session, "player 1's score set to 123", [] { players[0].score = 123; });
    const int drawnBeforeScore = session.drawn;
    runFrame(session, "player 1's score set to 456", [] { players[0].score = 456; });
    EXPECT_EQ(session.drawn, drawnBeforeScore + 1) << "a new score of as many digits was not drawn";
    const int drawnBeforeBlink = session.drawn;
    runFrames(session, 140, "a lost player's blink");
    EXPECT_GE(session.drawn - drawnBeforeBlink, 4) << "the blink was not shown changing";
    runFrame(session, "pointer onto the return button", [] { pointAt(850, 668); });
    runFrame(session, "pointer off it", [] { pointAt(100, 700); });
    tapKey(session, KEY_ESCAPE, "Escape back to the menu");
    EXPECT_FALSE(inGame);
    runFrames(session, 3, "menu again");
    EXPECT_EQ(session.mismatches, 0);
    EXPECT_GT(session.inPart, session.drawn / 2) << "the boards' changes were drawn whole";
}

// A change of what the menu shows that no input makes, between two frames of a
// menu left alone. New things the menu shows get a row here.
struct MenuChange {
    const char* what;
    void (*change)();
    void (*undo)();
};

const MenuChange MENU_CHANGES[] = {
    {"seat 2 given to the computer: its key line says so",
     [] { setComputerSeat(1, true, COMPUTER_NORMAL); },
     [] { setComputerSeat(1, false, COMPUTER_NORMAL); }},
    {"seat 3 given to the computer", [] { setComputerSeat(2, true, COMPUTER_HARD); },
     [] { setComputerSeat(2, false, COMPUTER_HARD); }},
    {"a key line keeps its letters in another order: the same length and width",
     [] { keyHelpLabels[0] = "  Touches J 1 : Z Q S X D"; },
     [] { keyHelpLabels[0] = "  Touches J 1 : Z Q S D X"; }},
    {"the speed changes without a click", [] { speedLevel = 2; }, [] { speedLevel = 1; }},
    {"the best scores shown", [] { scoresViewShown = true; }, [] { scoresViewShown = false; }},
};

TEST_F(Unchanged, MenuChangesThatNoInputMakesAreShown)
{
    for (const MenuChange& row : MENU_CHANGES) {
        Session session;
        runFrames(session, 3, std::string("menu before: ") + row.what);
        const int drawnBefore = session.drawn;
        runFrame(session, row.what, row.change);
        EXPECT_EQ(session.drawn, drawnBefore + 1) << row.what << ": not drawn";
        runFrames(session, 3, std::string("menu after: ") + row.what);
        runFrame(session, std::string("undone: ") + row.what, row.undo);
        EXPECT_EQ(session.drawn, drawnBefore + 2) << row.what << ": its undoing not drawn";
        EXPECT_EQ(session.mismatches, 0) << row.what;
    }
}

// The best scores opened with T, a game ending that adds a score while they
// are shown, a score of as many digits, then any key closing them.
TEST_F(Unchanged, TheBestScoresViewShowsEveryChange)
{
    clearBestScores(bestScores);
    Session session;
    runFrames(session, 2, "menu");
    tapKey(session, KEY_T, "T shows the best scores");
    ASSERT_TRUE(scoresViewShown);
    runFrames(session, 5, "best scores left alone");
    const int drawnAlone = session.drawn;
    runFrames(session, 30, "best scores left alone");
    EXPECT_EQ(session.drawn, drawnAlone) << "the best scores are drawn again untouched";
    runFrame(session, "a score added to the shown table", [] {
        bestScores.tables[0][1].count = 1;
        bestScores.tables[0][1].entries[0] = ScoreEntry{1200, "2027-01-03T14:08", 1, false};
    });
    runFrame(session, "the score replaced by one of as many digits",
             [] { bestScores.tables[0][1].entries[0].score = 3400; });
    EXPECT_EQ(session.drawn, drawnAlone + 2);
    runFrame(session, "pointer over the buttons under the view", [] { pointAt(300, 400); });
    tapKey(session, KEY_SPACE, "space closes the view");
    EXPECT_FALSE(scoresViewShown);
    runFrames(session, 3, "menu again");
    clearBestScores(bestScores);
    EXPECT_EQ(session.mismatches, 0);
}

TEST_F(Unchanged, PauseAndItsEndShowEveryChange)
{
    Session session;
    runFrames(session, 2, "menu");
    click(session, 300, 400, "3 JOUEURS");
    ASSERT_TRUE(inGame);
    runFrame(session, "pointer off the return button", [] { pointAt(100, 700); });
    tapKey(session, KEY_Q, "player 1 left");
    runFrames(session, 10, "pieces fall");
    tapKey(session, KEY_P, "P pauses");
    ASSERT_TRUE(gamePaused);
    const int drawnPaused = session.drawn;
    // Keys of the players and the falls' time do nothing while paused.
    tapKey(session, KEY_S, "player 1 hard drop, paused");
    tapKey(session, KEY_H, "player 2 hard drop, paused");
    runFrames(session, 90, "paused");
    EXPECT_EQ(session.drawn, drawnPaused) << "a paused game is drawn again";
    runFrame(session, "pointer onto the return button, paused", [] { pointAt(850, 668); });
    runFrame(session, "pointer off it, paused", [] { pointAt(100, 700); });
    tapKey(session, KEY_P, "P again ends the pause");
    EXPECT_FALSE(gamePaused);
    tapKey(session, KEY_S, "player 1 hard drop after the pause");
    runFrames(session, 40, "pieces fall after the pause");
    // Paused again and left by Escape: the menu comes back, unpaused.
    tapKey(session, KEY_P, "P pauses again");
    tapKey(session, KEY_ESCAPE, "Escape from the pause");
    EXPECT_FALSE(inGame);
    runFrames(session, 3, "menu after the pause");
    EXPECT_EQ(session.mismatches, 0);
    EXPECT_GT(session.inPart, 0);
}

TEST_F(Unchanged, AGameWithTheComputerShowsEveryChange)
{
    setComputerSeat(1, true, COMPUTER_HARD);
    Session session;
    runFrames(session, 2, "menu with a computer seat");
    click(session, 300, 500, "2 JOUEURS");
    ASSERT_TRUE(inGame);
    runFrame(session, "pointer off the return button", [] { pointAt(100, 700); });
    const int drawnBefore = session.drawn;
    runFrames(session, 240, "the computer plays seat 2");
    EXPECT_GT(session.drawn - drawnBefore, 20) << "the computer's moves were not shown";
    tapKey(session, KEY_ESCAPE, "Escape back to the menu");
    setComputerSeat(1, false, COMPUTER_HARD);
    runFrames(session, 2, "menu with the seat back");
    EXPECT_EQ(session.mismatches, 0);
}

// The damage of a piece that falls one row on an empty board: one rectangle
// around the piece's old and new cells, a pixel or two wider, and nothing else
// of the board or its panels.
TEST_F(Unchanged, APieceFallingOneRowIsRedrawnAloneWhereItWasAndIs)
{
    Session session;
    runFrames(session, 2, "menu");
    click(session, 300, 600, "1 JOUEUR");
    ASSERT_TRUE(inGame);
    runFrame(session, "pointer off the return button", [] { pointAt(100, 700); });
    Player& player = players[0];
    static DrawList before, after;
    fillFramePicture(before);
    player.row--;
    fillFramePicture(after);
    player.row++;
    int left = 1 << 30, right = -(1 << 30), bottom = 1 << 30, top = -(1 << 30);
    for (int i = 0; i < 4; i++) {
        const int x = player.originX + 20 * pieceCellColumn(player.kind, player.rotation, i, player.column);
        const int y = player.originY + 20 * pieceCellRow(player.kind, player.rotation, i, player.row);
        left = std::min(left, x);
        right = std::max(right, x + 20);
        bottom = std::min(bottom, y - 20);  // a row lower after the fall
        top = std::max(top, y + 20);
    }
    DrawDamage damage;
    ASSERT_TRUE(findDrawDamage(after, before, damage)) << "a falling piece redraws the whole picture";
    ASSERT_EQ(damage.count, 1);
    EXPECT_LE(damage.x[0], left);
    EXPECT_GE(damage.x[0], left - 2);
    EXPECT_GE(damage.x[0] + damage.width[0], right);
    EXPECT_LE(damage.x[0] + damage.width[0], right + 2);
    EXPECT_LE(damage.y[0], bottom);
    EXPECT_GE(damage.y[0], bottom - 2);
    EXPECT_GE(damage.y[0] + damage.height[0], top);
    EXPECT_LE(damage.y[0] + damage.height[0], top + 2);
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
    const int inPartBefore = session.inPart;
    runFrame(session, "an expose", [] { nullRedrawRequested = true; });
    EXPECT_EQ(session.inPart, inPartBefore) << "an expose was answered by a part of the picture";
    runFrame(session, "a resize to 800 x 600", [] { onReshape(800, 600); });
    runFrames(session, 3, "at 800 x 600");
    runFrame(session, "back to 1024 x 768", [] { onReshape(1024, 768); });
    EXPECT_EQ(session.mismatches, 0);
}

// Frames with no input to play (a replay paused, waiting for its next frame's
// time, or over) change nothing and must show nothing new: a game shown, then
// a replay that is over from its first frame. Last of the suite: the frames'
// input then goes back to the live platform.
TEST_F(Unchanged, FramesWithoutInputShowNothingNew)
{
    Session session;
    runFrames(session, 2, "menu");
    click(session, 300, 400, "3 JOUEURS");
    ASSERT_TRUE(inGame);
    runFrames(session, 5, "the game");
    // The last frame with input is drawn: the list it replaced differs.
    const int drawnBeforeHover = session.drawn;
    runFrame(session, "pointer onto the return button", [] { pointAt(850, 668); });
    ASSERT_EQ(session.drawn, drawnBeforeHover + 1);
    // A record's settings and no frame.
    const std::string path = ::testing::TempDir() + "vorlak_no_frames.vrec";
    {
        std::ifstream source(std::string(VORLAK_TEST_DATA) + "/replays/three_players.vrec");
        std::ofstream record(path);
        std::string line;
        while (std::getline(source, line)) {
            record << line << "\n";
            if (line == "frames") break;
        }
    }
    // The keyboard as a process starts with it: no key ever pressed, so that the
    // presses of the earlier tests do not reach the replay's Escape.
    const uint8_t noKeys[256] = {};
    nullSetKeyboard(noKeys);
    GameOptions options;
    options.replayPath = path;
    unsigned seed = 0;
    ASSERT_TRUE(openInputFile(options, seed));
    const int drawnBefore = session.drawn;
    runFrames(session, 10, "no input");
    EXPECT_EQ(session.drawn, drawnBefore) << "frames without input were drawn";
    EXPECT_EQ(session.mismatches, 0);
    frameInputSource = INPUT_LIVE;
    std::remove(path.c_str());
}

}  // namespace
