// Gamepads in the frame cycle, on SDL's virtual joysticks (no device, no
// uinput), with the game drawn under Xvfb on the null platform: pads plugged in
// mid-game take players in plug order and feed their keys as the keyboard does,
// a pad unplugged reads up, two pads and the keypad player play together, a pad
// drives the menu, Start pauses and Back leaves, nothing happens without the
// focus, and with SDL open but no pad the menu is its golden picture.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <SDL.h>

#include <cstring>
#include <deque>
#include <vector>

#include "app/frame_cycle.h"
#include "app/gamepad_input.h"
#include "app/startup.h"
#include "app/window.h"
#include "game/player.h"
#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/settings.h"
#include "platform/gamepads.h"
#include "platform/system_null.h"
#include "screens/main_menu.h"
#include "tests/golden_picture.h"

namespace {

// A virtual pad with every button and axis of a game controller, in SDL's order.
struct VirtualPad {
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance = -1;
};

VirtualPad plugPad()
{
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Vorlak test pad";
    int index = SDL_JoystickAttachVirtualEx(&description);
    EXPECT_GE(index, 0) << SDL_GetError();
    VirtualPad pad;
    pad.joystick = SDL_JoystickOpen(index);
    EXPECT_NE(pad.joystick, nullptr) << SDL_GetError();
    pad.instance = SDL_JoystickInstanceID(pad.joystick);
    return pad;
}

void unplugPad(VirtualPad& pad)
{
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        if (SDL_JoystickGetDeviceInstanceID(i) == pad.instance) {
            SDL_JoystickClose(pad.joystick);
            EXPECT_EQ(SDL_JoystickDetachVirtual(i), 0) << SDL_GetError();
            pad = VirtualPad();
            return;
        }
    ADD_FAILURE() << "pad " << pad.instance << " is not plugged in";
}

void setButton(const VirtualPad& pad, SDL_GameControllerButton button, bool down)
{
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad.joystick, button, down ? 1 : 0), 0) << SDL_GetError();
}

void setAxis(const VirtualPad& pad, SDL_GameControllerAxis axis, Sint16 value)
{
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad.joystick, axis, value), 0) << SDL_GetError();
}

std::vector<uint8_t> readBox(int x, int y, int width, int height)
{
    std::vector<uint8_t> bytes(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

struct Pads : ::testing::Test {
    std::deque<VirtualPad> plugged;  // a deque: plugging one keeps the others where they are

    static void SetUpTestSuite()
    {
        runStaticStartUp();
        openWindow(1024, 768, "gamepad test");
        onReshape(1024, 768);
        loadGameAssets();
        startGamepads();
        ASSERT_TRUE(platformGamepadsOpen()) << "SDL's game controllers did not open";
    }
    void SetUp() override
    {
        nullWindowFocused = true;
        nullResetKeyboard();
        initKeyboard(frameClock);
        inGame = false;
        gamePaused = false;
        speedLevel = 0;
        playerCount = 0;
        menuPadHover = 0;
        pointAt(900, 60);
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
        pointAt(900, 60);
        frame();
        frame();
    }
    void TearDown() override
    {
        for (VirtualPad& pad : plugged)
            if (pad.joystick) unplugPad(pad);
        frame();
    }
    VirtualPad& plug()
    {
        plugged.push_back(plugPad());
        return plugged.back();
    }
    static void pointAt(int x, int y) { onMouseMove(x, 768 - y); }
    static void frame(int64_t elapsedMs = 16)
    {
        nullAdvanceMs(elapsedMs);
        drawFrame();
    }
    static void clickAt(int x, int y)
    {
        pointAt(x, y);
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, 768 - y);
        frame();
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x, 768 - y);
        frame();
        pointAt(900, 60);
    }
    // A button held for one frame, then let go, with a frame after.
    static void tap(const VirtualPad& pad, SDL_GameControllerButton button)
    {
        setButton(pad, button, true);
        frame();
        setButton(pad, button, false);
        frame();
    }
};

// A button pressed and let go between two frames, as a quick thumb does: both
// reach SDL's event queue before the frame reads it.
void tapBetweenFrames(const VirtualPad& pad, SDL_GameControllerButton button)
{
    setButton(pad, button, true);
    SDL_JoystickUpdate();
    setButton(pad, button, false);
    SDL_JoystickUpdate();
}

// A tap between two frames still acts, once: the side buttons shift, A turns,
// Y hard drops. In the menu the walk may start upward, at the last button.
TEST_F(Pads, ATapBetweenTwoFramesActsOnce)
{
    VirtualPad& pad = plug();
    frame();
    tapBetweenFrames(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    frame();
    EXPECT_EQ(menuPadHover, BUTTON_QUIT) << "up from no button goes to the last";
    menuPadHover = 0;
    clickAt(300, 600);
    ASSERT_TRUE(inGame);
    Player& player = players[0];
    struct Case {
        SDL_GameControllerButton button;
        const char* name;
        int columnMove, rotationMove;
    };
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left", -1, 0},
                          {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right", 1, 0},
                          {SDL_CONTROLLER_BUTTON_A, "A", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.kind = 1;  // a kind with four rotations, away from the walls and the top
        player.row = 10;
        player.rotation = 0;
        player.column = 4;
        frame();
        tapBetweenFrames(pad, c.button);
        frame();
        EXPECT_EQ(player.column, 4 + c.columnMove);
        EXPECT_EQ(player.rotation, c.rotationMove);
        for (int i = 0; i < 20; i++) frame();
        EXPECT_EQ(player.column, 4 + c.columnMove) << "the tap went on acting";
        EXPECT_EQ(player.rotation, c.rotationMove) << "the tap went on acting";
    }
    const int score = player.score;
    tapBetweenFrames(pad, SDL_CONTROLLER_BUTTON_Y);
    frame();
    EXPECT_GT(player.score, score) << "Y tapped between frames did not hard drop";
    int filled = 0;
    for (auto& column : player.cells)
        for (int cell : column) filled += cell != EMPTY_CELL;
    EXPECT_EQ(filled, 4) << "the dropped piece is not in the board";
}

// Plugged in mid-game, the second pad is player 2's: the d-pad shifts that
// piece alone, held it repeats on frames 1, 11 and 21, Y hard drops it, and a
// pad pulled out with a button held reads up.
TEST_F(Pads, SecondPadPluggedMidGamePlaysPlayerTwo)
{
    clickAt(300, 500);
    ASSERT_EQ(playerCount, 2);
    VirtualPad& first = plug();
    VirtualPad& second = plug();
    frame();
    const int column1 = players[0].column, column2 = players[1].column;
    tap(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(players[1].column, column2 - 1) << "the second pad did not move player 2";
    EXPECT_EQ(players[0].column, column1) << "the second pad moved player 1";
    tap(first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(players[0].column, column1 + 1) << "the first pad did not move player 1";

    players[1].column = 5;
    setButton(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    for (int i = 0; i < 25; i++) frame();
    setButton(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    frame();
    EXPECT_EQ(players[1].column, 2) << "25 frames held should move three times";

    const int score = players[1].score;
    tap(second, SDL_CONTROLLER_BUTTON_Y);
    EXPECT_GT(players[1].score, score) << "Y did not hard drop";
    int filled = 0;
    for (auto& column : players[1].cells)
        for (int cell : column) filled += cell != EMPTY_CELL;
    EXPECT_EQ(filled, 4) << "the dropped piece is not in the board";

    setButton(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    frame();
    EXPECT_EQ(keyCounters[players[1].rightKey], 1);
    unplugPad(second);
    const int column = players[1].column;
    for (int i = 0; i < 30; i++) frame();
    EXPECT_EQ(keyCounters[players[1].rightKey], 0) << "a pad pulled out still holds its key";
    EXPECT_EQ(players[1].column, column);
}

// Two pads and the keypad player in the same frame: each moves its own piece;
// the left stick beyond its dead zone is the d-pad, within it nothing.
TEST_F(Pads, TwoPadsAndTheKeypadPlayerTogether)
{
    VirtualPad& first = plug();
    VirtualPad& second = plug();
    clickAt(300, 400);
    ASSERT_EQ(playerCount, 3);
    const int columns[3] = {players[0].column, players[1].column, players[2].column};
    setAxis(first, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    setButton(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    nullPressKey(KEY_NUMPAD_4);
    frame();
    for (int i = 0; i < 3; i++) EXPECT_EQ(players[i].column, columns[i] - 1) << "player " << i + 1;
    setAxis(first, SDL_CONTROLLER_AXIS_LEFTX, 0);
    setButton(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    nullReleaseKey(KEY_NUMPAD_4);
    frame();
    setAxis(first, SDL_CONTROLLER_AXIS_LEFTX, Sint16(-32768 * STICK_DEAD_ZONE * 0.9f));
    for (int i = 0; i < 3; i++) frame();
    EXPECT_EQ(players[0].column, columns[0] - 1) << "the stick moved the piece within its dead zone";
    setAxis(first, SDL_CONTROLLER_AXIS_LEFTX, 0);
}

// With a pad, up and down move the same hover look the mouse gives over the
// menu buttons, round at the ends, and A clicks; in a game, Start pauses and
// Back leaves as Escape does; Back in the menu does not quit.
TEST_F(Pads, APadDrivesTheMenuAndTheGame)
{
    pointAt(300, 600);
    frame();
    const std::vector<uint8_t> mouseHover = readBox(300 - 170, 600 - 30, 340, 60);
    pointAt(900, 60);
    frame();
    const std::vector<uint8_t> plain = readBox(300 - 170, 600 - 30, 340, 60);
    ASSERT_NE(plain, mouseHover);
    VirtualPad& pad = plug();
    frame();
    tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(menuPadHover, BUTTON_ONE_PLAYER);
    EXPECT_EQ(readBox(300 - 170, 600 - 30, 340, 60), mouseHover) << "the pad's hover does not look like the mouse's";
    tap(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(menuPadHover, BUTTON_QUIT) << "up from the first button goes round to the last";
    tap(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(menuPadHover, BUTTON_SPEED);
    tap(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(speedLevel, 1) << "A did not click the speed button";
    tap(pad, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_FALSE(inGame);  // and the program is still running
    setAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // the stick up: once, however long
    for (int i = 0; i < 5; i++) frame();
    setAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    frame();
    EXPECT_EQ(menuPadHover, BUTTON_THREE_PLAYERS);
    tap(pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(inGame) << "A did not start the game";
    EXPECT_EQ(playerCount, 3);
    tap(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(gamePaused) << "Start did not pause";
    tap(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(gamePaused) << "Start again did not resume";
    tap(pad, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_FALSE(inGame) << "Back did not lead to the menu";
}

// While another window has the keyboard, no pad does anything, in a game or in the menu.
TEST_F(Pads, NothingWithoutTheFocus)
{
    VirtualPad& pad = plug();
    clickAt(300, 600);
    frame();
    nullWindowFocused = false;
    Player before = players[0];
    tap(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    tap(pad, SDL_CONTROLLER_BUTTON_Y);
    tap(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(players[0].column, before.column);
    EXPECT_EQ(players[0].score, before.score);
    EXPECT_FALSE(gamePaused);
    tap(pad, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(inGame);
    inGame = false;
    frame();
    tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(menuPadHover, 0);
    nullWindowFocused = true;
    tap(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // with the focus back, the pad counts again
    tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(menuPadHover, BUTTON_ONE_PLAYER);
}

// SDL's game controllers open with no pad plugged in: the menu is its golden picture.
TEST_F(Pads, WithoutAPadTheMenuIsItsGoldenPicture)
{
    SKIP_UNLESS_GOLDEN_RENDERER();
    nullCounterTicks = 0;
    initFrameClock(frameClock);
    speedLevel = 1;
    pointAt(900, 60);
    drawFrame();
    nullAdvanceMs(16);
    drawFrame();
    EXPECT_TRUE(matchesGoldenPicture("menu", readGlPicture(0, 0, 1024, 768)));
}

}  // namespace
