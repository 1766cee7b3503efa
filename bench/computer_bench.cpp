// How strong the computer players are: one computer alone on seat 1, frame by
// frame at 60 Hz on the game's own clock, keyboard and play step, at each level
// and speed, for games dealt from seeds 1 to N, each stopped when it has cleared
// the row limit. Prints the rows each game cleared, their mean, and the pieces
// placed per second of CPU. Headless; never run by the tests.
//
//   computer_bench [--level easy|normal|hard] [--speed lent|normal|rapide]
//                  [--games N] [--rows N]
//
// Without --level or --speed every level or speed is run; 10 games of at most
// 20000 rows by default.
#include <cstdio>   // Required for: printf(), fprintf()
#include <cstdlib>  // Required for: strtol()
#include <cstring>  // Required for: strcmp()
#include <string>

#include "bench/bench_clock.h"
#include "game/computer_player.h"
#include "game/play_step.h"
#include "game/player.h"
#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/settings.h"

namespace {

const double FRAME_MS = 1000.0 / 60.0;
// The menu's words of the speeds, by speedLevel.
const char* const SPEED_WORDS[SPEED_LEVELS] = {"lent", "normal", "rapide"};

struct GameResult {
    long rows;
    long pieces;
    long frames;
    double cpuSeconds;
    bool lost;  // the game ended before the row limit
};

int filledCells(const Player& player)
{
    int filled = 0;
    for (const auto& column : player.cells)
        for (int32_t cell : column) filled += cell != EMPTY_CELL;
    return filled;
}

// One game from the seed, until it is lost or has cleared rowLimit rows.
GameResult playGame(int level, int speed, unsigned seed, long rowLimit)
{
    seedPieces(seed);
    playerCount = 1;
    speedLevel = speed;
    inGame = true;
    gamePaused = false;
    setComputerSeat(0, true, level);
    for (int i = 1; i < PLAYER_COUNT_MAX; i++) setComputerSeat(i, false, COMPUTER_NORMAL);
    nowMs = 0;
    Player& player = players[0];
    newGame(player, 0);
    for (int i = 1; i < PLAYER_COUNT_MAX; i++) newGame(players[i], i);
    GameResult result = {0, 0, 0, 0, false};
    int filled = filledCells(player);
    const double cpuStart = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
    while (result.rows < rowLimit && !player.gameOver) {
        result.frames++;
        // The clock reads whole milliseconds, as the frame clock does.
        nowMs = float(long(double(result.frames) * FRAME_MS));
        updateKeyboard(frameClock);  // no key down: every counter back to 0
        pressComputerKeys(nowMs);
        updatePlayer(player);
        // A lock adds 4 cells and a row removal takes 10; a frame locks at most
        // twice (gravity, then the hard drop), so the change tells both apart.
        const int now = filledCells(player), change = now - filled;
        filled = now;
        int locks = 0;
        while ((4 * locks - change) % 10 != 0) locks++;
        result.pieces += locks;
        result.rows += (4 * locks - change) / 10;
    }
    result.cpuSeconds = secondsOf(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    result.lost = player.gameOver;
    return result;
}

bool readCount(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == 0 && value > 0;
}

int wordIndex(const char* word, const char* const* words, int count)
{
    for (int i = 0; i < count; i++)
        if (std::strcmp(word, words[i]) == 0) return i;
    return -1;
}

}  // namespace

int main(int argumentCount, char** arguments)
{
    int onlyLevel = -1, onlySpeed = -1;
    long games = 10, rowLimit = 20000;
    for (int i = 1; i < argumentCount; i += 2) {  // every option takes a value
        const std::string option = arguments[i];
        const char* value = i + 1 < argumentCount ? arguments[i + 1] : "";
        bool good = i + 1 < argumentCount;
        if (option == "--level")
            good = good && (onlyLevel = computerLevelOfName(value)) >= 0;
        else if (option == "--speed")
            good = good && (onlySpeed = wordIndex(value, SPEED_WORDS, SPEED_LEVELS)) >= 0;
        else if (option == "--games")
            good = good && readCount(value, games);
        else if (option == "--rows")
            good = good && readCount(value, rowLimit);
        else
            good = false;
        if (!good) {
            std::fprintf(stderr,
                         "computer_bench: bad argument '%s' (--level easy|normal|hard, --speed lent|normal|rapide, "
                         "--games N, --rows N)\n",
                         arguments[i]);
            return 2;
        }
    }
    std::printf("computer alone on one seat, 60 frames a second, seeds 1 to %ld, games stopped at %ld rows\n", games,
                rowLimit);
    std::printf("%-7s %-7s %10s %10s %10s %8s %14s  rows per game\n", "level", "speed", "mean rows", "fewest",
                "most", "lost", "pieces/s CPU");
    for (int level = 0; level < COMPUTER_LEVELS; level++) {
        if (onlyLevel >= 0 && level != onlyLevel) continue;
        for (int speed = 0; speed < SPEED_LEVELS; speed++) {
            if (onlySpeed >= 0 && speed != onlySpeed) continue;
            long totalRows = 0, totalPieces = 0, fewest = -1, most = 0, lost = 0;
            double totalCpu = 0;
            std::string each;
            for (long seed = 1; seed <= games; seed++) {
                GameResult game = playGame(level, speed, unsigned(seed), rowLimit);
                totalRows += game.rows;
                totalPieces += game.pieces;
                totalCpu += game.cpuSeconds;
                if (fewest < 0 || game.rows < fewest) fewest = game.rows;
                if (game.rows > most) most = game.rows;
                lost += game.lost;
                each += " " + std::to_string(game.rows);
            }
            std::printf("%-7s %-7s %10.1f %10ld %10ld %5ld/%-2ld %14.0f %s\n", COMPUTER_LEVEL_NAMES[level],
                        SPEED_WORDS[speed], double(totalRows) / double(games), fewest, most, lost, games,
                        totalCpu > 0 ? double(totalPieces) / totalCpu : 0.0, each.c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
