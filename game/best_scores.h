// The tables of best scores: the ten best scores of every number of players and
// speed, each with its date, its seat and whether a person or the computer
// played it, and their text form, one line per entry:
//   PLAYERS SPEED SCORE DATE SEAT WHO      e.g. "2 normal 4900 2027-01-03T14:08 1 human"
// PLAYERS 1 to 3, SPEED "lent", "normal" or "rapide", SCORE 0 to 2147483647,
// DATE local time as YYYY-MM-DDTHH:MM, SEAT 1 to PLAYERS, WHO "human" or
// "computer". No file, no clock: the caller reads and writes the text.
#pragma once
#include <cstdint>
#include <string>

#include "game/player.h"

constexpr int BEST_SCORES_PER_TABLE = 10;

struct ScoreEntry {
    int32_t score;     // points of the seat's game
    std::string date;  // when the game ended, "YYYY-MM-DDTHH:MM" local time
    int seat;          // the seat's number, 1 to the game's player count
    bool computer;     // the computer played the seat
};

// Best first; among equal scores the one kept first comes first.
struct ScoreTable {
    int count;  // entries in use, 0 to BEST_SCORES_PER_TABLE
    ScoreEntry entries[BEST_SCORES_PER_TABLE];
};

// One table per player count (index playerCount - 1) and speedLevel.
struct BestScores {
    ScoreTable tables[PLAYER_COUNT_MAX][SPEED_LEVELS];
};

// The tables the game shows and adds to: as the scores file last read or
// written them; empty until the game reads the file.
extern BestScores bestScores;

// Every table empty.
void clearBestScores(BestScores& scores);
// Adds the entry to the table of playerCount (1 to 3) and speedLevel (0 to 2)
// after any equal score; false when the table is full of scores at least as
// high, or the count or the speed is out of range.
bool addBestScore(BestScores& scores, int playerCount, int speedLevel, const ScoreEntry& entry);
// The line of one entry, without its end of line, and the whole text: every
// table from 1 player "lent" to 3 players "rapide", best first.
std::string bestScoreLine(int playerCount, int speedLevel, const ScoreEntry& entry);
std::string bestScoresText(const BestScores& scores);
// Adds the entries of every good line of the text to the tables. Returns "" when
// every line is good, else the first problem: "it holds binary bytes" when the
// text has a byte that no text file has (NUL and the other control bytes but
// tab and carriage return), otherwise "line N is not a score entry: 'LINE'".
std::string readBestScoresText(const std::string& text, BestScores& scores);
