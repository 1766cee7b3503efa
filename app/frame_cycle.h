// One frame per GLUT redisplay: time and input are sampled, the sound system is
// updated, the current screen (main menu or game) is drawn and shown, and the
// next frame is requested.
#pragma once

// The display callback: one whole frame, drawFrame then presentFrame.
void displayFrame();
// The part of a frame that samples and draws: clock, keyboard, mouse, sounds,
// clear, the current screen. The picture is left in the back buffer, so a
// headless caller can read it back before presenting.
void drawFrame();
// The part that shows it: buffer swap, the frame wait, the next redisplay request.
void presentFrame();
// The current screen: the game (background, return button, every active player)
// or the main menu, then the title banner and the Escape key.
void drawScreen();

// Frame pacing: vertical sync where the display offers it, otherwise a wait so
// that frames start at least MIN_FRAME_INTERVAL_MS apart. The environment
// variable VORLAK_NO_FRAME_WAIT (set by the benchmark) turns the wait off.
const double MIN_FRAME_INTERVAL_MS = 1000.0 / 60.0;
void startFramePacing();
// Waits what is left of the minimum interval since the previous call.
void paceFrame();
extern bool frameWaitOn;  // the wait is applied (no effective vertical sync)
