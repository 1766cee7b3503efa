// Frame-cycle benchmark: the real displayFrame under Xvfb, input scripted on the
// null platform. Prints the times from process start to the window mapped and to
// the first frame shown, then for each scene the frames run and drawn, wall and
// CPU milliseconds per frame and CPU milliseconds per second of play: the menu
// left alone and with the pointer moving, one player at each speed with no key,
// three players on nearly full boards with keys and pointer scripted, and a lost
// player's blink; for scripted keys, how many of their frames were drawn in the
// frame of the key and the time from the input to the swap; then the peak
// resident size; with VORLAK_BENCH_MEMORY set, standard error gets the resident
// size and its peak after each step of start-up and each scene (bench_memory.h).
// Usage: frame_bench STARTED_REALTIME_NS [FRAMES] [paced|unpaced] [SCENE]
// (run through bench/run_frame_bench.sh); SCENE, an index of SCENES, runs that
// scene alone, for a profiler.
// Without "paced" frames follow each other at once. With it each frame starts
// 1/60 s after the previous one, the game's frame wait: the null platform's own
// wait only counts, so the benchmark sleeps the same way itself.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdio>   // Required for: printf()
#include <cstdlib>  // Required for: atoll(), setenv()
#include <cstring>  // Required for: strcmp()
#include <algorithm>  // Required for: sort()
#include <vector>

#include <sys/resource.h>  // Required for: getrusage()

#include "bench/bench_clock.h"
#include "bench/bench_memory.h"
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


// One scene of the benchmark: its players (0 for the menu), the speed, whether
// keys and the pointer are scripted, and whether the last player has lost.
struct Scene {
    const char* name;
    int players;
    int speed;
    bool input;
    bool lost;
};

static const Scene SCENES[] = {
    {"menu", 0, 1, false, false},    {"menu input", 0, 1, true, false}, {"1 lent", 1, 0, false, false},
    {"1 normal", 1, 1, false, false}, {"1 rapide", 1, 2, false, false}, {"3 players", 3, 1, true, false},
    {"lost", 1, 1, false, true},
};
static const int SCENE_COUNT = sizeof SCENES / sizeof SCENES[0];

static int medianOf(std::vector<double>& values, double& median)
{
    std::sort(values.begin(), values.end());
    median = values.empty() ? 0 : values[values.size() / 2];
    return int(values.size());
}

static void runScenario(const Scene& scene, int frames)
{
    inGame = scene.players > 0;
    speedLevel = scene.speed;
    if (inGame) {
        playerCount = scene.players;
        for (int i = 0; i < 3; i++) {
            newGame(players[i], i);
            fillNearlyFullBoard(players[i], i);
        }
        if (scene.lost) players[scene.players - 1].gameOver = true;
    }
    onMouseMove(900, 768 - 60);  // clear of every button
    nullReleaseKey('Z');
    nullReleaseKey('D');
    nullReleaseKey(104);
    glFinish();
    double wallStart = secondsOf(CLOCK_MONOTONIC), cpuStart = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
    double frameStart = wallStart;
    int shownBefore = framesShown;
    const int64_t drawnBefore = framesDrawn;
    int pressFrames = 0, pressFramesDrawn = 0;
    std::vector<double> pressToSwapMs;
    for (int frame = 0; frame < frames; frame++) {
        if (paced) frameStart = waitFrame(frameStart, MIN_FRAME_INTERVAL_MS / 1000);
        bool pressed = false;
        if (scene.input) {
            // Keys: every player turns and shifts now and then; the pointer moves.
            nullReleaseKey('Z');
            nullReleaseKey('D');
            nullReleaseKey(104);
            if (frame % 7 == 0) nullPressKey('Z');
            if (frame % 11 == 0) nullPressKey('D');
            if (frame % 13 == 0) nullPressKey(104);
            pressed = inGame && (frame % 7 == 0 || frame % 11 == 0 || frame % 13 == 0);
            onMouseMove(frame % 1024, 768 - (frame * 7) % 768);
        }
        if (inGame && !scene.lost)
            for (int i = 0; i < scene.players; i++)
                if (players[i].gameOver) {
                    newGame(players[i], i);
                    fillNearlyFullBoard(players[i], frame);
                }
        syncCounter();
        const int64_t drawnAtStart = framesDrawn;
        const double inputAt = secondsOf(CLOCK_MONOTONIC);
        glutMainLoopEvent();  // the window's events, then the redisplay the last frame asked for
        if (pressed) {
            pressFrames++;
            if (framesDrawn > drawnAtStart) {
                glFinish();
                pressFramesDrawn++;
                pressToSwapMs.push_back(1000 * (secondsOf(CLOCK_MONOTONIC) - inputAt));
            }
        }
    }
    glFinish();
    if (framesShown - shownBefore != frames) {
        std::fprintf(stderr, "frame_bench: %d frames run for %d asked\n", framesShown - shownBefore, frames);
        std::exit(1);
    }
    double wall = secondsOf(CLOCK_MONOTONIC) - wallStart, cpu = secondsOf(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    std::printf("%-10s %6d frames %6d drawn  %8.3f ms/frame  %8.3f ms CPU/frame  %7.1f frames/s  %7.1f ms CPU/s\n",
                scene.name, frames, int(framesDrawn - drawnBefore), 1000 * wall / frames, 1000 * cpu / frames,
                frames / wall, 1000 * cpu / wall);
    if (pressFrames > 0) {
        double median = 0;
        medianOf(pressToSwapMs, median);
        std::printf("latency    %s: %d of %d key frames drawn in the frame of the key, %.2f ms from input to swap (median)\n",
                    scene.name, pressFramesDrawn, pressFrames, median);
    }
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
    // The game's own start-up order (runGame).
    noteMemory("process start");
    runStaticStartUp();
    checkGameFiles();
    startMenuAssets();
    openWindow(1024, 768, "04-Vorlak");
    noteMemory("window");
    std::printf("window     %8.1f ms from process start to the window mapped\n",
                (secondsOf(CLOCK_REALTIME) * 1e9 - double(startedNs)) / 1e6);
    loadMenuAssets();
    noteMemory("menu assets");
    onReshape(1024, 768);
    glutDisplayFunc(countedDisplayFrame);
    syncCounter();
    displayFrame();  // it asks for the next redisplay, which the first scene's first event loop runs
    glFinish();
    double firstFrameNs = secondsOf(CLOCK_REALTIME) * 1e9;
    std::printf("start-up   %8.1f ms from process start to the first frame shown\n",
                (firstFrameNs - double(startedNs)) / 1e6);
    noteMemory("first frame");
    // What the first frame scheduled, here rather than inside the first scene.
    finishStartUp();
    noteMemory("start-up finished");
    for (int scene = 0; scene < SCENE_COUNT; scene++)
        if (onlyScene < 0 || onlyScene == scene) {
            runScenario(SCENES[scene], frames);
            noteMemory(SCENES[scene].name);
        }
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS   %8.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
