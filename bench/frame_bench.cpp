// Frame-cycle benchmark: the real displayFrame under Xvfb, input scripted on the
// null platform. Prints the times from process start to the window mapped and to
// the first frame shown, then wall and CPU milliseconds per frame for the menu and
// for games of 1, 2 and 3 players on nearly full boards, and the peak resident size.
// Usage: frame_bench STARTED_REALTIME_NS [FRAMES] [paced|unpaced] [SCENE]
// (run through bench/run_frame_bench.sh); SCENE, 0 for the menu or 1 to 3
// players, runs that scene alone, for a profiler.
// Without "paced" frames follow each other at once. With it each frame starts
// 1/60 s after the previous one, the game's frame wait: the null platform's own
// wait only counts, so the benchmark sleeps the same way itself.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdio>   // Required for: printf()
#include <cstdlib>  // Required for: atoll(), setenv()
#include <cstring>  // Required for: strcmp()

#include <sys/resource.h>  // Required for: getrusage()

#include "bench/bench_clock.h"
#include "ground/state/frame_clock.h"
#include "app/frame_cycle.h"
#include "ground/state/input.h"
#include "ground/state/settings.h"
#include "app/startup.h"
#include "app/window.h"
#include "bench/bench_boards.h"
#include "game/player.h"
#include "platform/system_null.h"

static bool paced = false;
static int framesShown = 0;

// The display callback: the game's own displayFrame, counted.
static void countedDisplayFrame()
{
    displayFrame();
    framesShown++;
}

// The null counter follows the real clock, so gravity runs at its real pace.
static void syncCounter() { nullCounterTicks = int64_t(secondsOf(CLOCK_MONOTONIC) * 1e6); }


static void runScenario(const char* name, int players_, int frames)
{
    inGame = players_ > 0;
    if (inGame) {
        playerCount = players_;
        for (int i = 0; i < 3; i++) {
            newGame(players[i], i);
            fillNearlyFullBoard(players[i], i);
        }
    }
    glFinish();
    double wallStart = secondsOf(CLOCK_MONOTONIC), cpuStart = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
    double frameStart = wallStart;
    int shownBefore = framesShown;
    for (int frame = 0; frame < frames; frame++) {
        if (paced) frameStart = waitFrame(frameStart, MIN_FRAME_INTERVAL_MS / 1000);
        // Keys: every player turns and shifts now and then; the menu gets pointer moves.
        nullReleaseKey('Z');
        nullReleaseKey('D');
        nullReleaseKey(104);
        if (frame % 7 == 0) nullPressKey('Z');
        if (frame % 11 == 0) nullPressKey('D');
        if (frame % 13 == 0) nullPressKey(104);
        onMouseMove(frame % 1024, 768 - (frame * 7) % 768);
        if (inGame)
            for (int i = 0; i < players_; i++)
                if (players[i].gameOver) {
                    newGame(players[i], i);
                    fillNearlyFullBoard(players[i], frame);
                }
        syncCounter();
        glutMainLoopEvent();  // the window's events, then the redisplay the last frame asked for
    }
    glFinish();
    if (framesShown - shownBefore != frames) {
        std::fprintf(stderr, "frame_bench: %d frames shown for %d asked\n", framesShown - shownBefore, frames);
        std::exit(1);
    }
    double wall = secondsOf(CLOCK_MONOTONIC) - wallStart, cpu = secondsOf(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    std::printf("%-10s %6d frames  %8.3f ms/frame  %8.3f ms CPU/frame  %7.1f frames/s\n", name, frames,
                1000 * wall / frames, 1000 * cpu / frames, frames / wall);
}

int main(int argumentCount, char** arguments)
{
    if (argumentCount < 2) {
        std::fprintf(stderr, "usage: frame_bench STARTED_REALTIME_NS [FRAMES] [paced|unpaced] [SCENE]\n");
        return 2;
    }
    long long startedNs = std::atoll(arguments[1]);
    int frames = argumentCount > 2 ? std::atoi(arguments[2]) : 600;
    paced = argumentCount > 3 && std::strcmp(arguments[3], "paced") == 0;
    int onlyScene = argumentCount > 4 ? std::atoi(arguments[4]) : -1;
    setenv("VORLAK_NO_FRAME_WAIT", "1", 1);
    syncCounter();
    runStaticStartUp();
    openWindow(1024, 768, "04-Vorlak");
    std::printf("window     %8.1f ms from process start to the window mapped\n",
                (secondsOf(CLOCK_REALTIME) * 1e9 - double(startedNs)) / 1e6);
    loadGameAssets();
    onReshape(1024, 768);
    glutDisplayFunc(countedDisplayFrame);
    syncCounter();
    displayFrame();  // it asks for the next redisplay, which the first scene's first event loop runs
    glFinish();
    double firstFrameNs = secondsOf(CLOCK_REALTIME) * 1e9;
    std::printf("start-up   %8.1f ms from process start to the first frame shown\n",
                (firstFrameNs - double(startedNs)) / 1e6);
    const char* const SCENE_NAMES[4] = {"menu", "1 player", "2 players", "3 players"};
    for (int scene = 0; scene < 4; scene++)
        if (onlyScene < 0 || onlyScene == scene) runScenario(SCENE_NAMES[scene], scene, frames);
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS   %8.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
