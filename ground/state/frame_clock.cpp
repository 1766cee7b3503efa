// Frame clock on the platform's performance counter. Every reading is a whole
// number of milliseconds held in a float.
#include "ground/state/frame_clock.h"

#include "platform/system.h"

FrameClock frameClock;
float nowMs = 0;

double readClockMs(FrameClock& clock)
{
    clock.perfLast = platformCounter();
    int64_t ticks = clock.perfLast - clock.perfStart;
    // Whole seconds and the rest apart: ticks * 1000 would overflow after about
    // 106 days on a nanosecond counter. Both parts truncate towards zero, so the
    // sum is the truncated quotient of ticks * 1000 / perfFrequency.
    int64_t seconds = ticks / clock.perfFrequency;
    int64_t restTicks = ticks % clock.perfFrequency;
    return double(seconds * 1000 + restTicks * 1000 / clock.perfFrequency);
}

void initFrameClock(FrameClock& clock)
{
    clock.perfFrequency = platformCounterFrequency();
    if (clock.perfFrequency <= 0) clock.perfFrequency = 1000;  // never divide by zero
    clock.perfStart = platformCounter();
    clock.perfLast = clock.perfStart;
    clock.fps = 30;
    nowMs = 0;
    clock.frameSeconds = 0.03f;
    clock.fpsWindowStartMs = 0;
    clock.framesInWindow = 0;
}

double counterTicksToMs(int64_t ticks) { return double(ticks) * 1000.0 / double(platformCounterFrequency()); }

int64_t sleepRestOfInterval(int64_t sinceTicks, int64_t nowTicks, double intervalMs)
{
    platformSleepMs(intervalMs - counterTicksToMs(nowTicks - sinceTicks));
    return platformCounter();
}

int64_t waitRestOfInterval(int64_t sinceTicks, int64_t nowTicks, double intervalMs, bool& woken)
{
    woken = platformWaitForInputMs(intervalMs - counterTicksToMs(nowTicks - sinceTicks));
    return platformCounter();
}

// A frame's steps on its readings: nowMs is the first, the frame-rate window is
// tested on the second, and a window that closes starts again at a third
// reading, taken then from the counter (live) or equal to the others.
static void stepFrameClock(FrameClock& clock, double firstMs, double secondMs, bool live)
{
    clock.previousFrameMs = nowMs;
    nowMs = float(firstMs);
    clock.framesInWindow++;
    clock.lastSampleMs = float(secondMs);
    if (clock.lastSampleMs - clock.fpsWindowStartMs >= 1000) {
        clock.fps = float(clock.framesInWindow) / ((nowMs - clock.fpsWindowStartMs) / 1000);
        clock.fpsWindowStartMs = float(live ? readClockMs(clock) : secondMs);
        clock.framesInWindow = 0;
    }
    clock.frameSeconds = (nowMs - clock.previousFrameMs) / 1000;
    if (clock.frameSeconds <= 0)
        clock.frameSeconds = 0.01f;
    else if (clock.frameSeconds >= 0.1f)
        clock.frameSeconds = 0.1f;
}

void updateFrameClock(FrameClock& clock)
{
    const double firstMs = readClockMs(clock);
    const double secondMs = readClockMs(clock);
    stepFrameClock(clock, firstMs, secondMs, true);
}

void advanceFrameClock(FrameClock& clock, double readingMs) { stepFrameClock(clock, readingMs, readingMs, false); }
