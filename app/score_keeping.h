// Keeping the best scores: the scores file $XDG_DATA_HOME/vorlak/scores
// (~/.local/share/vorlak/scores when the variable is unset, empty or not an
// absolute path), read at start-up and again before each write, each game's
// seats added when the game ends (every player lost, or the return button or
// Escape left it), and `vorlak --scores`. A file that cannot be read whole gets
// one line on standard error naming it and the problem; its readable entries are
// kept, and it is moved aside to scores.bad before a new one is written.
#pragma once
#include <string>

#include "game/best_scores.h"
#include "game/player.h"

// The scores of finished games go to the scores file. Off until main turns it
// on, so that programs that run the game's frames (the tests) keep nothing; off
// while a record is replayed.
extern bool bestScoresKept;

// A scores file is read up to this size; a larger one is a problem.
constexpr size_t SCORES_FILE_MAX_BYTES = 64 * 1024;

// The scores file's path from the environment; "" without a home either.
std::string bestScoresPath();
// Reads the file at path into scores (added to what they hold). "" when it was
// read whole or is missing, else the problem, as platformReadKeptFile or
// readBestScoresText words it.
std::string readScoresFile(const std::string& path, BestScores& scores);
// At start-up: bestScores from the file, its problem on standard error.
void loadBestScores();
// Adds every seat of a game that has ended (count seats at speedLevel, dated
// `date`; a seat whose computerSeats entry plays is the computer's) to the file's tables, read anew, and writes them back, moving a file
// with a problem aside first; bestScores becomes the tables written. Every
// problem goes to standard error, the same problem of the same file only once.
void keepScores(const Player* seats, int count, int speedLevel, const std::string& date);
// The local time now as the entries date it, "YYYY-MM-DDTHH:MM".
std::string scoreDateNow();
// Once per frame at the end of the screen's update: notes a game started this
// frame (inGameAsFrameBegan false, inGame now true) and keeps its scores once,
// when every active player has lost or the game is left.
void watchGameForScores(bool inGameAsFrameBegan);
// The tables as `vorlak --scores` prints them.
std::string bestScoresReport(const BestScores& scores, const std::string& path);
// `vorlak --scores`: reads the file and prints its tables; the exit status, 0,
// or 1 without a home folder to look in.
int printBestScores();
