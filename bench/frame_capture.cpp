// Writes the benchmark's scenes as pictures, so that a change meant only for
// speed can be checked pixel for pixel against the build before it: the menu
// with the pointer away and over a button, and three nearly full boards (one of
// them lost, "Perdu !!!" shown), each drawn by the real drawFrame and read back
// before the swap. Binary PPM files (P6), 1024 x 768, top row first.
// Usage: frame_capture OUTPUT_FOLDER   (under Xvfb, in the build folder where Images is staged)
#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdio>   // Required for: fopen(), fwrite()
#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "app/startup.h"
#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/settings.h"
#include "app/window.h"
#include "bench/bench_boards.h"
#include "game/player.h"
#include "platform/system_null.h"

static void writeFrame(const std::string& path)
{
    std::vector<uint8_t> rgb(1024 * 768 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fprintf(file, "P6\n1024 768\n255\n");
    for (int row = 767; row >= 0; row--) std::fwrite(&rgb[size_t(row) * 1024 * 3], 1, 1024 * 3, file);
    std::fclose(file);
    std::printf("%s\n", path.c_str());
}


int main(int argumentCount, char** arguments)
{
    if (argumentCount < 2) {
        std::fprintf(stderr, "usage: frame_capture OUTPUT_FOLDER\n");
        return 2;
    }
    std::string folder = arguments[1];
    seedPieces(1);
    runStaticStartUp();
    openWindow(1024, 768, "04-Vorlak");
    loadGameAssets();
    onReshape(1024, 768);

    inGame = false;
    onMouseMove(900, 768 - 60);
    nullAdvanceMs(16);
    drawFrame();
    drawFrame();
    writeFrame(folder + "/menu.ppm");
    onMouseMove(300, 768 - 400);  // over "3 JOUEURS"
    nullAdvanceMs(16);
    drawFrame();
    writeFrame(folder + "/menu-hover.ppm");

    setUpThreeNearlyFullBoards();
    inGame = true;
    onMouseMove(900, 768 - 60);
    nullCounterTicks = 0;
    initFrameClock(frameClock);
    nullAdvanceMs(1250);  // "Perdu !!!" shows at 1250 ms
    drawFrame();
    writeFrame(folder + "/three-players.ppm");
    onMouseMove(850, 768 - 668);  // over the return button
    nullAdvanceMs(1);
    drawFrame();
    writeFrame(folder + "/three-players-hover.ppm");
    return 0;
}
