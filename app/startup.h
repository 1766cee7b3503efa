// The road from process start to the main loop.
#pragma once
#include <string>

// Everything that runs before main, in order: clock and input, font records.
// None of it needs the window. The sound system is opened by finishStartUp.
void runStaticStartUp();
// Ends the program through fatalError, as its load would, when one of the game's
// pictures or fonts is missing or unreadable: the first such file in load order.
// Needs no window, so that a missing file stops the game before it shows.
void checkGameFiles();
// Starts a thread that decodes the pictures the main menu shows and rasterises
// the menu font into memory while the window opens; needs no window. No other
// thread may use SDL_image until loadMenuAssets.
void startMenuAssets();
// Fills the texture slots the main menu shows (background, title, buttons,
// labels, the scores view's panel) and the menu font; needs the window's GL
// context. Takes what startMenuAssets's thread prepared, once it has ended, or
// prepares it here when none was started; a failure is reported here either way.
void loadMenuAssets();
// The other texture slots of 0 to 13 (game background, cells, board picture)
// and the game font, once; then lets the picture decoder go.
void loadPlayAssets();
// Every picture and both fonts: loadMenuAssets, then loadPlayAssets.
void loadGameAssets();
// The pictures' sizes from their files' headers into texture slots 0 to 13,
// with no texture: for a run with no window, whose menu buttons still take
// their size from their picture. False with the problem when one cannot be read.
bool readGamePictureSizes(std::string& problem);
// The rest of start-up, run once after the first frame is on screen:
// loadPlayAssets, the sound system, the gamepads, and the freed start-up memory
// handed back. Nothing after a first call.
void finishStartUp();
// Has finishStartUp run from the main loop before the next frame (a window timer
// of no delay: GLUT runs timers before it redraws).
void scheduleFinishStartUp();
// Opens the window (in full screen when asked), loads what the menu shows and
// enters the main loop; the first frame schedules the rest.
[[noreturn]] void runGame(bool fullScreen);
