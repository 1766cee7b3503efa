// Player records: board origins, key sets, the reset of a used record, the order in
// which new games draw random numbers, spawning onto filled cells and the fatal
// exit on settings outside their range.
#include <gtest/gtest.h>

#include <cstdlib>  // Required for: rand(), srand()
#include <vector>

#include "ground/state/frame_clock.h"
#include "ground/state/settings.h"
#include "game/player.h"
#include "game/rules.h"
#include "game_boards.h"

TEST(GamePlayer, BoardOriginsFollowPlayerCountAndIndex)
{
    struct OriginCase { int count; int index; int originX; };
    const OriginCase cases[] = {
        {1, 0, 300}, {1, 1, 300}, {1, 2, 300},
        {2, 0, 200}, {2, 1, 600}, {2, 2, 1000},
        {3, 0, 30},  {3, 1, 380}, {3, 2, 730},
    };
    speedLevel = 0;
    for (const OriginCase& t : cases) {
        playerCount = t.count;
        Player player{};
        newGame(player, t.index);
        EXPECT_EQ(player.originX, t.originX) << t.count << " players, index " << t.index;
        EXPECT_EQ(player.originY, 40);
    }
}

// Each key set is stored rotate, left, drop, right, soft drop and lands in its role.
TEST(GamePlayer, KeySetsLandInTheirRoles)
{
    struct KeyCase { int index; int rotate, drop, left, right, softDrop; };
    const KeyCase cases[] = {
        {0, 'Z', 'S', 'Q', 'D', 'X'},
        {1, 'Y', 'H', 'G', 'J', 'B'},
        {2, 104, 101, 100, 102, 98},
        {7, 'Z', 'S', 'Q', 'D', 'X'},  // any other index takes player 1's keys
    };
    playerCount = 3;
    speedLevel = 1;
    for (const KeyCase& t : cases) {
        Player player{};
        newGame(player, t.index);
        EXPECT_EQ(player.rotateKey, t.rotate) << "index " << t.index;
        EXPECT_EQ(player.dropKey, t.drop) << "index " << t.index;
        EXPECT_EQ(player.leftKey, t.left) << "index " << t.index;
        EXPECT_EQ(player.rightKey, t.right) << "index " << t.index;
        EXPECT_EQ(player.softDropKey, t.softDrop) << "index " << t.index;
    }
}

TEST(GamePlayer, NewGameResetsAUsedRecord)
{
    playerCount = 1;
    speedLevel = 2;
    nowMs = 5000;
    Player player{};
    setBoard(player, {"0:1111111111", "19:2.........", "7:....3....."});
    player.score = 12345;
    player.gameOver = true;
    player.rotation = 3;
    player.fallIntervalMs = 50;
    newGame(player, 0);
    for (int c = 0; c < BOARD_COLUMNS; c++)
        for (int r = 0; r < BOARD_ROWS; r++) ASSERT_EQ(player.cells[c][r], EMPTY_CELL);
    EXPECT_EQ(player.score, 0);
    EXPECT_FALSE(player.gameOver);
    EXPECT_EQ(player.rotation, 0);
    EXPECT_EQ(player.column, SPAWN_COLUMN);
    EXPECT_EQ(player.row, SPAWN_ROW);
    EXPECT_FLOAT_EQ(player.fallIntervalMs, 300.0f);
    // A hair below now; at 5000 ms a float cannot hold the difference.
    EXPECT_EQ(player.lastFallMs, 5000.0f);
    // Near zero it can: the timer starts just before now, not at it.
    nowMs = 2;
    spawnPiece(player);
    EXPECT_FLOAT_EQ(player.lastFallMs, 1.9999f);
    EXPECT_LT(player.lastFallMs, 2.0f);
}

// Three new games draw six numbers in index order, two a record, even when only
// two players play; a later spawn draws one.
TEST(GamePlayer, NewGamesDrawTwoNumbersEachInIndexOrder)
{
    playerCount = 2;
    speedLevel = 0;
    std::srand(1234);
    int expected[8];
    for (int& v : expected) v = std::rand() % PIECE_KINDS;
    seedPieces(1234);
    for (int i = 0; i < PLAYER_COUNT_MAX; i++) newGame(players[i], i);
    for (int i = 0; i < PLAYER_COUNT_MAX; i++) {
        EXPECT_EQ(players[i].kind, expected[2 * i]) << "player index " << i;
        EXPECT_EQ(players[i].nextKind, expected[2 * i + 1]) << "player index " << i;
    }
    EXPECT_EQ(players[2].originX, 1000);
    spawnPiece(players[1]);
    EXPECT_EQ(players[1].kind, expected[3]);
    EXPECT_EQ(players[1].nextKind, expected[6]);
    spawnPiece(players[1]);
    EXPECT_EQ(players[1].nextKind, expected[7]);
}

// The kinds of the first numbers of a process that never seeds rand, taken
// before any test runs.
static std::vector<int> unseededKinds()
{
    std::vector<int> kinds;
    for (int i = 0; i < 20; i++) kinds.push_back(std::rand() % PIECE_KINDS);
    return kinds;
}
static const std::vector<int> UNSEEDED_KINDS = unseededKinds();

// The kinds of the next 20 pieces dealt.
static std::vector<int> dealtKinds()
{
    playerCount = 1;
    newGame(players[0], 0);  // two kinds
    std::vector<int> kinds = {players[0].kind, players[0].nextKind};
    while (kinds.size() < 20) {
        spawnPiece(players[0]);
        kinds.push_back(players[0].nextKind);
    }
    return kinds;
}

// --seed 1 replays the deal of a game that never seeded its generator; another
// seed deals otherwise, and the same seed again deals the same.
TEST(GamePlayer, SeedsReplayDealsAndTheUnseededSeedIsNamed)
{
    seedPieces(UNSEEDED_PIECES_SEED);
    EXPECT_EQ(dealtKinds(), UNSEEDED_KINDS);
    seedPieces(UNSEEDED_PIECES_SEED + 1);
    const std::vector<int> other = dealtKinds();
    EXPECT_NE(other, UNSEEDED_KINDS);
    seedPieces(UNSEEDED_PIECES_SEED + 1);
    EXPECT_EQ(dealtKinds(), other);
}

// Numbers drawn from rand by others between two pieces (a library starting)
// leave the deal as the seed gives it.
TEST(GamePlayer, TheDealIgnoresNumbersDrawnByOthers)
{
    playerCount = PLAYER_COUNT_MAX;
    auto dealKinds = [](bool othersDraw) {
        seedPieces(UNSEEDED_PIECES_SEED + 41);
        std::vector<int> kinds;
        for (int i = 0; i < PLAYER_COUNT_MAX; i++) {
            newGame(players[i], i);
            if (othersDraw) {
                for (int n = 0; n < 5 + i; n++) std::rand();
            }
            kinds.push_back(players[i].kind);
            kinds.push_back(players[i].nextKind);
        }
        spawnPiece(players[0]);
        kinds.push_back(players[0].nextKind);
        return kinds;
    };
    EXPECT_EQ(dealKinds(true), dealKinds(false));
}

// A bar spawned upright reaches the top row; a spawn on a filled cell ends the
// game and leaves the piece where it was placed, unlocked.
TEST(GamePlayer, SpawnOnFilledCellsEndsTheGame)
{
    struct SpawnCase { const char* name; BoardRows board; int kind; bool gameOver; };
    const SpawnCase cases[] = {
        {"bar reaches row 19 on an empty board", {}, 0, false},
        {"bar's top cell taken", {"19:......4..."}, 0, true},
        {"square's lower left cell taken", {"16:.....2...."}, 5, true},
        {"cells beside the square taken", {"16:11111..111", "17:11111..111"}, 5, false},
    };
    for (const SpawnCase& t : cases) {
        Player player{};
        setBoard(player, t.board);
        player.nextKind = t.kind;
        std::string before = cellsPicture(player);
        spawnPiece(player);
        EXPECT_EQ(player.gameOver, t.gameOver) << t.name << "\n" << boardPicture(player);
        EXPECT_EQ(player.kind, t.kind) << t.name;
        EXPECT_EQ(player.column, SPAWN_COLUMN) << t.name;
        EXPECT_EQ(player.row, SPAWN_ROW) << t.name;
        EXPECT_EQ(player.rotation, 0) << t.name;
        EXPECT_EQ(cellsPicture(player), before) << t.name << ": the spawn changed the board";
    }
}

using GamePlayerDeathTest = ::testing::Test;

TEST(GamePlayerDeathTest, SettingsOutOfRangeAreFatalAndNamed)
{
    Player player{};
    playerCount = 0;
    speedLevel = 0;
    EXPECT_EXIT(newGame(player, 0), ::testing::ExitedWithCode(1), "playerCount 0");
    playerCount = 2;
    speedLevel = 3;
    EXPECT_EXIT(newGame(player, 0), ::testing::ExitedWithCode(1), "speedLevel 3");
    speedLevel = -1;
    EXPECT_EXIT(speedFallIntervalMs(), ::testing::ExitedWithCode(1), "speedLevel -1");
}
