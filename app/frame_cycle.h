// One frame per GLUT redisplay: time and input are sampled, the sound system is
// updated, the current screen (main menu or game) acts on this frame's input and
// fills the frame's draw list, and the list is drawn and shown only when it
// differs from the list of the picture on screen, or the window system asks for
// a picture; then the next frame is requested. The clock, the counters and the
// play step run every frame either way.
#pragma once
#include <cstdint>

#include "media/drawing/draw_list.h"

// The display callback: updateFrame; when frameNeedsDrawing, the changed parts
// alone (drawFramePictureChanges) or else drawFramePicture and the swap; then
// presentFrame's wait and the next redisplay request.
void displayFrame();
// Clock, keyboard, mouse and sounds, then updateScreen, then fillFramePicture
// into the frame's list.
void updateFrame();
// True when the frame's list differs from the list of the picture on screen, or
// a redraw was asked for (askForRedraw, or the window system: exposed, mapped,
// resized).
bool frameNeedsDrawing();
// Asks for the next frame to be drawn whatever its list.
void askForRedraw();
// Draws the frame's list into the back buffer; it becomes the list on screen.
void drawFramePicture();
// When the window shows the previous list and can show rectangles of the back
// buffer (windowCanPresentRectangles), and the damage between the two lists is
// small (findDrawDamage): redraws the damaged rectangles alone, shows them on
// the window, makes the frame's list the one on screen and returns true.
// Otherwise does nothing and returns false: the picture is drawn whole (after
// an expose, a map, a resize or a switch of full screen, and at the start).
bool drawFramePictureChanges();
// The frame's whole picture into the list: a clear, then drawScreen.
void fillFramePicture(DrawList& list);
// updateFrame then drawFramePicture, always: the picture is left in the back
// buffer, so a headless caller can read it back.
void drawFrame();
// The swap when the frame was drawn whole, the frame wait, the next redisplay
// request. A frame shown in part waits as one not drawn: no swap held it back.
void presentFrame(bool drawn, bool shownInPart);
// The screen's part of a frame before any drawing, in the order the screen has
// always taken it: the game (a click on the return button, every active
// player's play step) or the menu (a click on any button), then Escape.
void updateScreen();
// The picture of the frame updateScreen settled, into the open draw list: the
// game (background, return button, every active player) or the main menu, then
// the title banner. Changes nothing of the game.
void drawScreen();
// Frames drawn and shown since start, and of them those shown in part.
extern int64_t framesDrawn;
extern int64_t framesShownInPart;
// Frame waits that fresh input ended before their time, since start.
extern int64_t framesWoken;

// Frame pacing: vertical sync where the display offers it, otherwise a wait so
// that frames start at least MIN_FRAME_INTERVAL_MS apart. The environment
// variable VORLAK_NO_FRAME_WAIT (set by the benchmark) turns the wait off.
const double MIN_FRAME_INTERVAL_MS = 1000.0 / 60.0;
void startFramePacing();
// Waits what is left of the minimum interval since the previous call, or less
// when fresh input comes (a key or button going down; platformWaitForInputMs),
// so the next frame reads it at once; a frame not swapped (swapped false)
// waits even where a vertical sync paces the others. A replay keeps its own pace.
void paceFrame(bool swapped);
extern bool frameWaitOn;  // the wait is applied (no effective vertical sync)
