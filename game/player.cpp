// Player records, new game and spawning. The pieces' generator is the only
// random source; the game seeds it once at start.
#include "game/player.h"

#include <stdlib.h>  // Required for: initstate_r(), random_r(), random_data
#include <cstring>  // Required for: memcpy()
#include <string>   // Required for: std::to_string()

#include "ground/state/frame_clock.h"
#include "ground/state/key_codes.h"
#include "ground/state/settings.h"
#include "game/piece_catalogue.h"
#include "game/rules.h"
#include "ground/helpers/fatal_error.h"

Player players[PLAYER_COUNT_MAX];

constexpr int32_t PLAYER_KEY_SETS[PLAYER_COUNT_MAX][KEYS_PER_PLAYER] = {
    {KEY_Z, KEY_Q, KEY_S, KEY_D, KEY_X},
    {KEY_Y, KEY_G, KEY_H, KEY_J, KEY_B},
    {KEY_NUMPAD_8, KEY_NUMPAD_4, KEY_NUMPAD_5, KEY_NUMPAD_6, KEY_NUMPAD_2},
};

int32_t playerKeySets[PLAYER_COUNT_MAX][KEYS_PER_PLAYER];
static const bool playerKeySetsFilled = (std::memcpy(playerKeySets, PLAYER_KEY_SETS, sizeof playerKeySets), true);

constexpr float FALL_INTERVALS_MS[SPEED_LEVELS] = {900.0f, 600.0f, 300.0f};

// A missing initialiser would leave a zero: no key, or a piece that never waits.
constexpr bool keySetsAreComplete()
{
    for (const auto& keys : PLAYER_KEY_SETS)
        for (int32_t key : keys)
            if (key <= 0 || key > 255) return false;
    return true;
}
static_assert(keySetsAreComplete(), "every player needs five key codes 1 to 255");
static_assert(FALL_INTERVALS_MS[SPEED_LEVELS - 1] > 0 && FALL_INTERVALS_MS[0] > FALL_INTERVALS_MS[1] &&
                  FALL_INTERVALS_MS[1] > FALL_INTERVALS_MS[SPEED_LEVELS - 1],
              "fall intervals shorten from \"lent\" to \"rapide\"");

// The C library's own generator (the numbers rand gives after srand: a state
// of 128 bytes is the one rand keeps), in a state of the pieces' alone, so that
// a library drawing from rand (the PulseAudio client does as the sound output
// starts) cannot move the deal.
static char pieceRandomState[128];
static random_data pieceRandom;
static bool pieceRandomSeeded = false;

unsigned dealSeed = UNSEEDED_PIECES_SEED;

void seedPieces(unsigned seed)
{
    dealSeed = seed;
    pieceRandom = random_data{};  // initstate_r takes a record whose state is null
    initstate_r(seed, pieceRandomState, sizeof pieceRandomState, &pieceRandom);
    pieceRandomSeeded = true;
}

static int32_t randomKind()
{
    if (!pieceRandomSeeded) seedPieces(UNSEEDED_PIECES_SEED);
    int32_t number = 0;
    random_r(&pieceRandom, &number);
    return number % PIECE_KINDS;
}

float speedFallIntervalMs()
{
    if (speedLevel < 0 || speedLevel >= SPEED_LEVELS)
        fatalError("speedLevel " + std::to_string(speedLevel) + " is not a speed (0 to 2)");
    return FALL_INTERVALS_MS[speedLevel];
}

static int32_t boardOriginX(int index)
{
    switch (playerCount) {
    case 1: return 300;
    case 2: return 400 * index + 200;
    case 3: return 350 * index + 30;
    }
    fatalError("newGame: playerCount " + std::to_string(playerCount) + " is not 1, 2 or 3");
    return 300;  // the fatal exit ends the game; a handler of a program's own may return
}

void newGame(Player& player, int index)
{
    for (int c = 0; c < BOARD_COLUMNS; c++)
        for (int r = 0; r < BOARD_ROWS; r++) player.cells[c][r] = EMPTY_CELL;
    player.originX = boardOriginX(index);
    player.originY = 40;
    const int32_t* keys = playerKeySets[(index == 1 || index == 2) ? index : 0];
    player.rotateKey = keys[ROLE_ROTATE];
    player.leftKey = keys[ROLE_LEFT];
    player.dropKey = keys[ROLE_DROP];
    player.rightKey = keys[ROLE_RIGHT];
    player.softDropKey = keys[ROLE_SOFT_DROP];
    player.gameOver = false;
    player.nextKind = randomKind();
    player.fallIntervalMs = speedFallIntervalMs();
    player.score = 0;
    spawnPiece(player);
}

void spawnPiece(Player& player)
{
    player.kind = player.nextKind;
    player.nextKind = randomKind();
    player.column = SPAWN_COLUMN;
    player.row = SPAWN_ROW;
    player.rotation = 0;
    // A hair before now, so the piece waits one full interval before it falls.
    player.lastFallMs = float(double(nowMs) - 0.0001);
    if (collides(player)) player.gameOver = true;
}
