// Player records: one player's whole game (board place on screen, score, keys,
// falling piece, next kind, fall timer and the 10 by 20 board), the three global
// records, the preparation of a new game and the placing of a new falling piece,
// which is also where a player's game ends.
#pragma once
#include <cstdint>

constexpr int BOARD_COLUMNS = 10;
constexpr int BOARD_ROWS = 20;
constexpr int32_t EMPTY_CELL = -1;  // else a cell holds the kind 0 to 6 that filled it
constexpr int PLAYER_COUNT_MAX = 3;
constexpr int SPAWN_COLUMN = 5;  // reference point of every new piece
constexpr int SPAWN_ROW = 16;
constexpr int SPEED_LEVELS = 3;       // 0 "lent", 1 "normal", 2 "rapide"
constexpr int KEYS_PER_PLAYER = 5;

struct Player {
    int32_t originX;         // screen x of the board's lower-left corner, pixels
    int32_t originY;         // screen y of the board's lower-left corner, y upward
    int32_t score;           // points of this game
    bool gameOver;           // a new piece did not fit; the record is frozen until newGame
    int32_t rotateKey;       // virtual-key codes of the player's five keys
    int32_t dropKey;
    int32_t leftKey;
    int32_t rightKey;
    int32_t softDropKey;
    int32_t rotation;        // rotation index of the falling piece
    int32_t column;          // board column of the falling piece's reference point
    int32_t row;             // board row of the falling piece's reference point, 0 at the bottom
    int32_t kind;            // kind of the falling piece, 0 to 6
    int32_t nextKind;        // kind of the piece that comes next
    float lastFallMs;        // nowMs from which the next gravity step is counted
    float fallIntervalMs;    // time between two gravity steps
    int32_t cells[BOARD_COLUMNS][BOARD_ROWS];  // [column][row]; EMPTY_CELL or a kind
};

// The three players, index 0 for player 1; a game uses the first playerCount.
// Every record is reset by newGame when the menu starts a game.
extern Player players[PLAYER_COUNT_MAX];

// Key sets by player index, each in the order rotate, left, hard drop, right,
// soft drop (virtual-key codes of ground/state/key_codes.h).
enum PlayerKeyRole { ROLE_ROTATE, ROLE_LEFT, ROLE_DROP, ROLE_RIGHT, ROLE_SOFT_DROP };
extern const int32_t PLAYER_KEY_SETS[PLAYER_COUNT_MAX][KEYS_PER_PLAYER];
// The key sets new games take, in the same order: PLAYER_KEY_SETS unless the
// player's own keys replace some at start-up.
extern int32_t playerKeySets[PLAYER_COUNT_MAX][KEYS_PER_PLAYER];

// Milliseconds between gravity steps, by speedLevel.
extern const float FALL_INTERVALS_MS[SPEED_LEVELS];

// The fall interval of the current speedLevel; a speedLevel outside 0 to 2 is a
// fatal error naming the value.
float speedFallIntervalMs();

// Prepares a record for a new game: empty board, board origin by playerCount and
// index, the index's keys, score 0 and a first piece. Reads playerCount (1 to 3,
// else a fatal error), speedLevel and nowMs; draws two random numbers.
void newGame(Player& player, int index);

// The pieces are dealt by the numbers of the C library's rand after srand, from
// a generator of their own that no other code draws from. rand's seed before any
// srand is 1: seeding with UNSEEDED_PIECES_SEED deals what a program that never
// seeds rand dealt.
constexpr unsigned UNSEEDED_PIECES_SEED = 1;
// Seeds the pieces' random generator (the game does it once, at start).
void seedPieces(unsigned seed);
// The seed seedPieces last took (UNSEEDED_PIECES_SEED before any): the deal that
// other players of the game, the computer's, draw their own chance from.
extern unsigned dealSeed;

// Makes the next kind fall from the spawn point and draws a new next kind. A new
// piece that collides sets gameOver and stays where it was placed, unlocked.
void spawnPiece(Player& player);
