// Process entry. The static start-up runs before main (clock and input, font
// records, sound system, then the scene toolkit's bitmap-font table, which the
// game never uses); main opens the window and never returns.
#include "app/startup.h"
#include "toolkit/scene/bitmap_font.h"

static const bool staticStartUpDone = (runStaticStartUp(), clearBitmapFonts(), true);

int main()
{
    (void)staticStartUpDone;
    runGame();
}
