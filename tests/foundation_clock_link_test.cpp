// A program of the frame clock alone, which names nothing of its platform library
// itself, with that library listed before the shell state that calls it: it links,
// and on the null counter (standing at 0) the first frame reads 0 ms.
#include "ground/state/frame_clock.h"

int main()
{
    initFrameClock(frameClock);
    updateFrameClock(frameClock);
    return nowMs == 0.0f && frameClock.perfFrequency == 1000000 ? 0 : 1;
}
