// The frame cycle and the choice of screen.
#include "app/frame_cycle.h"

#include <GL/freeglut.h>

#include <cstdlib>  // Required for: exit(), getenv()
#include <string>
#include <utility>  // Required for: swap()

#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/settings.h"
#include "app/gamepad_input.h"
#include "app/replay.h"
#include "app/key_settings.h"
#include "app/score_keeping.h"
#include "app/startup.h"
#include "app/window.h"
#include "game/computer_player.h"
#include "game/play_step.h"
#include "game/player.h"
#include "media/drawing/draw_list.h"
#include "media/sound/sound.h"
#include "media/pictures/sprite.h"
#include "media/pictures/texture.h"
#include "screens/media_slots.h"
#include "platform/freed_memory.h"
#include "platform/system.h"
#include "platform/window_present.h"
#include "screens/game_screen.h"
#include "screens/main_menu.h"
#include "screens/scores_view.h"

bool frameWaitOn = true;
static bool frameWaitAllowed = true;       // false when the environment turns the wait off
static bool vsyncOn = false;               // the display was asked for vertical sync
static int64_t lastPaceTicks = 0;          // counter at the previous paceFrame
static double vsyncCheckSwappedMs = 0;     // swapped frames' durations summed by the vsync check
static int vsyncCheckFrames = 0;           // frames counted by the vsync check

// Frames checked before deciding that a vertical sync really blocks the swap.
static const int VSYNC_CHECK_FRAMES = 60;
// Faster than this on average means the sync is not effective.
static const double VSYNC_FASTEST_INTERVAL_MS = 1000.0 / 90.0;

void startFramePacing()
{
    frameWaitAllowed = std::getenv("VORLAK_NO_FRAME_WAIT") == nullptr;
    vsyncOn = platformEnableVsync();
    frameWaitOn = frameWaitAllowed && !vsyncOn;
    lastPaceTicks = platformCounter();
    vsyncCheckSwappedMs = 0;
    vsyncCheckFrames = 0;
}

int64_t framesDrawn = 0;
int64_t framesShownInPart = 0;
int64_t framesWoken = 0;

void paceFrame(bool swapped)
{
    int64_t now = platformCounter();
    // A replay's frames keep the pace they were recorded at (takeFrameInput waits).
    if (replayPlaying()) {
        lastPaceTicks = now;
        return;
    }
    // Some servers accept the swap interval and still never block. The check
    // times swapped frames alone, each from the previous frame's end to its swap:
    // a frame not drawn waits below, and a blocking swap makes a frame last.
    if (vsyncOn && frameWaitAllowed && !frameWaitOn && swapped) {
        vsyncCheckSwappedMs += counterTicksToMs(now - lastPaceTicks);
        if (++vsyncCheckFrames == VSYNC_CHECK_FRAMES &&
            vsyncCheckSwappedMs / VSYNC_CHECK_FRAMES < VSYNC_FASTEST_INTERVAL_MS)
            frameWaitOn = true;
    }
    // A frame that swapped nothing was not held back by a vertical sync: it waits too.
    // Fresh input (a key or button going down) ends the wait: the window
    // library's loop then takes the window's events and runs the next frame at
    // once, which reads the press; the frame after waits a whole interval from it.
    // Held keys, auto-repeat and the pointer's motion do not end it, so they
    // never raise the frame rate that the sideways repeat counts in.
    if (frameWaitAllowed && (frameWaitOn || !swapped)) {
        bool woken = false;
        now = waitRestOfInterval(lastPaceTicks, now, MIN_FRAME_INTERVAL_MS, woken);
        if (woken) framesWoken++;
    }
    lastPaceTicks = now;
}

// The title banner: centred TITLE_BELOW_TOP below the top edge, over the middle
// of the menu and TITLE_LEFT_SHIFT_IN_GAME further left during a game, scaled.
static const int TITLE_BELOW_TOP = 50;
static const int TITLE_LEFT_SHIFT_IN_GAME = 150;
static const float TITLE_SCALE_X = 0.7f;
static const float TITLE_SCALE_Y = 0.5f;

// P pauses every board and P again resumes; the fall timers stop meanwhile.
static float pauseStartMs = 0;

static void switchPause()
{
    if (!gamePaused) {
        gamePaused = true;
        pauseStartMs = nowMs;
    } else {
        gamePaused = false;
        resumeFallTimers(players, playerCount, nowMs - pauseStartMs);
    }
}

// What the frame being drawn shows, settled by updateScreen before any drawing.
struct FrameView {
    bool gameShown;    // the game screen, else the menu: inGame as the frame began
    bool titleInGame;  // the banner's place: inGame once this frame's clicks acted
    bool paused;       // the boards hidden behind "PAUSE"
};
static FrameView frameView = {false, false, false};

void updateScreen()
{
    frameView.gameShown = inGame;
    bool scoresViewTakesInput = false;  // the best scores are over the menu: keys and clicks close them
    if (inGame) {
        // A click on the return button clears inGame: this frame's players still
        // run and are drawn.
        updateMenuButton(BACK_BUTTON_X, windowHeight - BACK_BUTTON_BELOW_TOP, BUTTON_BACK);
        if (keyCounters[KEY_P] == 1) switchPause();
        // The computer's seats press their keys once the frame's input is in.
        pressComputerKeys(nowMs);
        if (!gamePaused)
            for (int i = 0; i < playerCount; i++) updatePlayer(players[i]);
    } else {
        scoresViewTakesInput = updateScoresView();
        if (!scoresViewTakesInput) updateMainMenu();
    }
    frameView.titleInGame = inGame;
    frameView.paused = gamePaused;
    if (keyCounters[KEY_ESCAPE] == 1 && !scoresViewTakesInput) {
        if (inGame)
            inGame = false;
        else
            std::exit(0);
    }
    if (keyCounters[KEY_F11] == 1) switchFullScreen();
    // A game left while paused is over: the next one starts unpaused.
    if (!inGame) gamePaused = false;
    watchGameForScores(frameView.gameShown);
}

// Regions of the draw list for the parts that change on their own; the game's
// boards are PLAYER_FIRST_REGION on, the menu's buttons MENU_FIRST_REGION on.
static const int TITLE_REGION = 1;
static const int BACK_BUTTON_REGION = 2;
static const int SCORES_VIEW_REGION = 20;
static_assert(SCORES_VIEW_REGION < DRAW_REGION_COUNT, "the scores view needs a region of the draw list");

void drawScreen()
{
    setDrawRegion(0);
    if (frameView.gameShown) {
        drawSpriteCorner(textureSlots[SLOT_BACKGROUND_1], 0, 0, 1, 1);
        static std::string backLabel;  // reused: no frame allocates
        backLabel = "    Echap : retour";
        setDrawRegion(BACK_BUTTON_REGION);
        drawMenuButton(BACK_BUTTON_X, windowHeight - BACK_BUTTON_BELOW_TOP, backLabel, BUTTON_BACK);
        if (frameView.paused)
            drawPausedPlayers(players, playerCount);
        else
            drawPlayers(players, playerCount);
    } else {
        drawMainMenu();
        setDrawRegion(SCORES_VIEW_REGION);
        if (scoresViewShown) drawScoresView(bestScores, speedLevel);
    }
    setDrawRegion(TITLE_REGION);
    float titleX = float(frameView.titleInGame ? windowWidth / 2 - TITLE_LEFT_SHIFT_IN_GAME : windowWidth / 2);
    drawSpriteCentered(textureSlots[SLOT_TITLE], titleX, float(windowHeight - TITLE_BELOW_TOP), TITLE_SCALE_X,
                       TITLE_SCALE_Y);
}

// This frame's input: everything the frame reads of the world.
static InputRecord frameInput;

// The frame's list and the list of the picture on screen, which trade places
// when a frame is drawn; and a redraw asked for whatever the lists hold.
static DrawList drawLists[2];
static DrawList* frameList = &drawLists[0];
static DrawList* shownList = &drawLists[1];
static bool redrawAsked = true;
static bool wholePictureDue = true;  // this frame's picture must be drawn whole (frameNeedsDrawing)

void fillFramePicture(DrawList& list)
{
    beginDrawList(list);
    clearPicture();
    drawScreen();
    endDrawList();
}

void updateFrame()
{
    // A replay paused or over has no frame to play: nothing changes, and the
    // frame's list is the picture on screen again.
    if (!takeFrameInput(frameInput)) {
        fillFramePicture(*frameList);
        return;
    }
    applyFrameInput(frameInput);
    // The menu shows the new layout's letters; the frame's list sees them.
    if (platformTakeLayoutChange()) refreshKeyHelpLabels();
    updateSounds(soundSystem);
    updateScreen();
    fillFramePicture(*frameList);
}

bool frameNeedsDrawing()
{
    wholePictureDue = redrawAsked || platformTakeRedrawRequest();
    return wholePictureDue || !sameDrawList(*frameList, *shownList);
}

bool drawFramePictureChanges()
{
    static DrawDamage damage;
    if (wholePictureDue || !windowCanPresentRectangles() || !findDrawDamage(*frameList, *shownList, damage))
        return false;
    drawDrawListInside(*frameList, damage);
    for (int i = 0; i < damage.count; i++)
        presentWindowRectangle(damage.x[i], damage.y[i], damage.width[i], damage.height[i]);
    std::swap(frameList, shownList);
    return true;
}

void askForRedraw() { redrawAsked = true; }

void drawFramePicture()
{
    drawDrawList(*frameList);
    std::swap(frameList, shownList);
    redrawAsked = false;
}

void drawFrame()
{
    updateFrame();
    drawFramePicture();
}

void presentFrame(bool drawn, bool shownInPart)
{
    if (drawn && !shownInPart) {
        glutSwapBuffers();
        // What the menu does not show (sound, the game's pictures and font,
        // the gamepads) waits until the first frame is on screen.
        static bool startUpFinishScheduled = false;
        if (!startUpFinishScheduled) {
            startUpFinishScheduled = true;
            scheduleFinishStartUp();
        }
    }
    if (drawn) framesDrawn++;
    // What the renderer allocated for the frame it has just drawn, and let go
    // once the frame was whole, goes back to the system (some 0.03 ms).
    if (drawn) releaseFreedMemory();
    if (shownInPart) framesShownInPart++;
    paceFrame(drawn && !shownInPart);
    glutPostRedisplay();
}

void displayFrame()
{
    updateFrame();
    const bool drawn = frameNeedsDrawing();
    const bool shownInPart = drawn && drawFramePictureChanges();
    if (drawn && !shownInPart) drawFramePicture();
    presentFrame(drawn, shownInPart);
}
