/*
 * Turns the command line into a GameOptions for the caller to start the game with, or settles the
 * launch on the spot by printing something and giving an exit status. The argument splitter yields
 * option indexes with their values, a switch acts on them in the order given, and combinations are
 * checked only once all have been taken in. Problems travel as strings in which empty means
 * success, and the first one found ends the reading. Computer seats are only noted while reading;
 * a separate call hands them to the game. A clock-based seed is available for launches that name
 * none.
 */
#include "app/command_line.h"

#include <chrono>
#include <cstdio>  // Required for: fprintf()
#include <string>
#include <vector>

#include "app/score_keeping.h"
#include "game/computer_player.h"
#include "game/player.h"
#include "ground/helpers/program_options.h"

// These values are indexes into GAME_OPTIONS, so both must stay in the same order.
enum GameOptionIndex {
    OPTION_FULL_SCREEN,
    OPTION_SEED,
    OPTION_COMPUTER,
    OPTION_RECORD,
    OPTION_REPLAY,
    OPTION_FAST,
    OPTION_HELP,
    OPTION_VERSION,
    OPTION_SCORES,
    GAME_OPTION_COUNT
};
static const ProgramOption GAME_OPTIONS[] = {
    {"--fullscreen", nullptr},
    {"--seed", "N"},
    {"--computer", "LIST"},
    {"--record", "FILE"},
    {"--replay", "FILE"},
    {"--fast", nullptr},
    {"--help", nullptr},
    {"--version", nullptr},
    {"--scores", nullptr},
};
// This catches a missing or extra row but not two rows swapped, which would send an option to the
// wrong case of the switch.
static_assert(sizeof GAME_OPTIONS / sizeof GAME_OPTIONS[0] == GAME_OPTION_COUNT, "one entry per option");

static_assert(UNSEEDED_PIECES_SEED == 1, "the help text names seed 1");
static const char GAME_HELP[] =
    "Usage: vorlak [--fullscreen] [--seed N] [--computer LIST] [--record FILE]\n"
    "       vorlak --replay FILE [--fast]\n"
    "A falling-block game for one to three players on one keyboard, and gamepads.\n"
    "\n"
    "Options:\n"
    "  --fullscreen  start in full screen (F11 switches back and forth)\n"
    "  --seed N      deal the pieces of seed N (0 to 4294967295) to replay a deal;\n"
    "                without it every launch deals anew; --seed 1 deals what the game\n"
    "                dealt at every launch before it was seeded\n"
    "  --computer LIST\n"
    "                the computer plays the seats of LIST, such as 2,3; a seat may\n"
    "                name its level: 2:easy, 2:normal (the default), 2:hard\n"
    "  --record FILE write the game's seed, settings and every frame's input to FILE\n"
    "  --replay FILE play FILE back as it was played (Escape ends, P pauses)\n"
    "  --fast        with --replay: play it at once with no window and print each\n"
    "                game's scores, one line a game\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n"
    "  --scores      print the best scores and exit (T shows them in the menu)\n"
    "\n"
    "Keys (turn, hard drop, left, right, soft drop):\n"
    "  player 1  Z S Q D X\n"
    "  player 2  Y H G J B\n"
    "  player 3  keypad 8 5 4 6 2\n"
    "  P pause and resume, F11 full screen and back,\n"
    "  Escape back to the menu (in the menu: quit)\n"
    "\n"
    "Gamepads take players 1 to 3 in the order they are plugged in: d-pad or left stick\n"
    "left, right and down (soft drop), A or B turn, d-pad up or Y hard drop, Start pause,\n"
    "Back the menu; in the menu up and down choose a button and A presses it.\n"
    "\n"
    "Keys of one's own: $XDG_CONFIG_HOME/vorlak/keys.conf (~/.config/vorlak/keys.conf),\n"
    "lines such as \"player1.left = a\" (player1 to player3; turn, hard_drop, left,\n"
    "right, soft_drop; X11 key names) and \"keys_by_position = yes\" to read the letters\n"
    "by their places on a French keyboard, whatever the layout; \"player2 = computer\"\n"
    "(or \"computer easy\", \"computer hard\") gives a seat to the computer.\n";

const char* gameHelpText() { return GAME_HELP; }

// "2,3" or "1:hard,3": seat numbers 1 to 3, each with an optional level.
static std::string readComputerSeats(const std::string& list, GameOptions& options)
{
    const std::string problem = "--computer wants seats 1 to 3 separated by commas, each with an optional "
                                ":easy, :normal or :hard (such as 2,3 or 2:hard), not '" + list + "'";
    size_t start = 0;
    // The body runs at least once, so an empty list is refused as an empty seat. In "1:hard,3" (8
    // characters) the comma at 6 moves start to 7; item "3" has no comma after it, so start
    // becomes 9 and the loop ends. In "2," start becomes 2, equal to the size, so one more round
    // sees an empty item and refuses the list.
    do {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? list.size() + 1 : comma + 1;
        size_t colon = item.find(':');
        std::string seat = item.substr(0, colon);
        int level = colon == std::string::npos ? COMPUTER_NORMAL : computerLevelOfName(item.substr(colon + 1).c_str());
        // The seat must be one digit in range before it serves as an index below; an unknown level
        // name arrives here as a negative level.
        if (seat.size() != 1 || seat[0] < '1' || seat[0] > '0' + PLAYER_COUNT_MAX || level < 0) return problem;
        // A seat named twice keeps its last level: "2:easy,2:hard" leaves seat 2 at hard. Seats
        // before a bad item stay written, which does not matter as the caller then gets an error
        // status.
        options.computerLevels[seat[0] - '1'] = level;
    } while (start <= list.size());
    return "";
}

void takeComputerSeats(const GameOptions& options)
{
    // A level of -1 leaves the seat as it is rather than taking it from the computer.
    for (int seat = 0; seat < PLAYER_COUNT_MAX; seat++)
        if (options.computerLevels[seat] >= 0) setComputerSeat(seat, true, options.computerLevels[seat]);
}

// Options that cannot go together, or one that needs another.
static std::string optionConflict(const GameOptions& options)
{
    // An empty path stands for an option not given.
    const bool replaying = !options.replayPath.empty();
    if (options.fast && !replaying) return "--fast plays a replay: it needs --replay FILE";
    if (replaying && !options.recordPath.empty()) return "--record and --replay cannot go together";
    if (replaying && options.seedGiven) return "--seed cannot go with --replay: the replay holds its seed";
    for (int level : options.computerLevels)
        if (replaying && level >= 0) return "--computer cannot go with --replay: the replay holds its seats";
    return "";
}

int readGameOptions(int argumentCount, const char* const* arguments, GameOptions& options)
{
    std::vector<GivenOption> given;
    std::string problem = readProgramOptions(argumentCount, arguments, GAME_OPTIONS, GAME_OPTION_COUNT, given);
    // Options act in order, so "--help --seed x" prints the help while "--seed x --help" reports
    // the seed.
    for (size_t i = 0; problem.empty() && i < given.size(); i++) {
        switch (given[i].option) {
        case OPTION_FULL_SCREEN: options.fullScreen = true; break;
        case OPTION_SEED: {
            unsigned long seed = 0;
            if (!readUnsigned32(given[i].value, seed))
                problem = "--seed wants a whole number from 0 to 4294967295, not '" + given[i].value + "'";
            // Seed 0 is valid, so a flag rather than the value tells whether a seed was given.
            options.seedGiven = true;
            options.seed = unsigned(seed);
            break;
        }
        case OPTION_COMPUTER: problem = readComputerSeats(given[i].value, options); break;
        case OPTION_RECORD: options.recordPath = given[i].value; break;
        case OPTION_REPLAY: options.replayPath = given[i].value; break;
        case OPTION_FAST: options.fast = true; break;
        case OPTION_HELP: return printProgramText("vorlak", GAME_HELP);
        case OPTION_VERSION: return printProgramText("vorlak", std::string("vorlak ") + VORLAK_VERSION + "\n");
        case OPTION_SCORES: return printBestScores();
        }
    }
    // Checked after the loop so that "--fast --replay FILE" works in either order.
    if (problem.empty()) problem = optionConflict(options);
    if (problem.empty()) return -1;
    std::fprintf(stderr, "vorlak: %s (vorlak --help lists the options)\n", problem.c_str());
    return 2;
}

unsigned seedFromClock()
{
    auto wallNs = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    auto steadyNs = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // The product wraps modulo 2^64, which is well defined for unsigned arithmetic, and keeps the
    // two clocks, which advance together, from largely cancelling in the xor.
    uint64_t mixed = wallNs ^ (steadyNs * 0x9E3779B97F4A7C15ull);
    // Folds the upper half into the lower one, so the bits the narrowing drops still affect the
    // seed.
    return unsigned(mixed ^ (mixed >> 32));
}
