// Frame clock: one time stamp per frame in whole milliseconds (nowMs), the last
// frame's duration and a measured frame rate. The record also carries the keyboard
// snapshots that input.cpp maintains.
#pragma once
#include <cstdint>

struct FrameClock {
    float fps;                      // frames per second over the last window of at least 1000 ms
    float frameSeconds;             // duration of the last frame, limited to at most 0.1
    uint8_t keyState[256];          // this frame's keyboard snapshot
    float tuneA;                    // nudged by Page Up / Page Down; read by nothing
    float tuneB;                    // nudged by Home / End; read by nothing
    float fpsWindowStartMs;         // reading at which the current fps window began
    float lastSampleMs;             // second reading taken by the latest update
    float previousFrameMs;          // nowMs of the previous frame
    int32_t framesInWindow;         // frames counted in the current fps window
    int32_t keyCountersCopy[256];   // kept equal to keyCounters
    uint8_t previousKeyState[256];  // the previous frame's keyboard snapshot
    int64_t perfFrequency;          // counter ticks per second
    int64_t perfStart;              // counter at initFrameClock
    int64_t perfLast;               // counter at the latest reading
};

extern FrameClock frameClock;  // the one clock of the program, set up before main
extern float nowMs;            // this frame's clock reading in ms; 0 until the first update

void initFrameClock(FrameClock& clock);
// Milliseconds since initFrameClock, a whole number; records the counter in perfLast.
double readClockMs(FrameClock& clock);
// Advances the clock by one frame; first step of every frame.
void updateFrameClock(FrameClock& clock);
// The same steps on a reading taken before (a frame's input record): readingMs
// stands for every reading of the frame.
void advanceFrameClock(FrameClock& clock, double readingMs);

// Frame pacing, shared by the game and the scene demo: milliseconds of
// platform-counter ticks, and a wait of what is left of intervalMs since the
// counter read sinceTicks, as it now reads nowTicks (platformSleepMs, which
// returns at once when nothing is left). Returns the counter after the wait.
double counterTicksToMs(int64_t ticks);
int64_t sleepRestOfInterval(int64_t sinceTicks, int64_t nowTicks, double intervalMs);
// The same wait, ended as soon as fresh input comes (platformWaitForInputMs);
// woken tells whether it did. Returns the counter after the wait.
int64_t waitRestOfInterval(int64_t sinceTicks, int64_t nowTicks, double intervalMs, bool& woken);
