// Process entry. The command line is read first, so that --help, --version and a
// bad argument print and end before anything else starts; then the start-up that
// needs no window (clock and input, font records, the scene toolkit's
// bitmap-font table, which the game never uses), the seed of the pieces, and the
// window, which never returns (the sound system opens after its first frame). A record to write is opened and
// one to play read through first; --replay --fast plays it with none of that.
#include "app/command_line.h"
#include "app/replay.h"
#include "app/score_keeping.h"
#include "app/startup.h"
#include "game/player.h"
#include "toolkit/scene/bitmap_font.h"

int main(int argumentCount, char** arguments)
{
    GameOptions options;
    const int status = readGameOptions(argumentCount, arguments, options);
    if (status >= 0) return status;
    takeComputerSeats(options);
    // A new deal each launch, unless a seed is asked for or a replay holds one.
    unsigned seed = options.seedGiven ? options.seed : seedFromClock();
    if (!openInputFile(options, seed)) return 1;
    if (options.fast) return runFastReplay(stdout);
    runStaticStartUp();
    bestScoresKept = !replayPlaying();  // the game's own run: finished games' scores go to the scores file
    clearBitmapFonts();
    seedPieces(seed);
    runGame(options.fullScreen);
}
