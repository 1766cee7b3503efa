// Process entry. The static start-up runs before main (clock and input, font
// records, sound system); main opens the window and never returns.
#include "app/startup.h"

static const bool staticStartUpDone = (runStaticStartUp(), true);

int main()
{
    (void)staticStartUpDone;
    runGame();
}
