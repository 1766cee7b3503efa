// Reference program of the frame benchmark: the cost of one full-screen redraw.
// Each frame clears the window, draws one 1024 x 768 linearly filtered picture
// over all of it and swaps, in a window like the game's (double buffer with a
// depth buffer). Prints the times from process start to the window mapped and
// to the first frame shown, then wall and CPU milliseconds per frame, and the
// peak resident size; with VORLAK_BENCH_MEMORY set, standard error gets the
// resident size and its peak after each step (bench_memory.h).
// Usage: reference_frame STARTED_REALTIME_NS [FRAMES] [paced]
// "paced" waits before each frame until 1/60 s has passed since the previous one,
// as the game's frame wait does.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include <sys/resource.h>  // Required for: getrusage()

#include <cstdint>
#include <cstdio>   // Required for: printf()
#include <cstdlib>  // Required for: atoll(), atoi()
#include <cstring>  // Required for: strcmp()
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_memory.h"

static const int WIDTH_PX = 1024;
static const int HEIGHT_PX = 768;
static const double FRAME_INTERVAL_S = 1.0 / 60.0;

// A picture with detail everywhere: gradients crossed by a hashed texture.
static uint32_t makePicture()
{
    std::vector<uint8_t> pixels(size_t(WIDTH_PX) * HEIGHT_PX * 3);
    for (int y = 0; y < HEIGHT_PX; y++)
        for (int x = 0; x < WIDTH_PX; x++) {
            uint32_t hash = uint32_t(x) * 2654435761u ^ uint32_t(y) * 2246822519u;
            uint8_t* p = &pixels[(size_t(y) * WIDTH_PX + x) * 3];
            p[0] = uint8_t(x * 255 / WIDTH_PX);
            p[1] = uint8_t(y * 255 / HEIGHT_PX);
            p[2] = uint8_t(hash >> 24);
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, WIDTH_PX, HEIGHT_PX, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return name;
}

static int framesShown = 0;

// The display callback: one frame, then the next one is asked for, as in the game.
static void displayFrame()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, HEIGHT_PX);
    glTexCoord2f(1, 0);
    glVertex2f(WIDTH_PX, HEIGHT_PX);
    glTexCoord2f(1, 1);
    glVertex2f(WIDTH_PX, 0);
    glTexCoord2f(0, 1);
    glVertex2f(0, 0);
    glEnd();
    glutSwapBuffers();
    glutPostRedisplay();
    framesShown++;
}

int main(int argumentCount, char** arguments)
{
    if (argumentCount < 2) {
        std::fprintf(stderr, "usage: reference_frame STARTED_REALTIME_NS [FRAMES] [paced]\n");
        return 2;
    }
    long long startedNs = std::atoll(arguments[1]);
    int frames = argumentCount > 2 ? std::atoi(arguments[2]) : 600;
    bool paced = argumentCount > 3 && std::strcmp(arguments[3], "paced") == 0;
    glutInit(&argumentCount, arguments);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(WIDTH_PX, HEIGHT_PX);
    noteMemory("process start");
    glutCreateWindow("reference");
    noteMemory("window");
    std::printf("window     %8.1f ms from process start to the window mapped\n",
                (secondsOf(CLOCK_REALTIME) * 1e9 - double(startedNs)) / 1e6);
    glutDisplayFunc(displayFrame);
    glViewport(0, 0, WIDTH_PX, HEIGHT_PX);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, WIDTH_PX, 0, HEIGHT_PX, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    makePicture();
    noteMemory("picture");
    displayFrame();
    glFinish();
    noteMemory("first frame");
    std::printf("start-up   %8.1f ms from process start to the first frame shown\n",
                (secondsOf(CLOCK_REALTIME) * 1e9 - double(startedNs)) / 1e6);

    glFinish();
    double wallStart = secondsOf(CLOCK_MONOTONIC), cpuStart = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
    double frameStart = wallStart;
    for (int frame = 0; frame < frames; frame++) {
        if (paced) frameStart = waitFrame(frameStart, FRAME_INTERVAL_S);
        glutMainLoopEvent();  // the window's events, then the redisplay the last frame asked for
    }
    glFinish();
    if (framesShown - 1 != frames) {
        std::fprintf(stderr, "reference_frame: %d frames shown for %d asked\n", framesShown - 1, frames);
        return 1;
    }
    double wall = secondsOf(CLOCK_MONOTONIC) - wallStart, cpu = secondsOf(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    std::printf("%-10s %6d frames  %8.3f ms/frame  %8.3f ms CPU/frame  %7.1f frames/s\n", "reference", frames,
                1000 * wall / frames, 1000 * cpu / frames, frames / wall);
    noteMemory("frames");
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS   %8.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
