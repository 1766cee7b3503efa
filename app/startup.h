// The road from process start to the main loop.
#pragma once
#include <string>

// Everything that runs before main, in order: clock and input, font records,
// sound system. None of it needs the window.
void runStaticStartUp();
// Fills texture slots 0 to 13 from the folder Images, in the fixed order.
void loadGamePictures();
// The pictures, then the menu and game fonts; needs the window's GL context.
void loadGameAssets();
// The pictures' sizes from their files' headers into texture slots 0 to 13,
// with no texture: for a run with no window, whose menu buttons still take
// their size from their picture. False with the problem when one cannot be read.
bool readGamePictureSizes(std::string& problem);
// Opens the window (in full screen when asked), loads the pictures and fonts,
// and enters the main loop.
[[noreturn]] void runGame(bool fullScreen);
