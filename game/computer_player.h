// Computer players: a seat the computer plays through the seat's own five keys.
// Each frame, after the keyboard and the pads have filled keyCounters and before
// the play step reads them, it presses and releases those keys as a person
// would, so the rules, the held-key repeat, the speeds and the pause treat it as
// they treat a person. It sees what the screen shows: the board, the falling
// piece and the next kind. It takes its time from the clock it is given and its
// chance from a generator of its own seeded from the deal, never from rand.
#pragma once
#include <cstdint>

#include "game/player.h"

enum ComputerLevel { COMPUTER_EASY, COMPUTER_NORMAL, COMPUTER_HARD };
constexpr int COMPUTER_LEVELS = 3;
// The levels by the words of the settings and the command line: "easy",
// "normal", "hard".
extern const char* const COMPUTER_LEVEL_NAMES[COMPUTER_LEVELS];
// The level named by word, or -1.
int computerLevelOfName(const char* word);

// Where a piece is to go: the rotation and the column of its reference point
// once turned and shifted from where it is, then dropped.
struct ComputerPlacement {
    bool found;        // some placement is reachable; false leaves the rest unset
    int32_t rotation;  // rotation index to turn to
    int32_t column;    // column of the reference point to shift to
    double value;      // the evaluation of the board it leaves (higher is better)
};

// One seat's computer: its level, the keys it holds and its plan for the piece.
struct ComputerSeat {
    bool playing;                         // the computer plays this seat
    int32_t level;                        // ComputerLevel
    int32_t heldFrames[KEYS_PER_PLAYER];  // frames the computer has held each key, by PlayerKeyRole
    // The falling piece the plan is for, as the seat last saw it.
    bool pieceSeen;
    int32_t seenKind;
    int32_t seenNextKind;
    int32_t seenCells[BOARD_COLUMNS][BOARD_ROWS];
    bool planned;                 // target is chosen for this piece
    ComputerPlacement target;
    int32_t replans;              // plans made again for this piece after a refused move
    int32_t pressedRole;          // the turn or shift pressed last frame, -1 for none
    int32_t stateBeforePress[2];  // rotation and column when it was pressed
    bool dropNow;                 // drop where the piece is: the plan cannot be followed
    // Time, in milliseconds of play: it runs only while the seat plays.
    double playedMs;
    double lastClockMs;  // the clock at the previous call; -1 before the first
    double reactAtMs;    // first press for the current piece, not before
    double nextPressAtMs;
    uint64_t randomState;  // the seat's own generator
    unsigned seededFrom;   // the dealSeed it was seeded from
};

// The three seats, index 0 for player 1. A seat is the computer's from start-up
// on (the settings file, the command line); the rest of the record is the
// computer's own and follows the games.
extern ComputerSeat computerSeats[PLAYER_COUNT_MAX];

// Gives the seat of the index (0 to 2) to the computer at the level, or back to
// a person with playing false. The seat starts afresh: no key held, no plan, its
// generator seeded from dealSeed (and again whenever dealSeed changes).
void setComputerSeat(int index, bool playing, int level);

// The computer's part of a frame: for every active seat it plays, unless the
// game is paused, not shown or over for that seat, presses and releases the
// seat's keys in keyCounters; its counts replace what the keyboard and the pads
// gave those five keys. clockMs is the game's clock (nowMs). It touches no other
// key, and nothing at all where it does not play.
void pressComputerKeys(float clockMs);

// The best place for the player's falling piece, found by trying every rotation
// and every column it can reach from where it is on a copy of the board; with
// withNextPiece, each is scored by the best place of the next kind after it.
ComputerPlacement chooseComputerPlacement(const Player& player, bool withNextPiece);

// What the evaluation counts on a board (the falling piece left out): filled and
// empty cells side by side along the rows (the walls filled, rows above the
// highest filled cell left out) and up the columns (the floor filled, empty above
// the highest row), empty cells under a filled one, and well cells (empty, open
// to the top, both neighbours filled), a run of d down a column counting
// 1 + 2 + ... + d.
struct ComputerBoardFeatures {
    int rowTransitions;
    int columnTransitions;
    int holes;
    int wells;
};
ComputerBoardFeatures computerBoardFeatures(const Player& player);
