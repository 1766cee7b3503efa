// The game's command line: --fullscreen, --seed N, --computer LIST, --record
// FILE, --replay FILE, --fast, --help and --version. The help names the
// options, the keys and the settings file.
#pragma once
#include <string>

#include "game/player.h"

struct GameOptions {
    bool fullScreen = false;  // start in full screen
    bool seedGiven = false;   // --seed N was given
    unsigned seed = 0;        // its N
    // --computer: the ComputerLevel of each seat it names, -1 for the others.
    int computerLevels[PLAYER_COUNT_MAX] = {-1, -1, -1};
    std::string recordPath;   // --record FILE: the game's input is written there
    std::string replayPath;   // --replay FILE: the game is played from there
    bool fast = false;        // --fast, with --replay: no window, the games' scores printed
};

// Reads the arguments into options. Returns -1 when the game is to start;
// otherwise the exit status: 0 after printing the help or the version on
// standard output, 1 when standard output cannot take it (one line on standard
// error), 2 after one line on standard error for a bad argument.
int readGameOptions(int argumentCount, const char* const* arguments, GameOptions& options);

// The help text of the game, as --help prints it.
const char* gameHelpText();

// Gives the seats --computer named to the computer, at their levels.
void takeComputerSeats(const GameOptions& options);

// A seed that differs from launch to launch: the wall clock and the monotonic
// clock in nanoseconds, mixed.
unsigned seedFromClock();
