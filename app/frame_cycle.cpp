// The frame cycle and the choice of screen.
#include "app/frame_cycle.h"

#include <GL/freeglut.h>

#include <cstdlib>  // Required for: exit(), getenv()
#include <string>

#include "app/state/frame_clock.h"
#include "app/state/input.h"
#include "app/state/settings.h"
#include "app/window.h"
#include "game/player.h"
#include "media/sound.h"
#include "media/sprite.h"
#include "media/texture.h"
#include "platform/system.h"
#include "screens/game_screen.h"
#include "screens/main_menu.h"

bool frameWaitOn = true;
static bool frameWaitAllowed = true;       // false when the environment turns the wait off
static bool vsyncOn = false;               // the display was asked for vertical sync
static int64_t lastPaceTicks = 0;          // counter at the previous paceFrame
static int64_t vsyncCheckStartTicks = 0;   // counter when the vsync check began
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
    vsyncCheckStartTicks = lastPaceTicks;
    vsyncCheckFrames = 0;
}

static double ticksToMs(int64_t ticks) { return double(ticks) * 1000.0 / double(platformCounterFrequency()); }

void paceFrame()
{
    int64_t now = platformCounter();
    if (vsyncOn && frameWaitAllowed && !frameWaitOn && ++vsyncCheckFrames == VSYNC_CHECK_FRAMES) {
        // Some servers accept the swap interval and still never block.
        if (ticksToMs(now - vsyncCheckStartTicks) / VSYNC_CHECK_FRAMES < VSYNC_FASTEST_INTERVAL_MS) frameWaitOn = true;
    }
    if (frameWaitOn) {
        platformSleepMs(MIN_FRAME_INTERVAL_MS - ticksToMs(now - lastPaceTicks));
        now = platformCounter();
    }
    lastPaceTicks = now;
}

void drawScreen()
{
    if (inGame) {
        drawSpriteCorner(textureSlots[SLOT_BACKGROUND_1], 0, 0, 1, 1);
        std::string backLabel = "    Echap : retour";
        drawMenuButton(850, windowHeight - 100, backLabel, BUTTON_BACK);
        // A click on the return button has already cleared inGame: this frame's
        // players still run and draw.
        for (int i = 0; i < playerCount; i++) playerFrame(players[i]);
    } else {
        drawMainMenu();
    }
    float titleX = float(inGame ? windowWidth / 2 - 150 : windowWidth / 2);
    drawSpriteCentered(textureSlots[SLOT_TITLE], titleX, float(windowHeight - 50), 0.7f, 0.5f);
    if (keyCounters[27] == 1) {
        if (inGame)
            inGame = false;
        else
            std::exit(0);
    }
}

void drawFrame()
{
    updateFrameClock(frameClock);
    updateKeyboard(frameClock);
    updateMouse(mouseState);
    updateSounds(soundSystem);
    // Colour only: depth testing is off for good, so the depth buffer is never read.
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawScreen();
}

void presentFrame()
{
    glutSwapBuffers();
    paceFrame();
    glutPostRedisplay();
}

void displayFrame()
{
    drawFrame();
    presentFrame();
}
