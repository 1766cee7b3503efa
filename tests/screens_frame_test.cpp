// The menu, the game screen and the frame cycle with scripted input on the null
// platform, drawn for real under Xvfb with the game's pictures and fonts. Every
// check reads back the frame just drawn, before any swap.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "ground/state/frame_clock.h"
#include "app/frame_cycle.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/settings.h"
#include "app/startup.h"
#include "app/window.h"
#include "game/computer_player.h"
#include "game/player.h"
#include "media/fonts/glyph_font.h"
#include "media/pictures/sprite.h"
#include "media/pictures/texture.h"
#include "screens/media_slots.h"
#include "platform/system_null.h"
#include "screens/game_screen.h"
#include "screens/main_menu.h"

namespace {

struct Rgb { int r, g, b; };

Rgb pixelAt(int x, int y)
{
    uint8_t p[4];
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

std::vector<uint8_t> readBox(int x, int y, int width, int height)
{
    std::vector<uint8_t> bytes(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

struct Screens : ::testing::Test {
    static void SetUpTestSuite()
    {
        runStaticStartUp();
        openWindow(1024, 768, "screens test");
        onReshape(1024, 768);
        loadGameAssets();
    }
    void SetUp() override
    {
        nullResetKeyboard();
        initKeyboard(frameClock);  // a fresh snapshot: no tap left over from the last test
        inGame = false;
        speedLevel = 0;
        playerCount = 0;
        pointAt(900, 60);  // clear of every button
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
        pointAt(900, 60);
        frame();
        frame();
    }
    // Moves the pointer to a logical position (y upward).
    static void pointAt(int x, int y) { onMouseMove(x, 768 - y); }
    static void press() { onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, mouseState.reportedX, 768 - mouseState.reportedY); }
    static void release() { onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, mouseState.reportedX, 768 - mouseState.reportedY); }
    // The frame cycle's own drawing half, stopped before the swap so the
    // picture can be read back.
    static void frame(int64_t elapsedMs = 16)
    {
        nullAdvanceMs(elapsedMs);
        drawFrame();
    }
    // A click held for one frame at a logical position.
    static void clickAt(int x, int y)
    {
        pointAt(x, y);
        press();
        frame();
        release();
        frame();
    }
};

TEST_F(Screens, HoverBoxEdgesCountAsInside)
{
    // The speed button at (500, 250): its picture drawn at 0.7 gives the hover box.
    const Texture& bar = textureSlots[SLOT_BAR_3];
    int halfWidth = int(0.5f * 0.7f * float(bar.width));
    int halfHeight = int(0.5f * 0.7f * float(bar.height));
    ASSERT_EQ(float(halfWidth), 0.5f * 0.7f * float(bar.width)) << "the test wants whole-pixel edges";
    ASSERT_EQ(float(halfHeight), 0.5f * 0.7f * float(bar.height));
    struct Case { int x, y; bool inside; } cases[] = {
        {500 - halfWidth, 250, true},     {500 + halfWidth, 250, true},
        {500 - halfWidth - 1, 250, false}, {500 + halfWidth + 1, 250, false},
        {500, 250 - halfHeight, true},    {500, 250 + halfHeight, true},
        {500, 250 + halfHeight + 1, false}, {500 + halfWidth, 250 - halfHeight, true},
    };
    for (const Case& c : cases) {
        int before = speedLevel;
        clickAt(c.x, c.y);
        EXPECT_EQ(speedLevel != before, c.inside) << "pointer at " << c.x << ", " << c.y;
    }
}

TEST_F(Screens, HeldButtonActsOnceAndPressingOutsideDoesNothing)
{
    pointAt(500, 250);
    press();
    for (int i = 0; i < 5; i++) frame();
    release();
    frame();
    EXPECT_EQ(speedLevel, 1);

    pointAt(500, 150);  // between the speed and quit buttons
    press();
    frame();
    pointAt(500, 250);
    frame();
    frame();
    release();
    frame();
    EXPECT_EQ(speedLevel, 1);
}

TEST_F(Screens, SpeedCyclesBackToLentAndTheLabelFollows)
{
    // The speed word is drawn in the frame of the click: compare the label area
    // with the frames after each click.
    std::vector<std::vector<uint8_t>> labels;
    for (int expected : {1, 2, 0}) {
        pointAt(500, 250);
        press();
        frame();
        EXPECT_EQ(speedLevel, expected);
        labels.push_back(readBox(400, 240, 200, 20));
        release();
        frame();
        EXPECT_EQ(readBox(400, 240, 200, 20), labels.back()) << "label changed after the click frame";
    }
    EXPECT_NE(labels[0], labels[1]);
    EXPECT_NE(labels[1], labels[2]);
}

TEST_F(Screens, KeyHelpLinesNeverReact)
{
    // The reference is taken with the pointer away (SetUp left it clear of every
    // button): a hover colour on the line would then show as a difference.
    std::vector<uint8_t> away = readBox(550, 580, 300, 40);
    pointAt(700, 600);
    frame();
    EXPECT_EQ(readBox(550, 580, 300, 40), away) << "the key-help line changed colour under the pointer";
    press();
    frame();
    EXPECT_EQ(readBox(550, 580, 300, 40), away);
    release();
    frame();
    EXPECT_FALSE(inGame);
    EXPECT_EQ(readBox(550, 580, 300, 40), away);

    // The same box around a real button does change: the comparison can see a hover.
    pointAt(900, 60);
    frame();
    std::vector<uint8_t> buttonAway = readBox(150, 580, 300, 40);
    pointAt(300, 600);
    frame();
    EXPECT_NE(readBox(150, 580, 300, 40), buttonAway);
}

TEST_F(Screens, PlayerButtonStartsAGameForThatManyPlayers)
{
    for (int count : {1, 2, 3}) {
        inGame = false;
        frame();
        clickAt(300, 700 - 100 * count);
        ASSERT_TRUE(inGame) << count;
        EXPECT_EQ(playerCount, count);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(players[i].score, 0);
            EXPECT_FALSE(players[i].gameOver);
        }
    }
    // Three boards, each showing its playfield picture at its own origin. The
    // picture is drawn at its own size with nearest filtering, so the pixel 5 right
    // of and 5 above a board's corner is the picture's texel in column 5 and row
    // height - 6 from the top, read here from the texture itself.
    const Texture& terrain = textureSlots[SLOT_TERRAIN];
    std::vector<uint8_t> texels(size_t(terrain.width) * terrain.height * 4);
    glBindTexture(GL_TEXTURE_2D, terrain.glName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const uint8_t* texel = &texels[(size_t(terrain.height - 6) * terrain.width + 5) * 4];
    for (int x : {30, 380, 730}) {
        Rgb p = pixelAt(x + 5, 40 + 5);
        EXPECT_EQ(p.r, texel[0]) << "board at " << x;
        EXPECT_EQ(p.g, texel[1]) << "board at " << x;
        EXPECT_EQ(p.b, texel[2]) << "board at " << x;
    }
}

TEST_F(Screens, OnlyActivePlayersAreUpdated)
{
    clickAt(300, 600);
    ASSERT_EQ(playerCount, 1);
    Player second = players[1];
    nullPressKey(players[0].dropKey);
    frame();
    nullReleaseKey(players[0].dropKey);
    for (int i = 0; i < 100; i++) frame(50);
    EXPECT_GT(players[0].score, 0);
    EXPECT_EQ(std::memcmp(&second, &players[1], sizeof second), 0);
}

TEST_F(Screens, ReturnClickStillDrawsThisFramesPlayersWithTheMenuBanner)
{
    clickAt(300, 600);
    ASSERT_TRUE(inGame);
    frame();
    std::vector<uint8_t> playingBoard = readBox(300, 40, 200, 300);
    std::vector<uint8_t> playingBannerLeft = readBox(100, 700, 120, 30);
    std::vector<uint8_t> playingBannerRight = readBox(660, 700, 100, 30);

    pointAt(850, 668);
    press();
    frame(0);  // the same clock reading: the piece does not move
    EXPECT_FALSE(inGame);
    EXPECT_EQ(readBox(300, 40, 200, 300), playingBoard) << "the players were not drawn in the click frame";
    EXPECT_NE(readBox(100, 700, 120, 30), playingBannerLeft) << "the banner is still at the game position";
    EXPECT_NE(readBox(660, 700, 100, 30), playingBannerRight);
    release();
    frame();
    EXPECT_NE(readBox(300, 40, 200, 300), playingBoard) << "the menu is not shown after the click frame";
}

TEST_F(Screens, EscapeInTheClickFrameKeepsTheMenu)
{
    pointAt(300, 600);
    press();
    nullPressKey(27);
    frame();
    EXPECT_FALSE(inGame);
    EXPECT_EQ(playerCount, 1);
    EXPECT_EQ(players[0].originX, 300);
    release();
    nullReleaseKey(27);
    frame();
}

TEST_F(Screens, HeldEscapeLeavesTheGameOnlyAndASecondPressEndsTheProgram)
{
    clickAt(300, 600);
    ASSERT_TRUE(inGame);
    nullPressKey(27);
    frame();
    EXPECT_FALSE(inGame);
    for (int i = 0; i < 10; i++) frame();  // still held in the menu: counter above 1
    nullReleaseKey(27);
    frame();
    nullPressKey(27);
    // The exit runs the window and sound libraries' exit handlers, whose threads
    // a forked child would not have: the death test re-runs the program instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(frame(), ::testing::ExitedWithCode(0), "");
    nullReleaseKey(27);
}

// The preview always shows the next kind in its first rotation, whichever way
// the falling piece is turned: the bar stands upright in column 7 of the panel.
TEST_F(Screens, PreviewShowsTheUprightBar)
{
    clickAt(300, 600);
    Player& player = players[0];
    player.nextKind = 0;
    for (int rotation : {0, 1}) {
        SCOPED_TRACE("falling piece in rotation " + std::to_string(rotation));
        player.kind = 0;
        player.rotation = rotation;
        frame();
        Rgb cyan = pixelAt(player.originX + 180 + 10, player.originY + 410 + 10);
        Rgb beside = pixelAt(player.originX + 200 + 10, player.originY + 410 + 10);
        EXPECT_GT(cyan.g + cyan.b - 2 * cyan.r, 150) << "no cyan bar cell at x offset 180";
        EXPECT_NE(beside.g, cyan.g);
        for (int yOffset : {430, 450, 470}) {
            Rgb p = pixelAt(player.originX + 180 + 10, player.originY + yOffset + 10);
            EXPECT_EQ(p.g, cyan.g) << "y offset " << yOffset;
            EXPECT_EQ(p.b, cyan.b) << "y offset " << yOffset;
        }
        EXPECT_EQ(player.column, SPAWN_COLUMN);  // the record is put back
        EXPECT_EQ(player.rotation, rotation);
    }
}

TEST_F(Screens, TextStretchesWithTheButtonsInAResizedWindow)
{
    // The window at half size: the whole picture, labels included, at half scale.
    onReshape(512, 384);
    frame();
    // "QUITTER" in blue on its button centred at (500, 100), now (250, 50).
    int inside = 0, outside = 0;
    std::vector<uint8_t> pixels = readBox(0, 0, 512, 384);
    for (int y = 0; y < 384; y++)
        for (int x = 0; x < 512; x++) {
            const uint8_t* p = &pixels[size_t(y * 512 + x) * 4];
            bool label = p[2] > 150 && p[0] < 60 && p[1] < 60;
            bool onQuit = x > 250 - 84 && x < 250 + 84 && y > 50 - 14 && y < 50 + 14;
            if (label && onQuit) inside++;
            if (label && y < 70) outside += !onQuit;
        }
    onReshape(1024, 768);
    EXPECT_GT(inside, 50);
    EXPECT_LT(outside, inside / 10);
}

// A key pressed for one frame.
void tapKey(int code, int64_t elapsedMs = 16)
{
    nullPressKey(code);
    nullAdvanceMs(elapsedMs);
    drawFrame();
    nullReleaseKey(code);
}

// P stops every board: no gravity, no key, the boards hidden under "PAUSE"; P
// again resumes, and each piece then waits what was left of its interval.
TEST_F(Screens, PauseStopsEveryBoardAndItsFallTimer)
{
    clickAt(300, 500);  // two players, "lent": a step every 900 ms
    ASSERT_EQ(playerCount, 2);
    frame(100);
    const std::vector<uint8_t> playing = readBox(200, 40, 600, 400);
    const int rows[2] = {players[0].row, players[1].row};
    const float sincePieceMs = nowMs - players[0].lastFallMs;
    tapKey(KEY_P);
    ASSERT_TRUE(gamePaused);
    const std::vector<uint8_t> paused = readBox(200, 40, 600, 400);
    EXPECT_NE(paused, playing) << "the boards are still shown";
    // The middle of player 1's board holds white letters, its bottom only the playfield.
    int whiteInMiddle = 0;
    for (int x = 260; x < 340; x++) {
        Rgb p = pixelAt(x, 240);
        whiteInMiddle += p.r > 200 && p.g > 200 && p.b > 200;
    }
    EXPECT_GT(whiteInMiddle, 3) << "no \"PAUSE\" over player 1's board";
    Player before[2] = {players[0], players[1]};
    for (int i = 0; i < 30; i++) {
        nullPressKey(players[0].leftKey);
        nullPressKey(players[1].dropKey);
        frame(100);  // 3 s of pause, keys held
    }
    nullReleaseKey(players[0].leftKey);
    nullReleaseKey(players[1].dropKey);
    frame();
    EXPECT_EQ(std::memcmp(&before[0], &players[0], sizeof(Player)), 0) << "player 1 changed during the pause";
    EXPECT_EQ(std::memcmp(&before[1], &players[1], sizeof(Player)), 0) << "player 2 changed during the pause";
    EXPECT_EQ(readBox(200, 40, 600, 400), paused);

    tapKey(KEY_P, 16);
    ASSERT_FALSE(gamePaused);
    EXPECT_EQ(players[0].row, rows[0]) << "the pause made the piece fall at once";
    // What was left of the interval when the pause began, less the frames since.
    const float leftMs = 900 - sincePieceMs - 16;
    frame(int64_t(leftMs) - 30);
    EXPECT_EQ(players[0].row, rows[0]);
    EXPECT_EQ(players[1].row, rows[1]);
    frame(60);
    EXPECT_EQ(players[0].row, rows[0] - 1) << "the fall timer did not take up where it stopped";
    EXPECT_EQ(players[1].row, rows[1] - 1);
}

// A seat given to the computer plays through the frame cycle with no key down:
// its score rises, the person's board beside it is left alone, and P stops it.
TEST_F(Screens, AComputerSeatPlaysWithNoKeyDownAndStopsOnPause)
{
    setComputerSeat(1, true, COMPUTER_HARD);
    clickAt(300, 500);  // two players, "lent"
    ASSERT_EQ(playerCount, 2);
    for (int i = 0; i < 600; i++) frame();  // 10 s
    EXPECT_GT(players[1].score, 1000);
    EXPECT_EQ(players[0].column, SPAWN_COLUMN) << "player 1's piece was shifted";
    EXPECT_EQ(players[0].rotation, 0) << "player 1's piece was turned";
    tapKey(KEY_P);
    ASSERT_TRUE(gamePaused);
    const Player before = players[1];
    for (int i = 0; i < 120; i++) frame();
    EXPECT_EQ(std::memcmp(&before, &players[1], sizeof before), 0) << "the computer played on during the pause";
    setComputerSeat(1, false, COMPUTER_NORMAL);
}

// The picture's box and the pointer's way through it, for screens and windows
// of other shapes than the picture's 4:3: in full screen the largest 4:3 box,
// centred between black bars; in a window of any shape the whole window,
// stretched. A point a tenth across and a quarter down the box is logical
// (102, 576) whatever the size.
TEST_F(Screens, PictureBoxAndPointerAtOtherShapes)
{
    struct Case {
        const char* name;
        bool fullScreen;
        int widthPx, heightPx;
        int boxX, boxY, boxWidth, boxHeight;  // y from the bottom, as glViewport
    };
    const Case cases[] = {
        {"full screen 5:4", true, 1280, 1024, 0, 32, 1280, 960},
        {"full screen 16:10", true, 1920, 1200, 160, 0, 1600, 1200},
        {"full screen 16:9", true, 1920, 1080, 240, 0, 1440, 1080},
        {"full screen 4:3", true, 1024, 768, 0, 0, 1024, 768},
        {"full screen, the odd spare row above", true, 1280, 1025, 0, 32, 1280, 960},
        {"full screen, the odd spare column right", true, 1921, 1080, 240, 0, 1440, 1080},
        {"window of 1280 x 600, stretched", false, 1280, 600, 0, 0, 1280, 600},
        {"window of 600 x 900, stretched", false, 600, 900, 0, 0, 600, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fullScreenOn = c.fullScreen;
        onReshape(c.widthPx, c.heightPx);
        EXPECT_EQ(pictureBoxX, c.boxX);
        EXPECT_EQ(pictureBoxY, c.boxY);
        EXPECT_EQ(pictureBoxWidth, c.boxWidth);
        EXPECT_EQ(pictureBoxHeight, c.boxHeight);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], c.boxX);
        EXPECT_EQ(viewport[1], c.boxY);
        EXPECT_EQ(viewport[2], c.boxWidth);
        EXPECT_EQ(viewport[3], c.boxHeight);
        // Window pixels from the top, as the pointer's callbacks take them.
        const int boxTop = c.heightPx - c.boxY - c.boxHeight;
        onMouseMove(c.boxX + c.boxWidth / 10, boxTop + c.boxHeight / 4);
        EXPECT_NEAR(mouseState.reportedX, 102, 1);
        EXPECT_NEAR(mouseState.reportedY, 576, 1);
        // The box's corners are the logical area's, to the pixel.
        onMouseMove(c.boxX, boxTop);
        EXPECT_EQ(mouseState.reportedX, 0);
        EXPECT_EQ(mouseState.reportedY, 768) << "the box's top-left pixel";
        onMouseMove(c.boxX, boxTop + c.boxHeight);
        EXPECT_EQ(mouseState.reportedX, 0);
        EXPECT_EQ(mouseState.reportedY, 0) << "the row below the box's bottom-left pixel";
    }
    fullScreenOn = false;
    onReshape(1024, 768);
}

// P held down for many frames pauses once; only a new press resumes.
TEST_F(Screens, HeldPPausesOnce)
{
    clickAt(300, 600);
    nullPressKey(KEY_P);
    for (int i = 0; i < 40; i++) {
        frame();
        ASSERT_TRUE(gamePaused) << "frame " << i << " of P held down";
    }
    nullReleaseKey(KEY_P);
    frame();
    EXPECT_TRUE(gamePaused) << "releasing P resumed";
    tapKey(KEY_P);
    EXPECT_FALSE(gamePaused);
}

// Escape from a paused game leads to the menu; the next game starts unpaused.
TEST_F(Screens, AGameLeftWhilePausedEndsThePause)
{
    clickAt(300, 600);
    tapKey(KEY_P);
    ASSERT_TRUE(gamePaused);
    tapKey(KEY_ESCAPE);
    EXPECT_FALSE(inGame);
    EXPECT_FALSE(gamePaused);
    frame();
    tapKey(KEY_P);  // P in the menu does nothing
    EXPECT_FALSE(gamePaused);
    clickAt(300, 600);
    EXPECT_TRUE(inGame);
    EXPECT_FALSE(gamePaused);
}

TEST_F(Screens, LostPlayerBlinksPerdu)
{
    clickAt(300, 600);
    Player& player = players[0];
    player.gameOver = true;
    // sin(nowMs / 1000 * 6.283) >= 0 in the first half of each period.
    std::vector<uint8_t> shown, hidden;
    nullCounterTicks = 0;
    initFrameClock(frameClock);
    frame(1250);  // 1250 ms: sine of 7.85 > 0
    shown = readBox(player.originX + 40, player.originY + 180, 120, 40);
    frame(500);   // 1750 ms: sine of 11.0 < 0
    hidden = readBox(player.originX + 40, player.originY + 180, 120, 40);
    EXPECT_NE(shown, hidden);
    frame(1000);  // 2750 ms: hidden again
    EXPECT_EQ(readBox(player.originX + 40, player.originY + 180, 120, 40), hidden);
}

}  // namespace
