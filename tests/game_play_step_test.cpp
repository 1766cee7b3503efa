// The per-frame play step: gravity timing at each speed, the soft drop, key
// triggers, the order of the steps within a frame, frozen players, and a long run
// of three players on random keys and frame times that checks the invariants.
#include <gtest/gtest.h>

#include <cstdlib>  // Required for: rand()
#include <random>   // Required for: std::mt19937

#include "ground/state/frame_clock.h"
#include "ground/state/settings.h"
#include "game/play_step.h"
#include "game/rules.h"
#include "game_boards.h"

static const int SQUARE = 5;

// One player on an empty board at the given speed, with a square just spawned at
// nowMs 1000 and no key down.
class GamePlayStep : public ::testing::Test {
protected:
    void startGame(int speed)
    {
        releaseAllKeys();
        playerCount = 1;
        speedLevel = speed;
        nowMs = 1000;
        newGame(players[0], 0);
        player().nextKind = SQUARE;
        spawnPiece(player());
        player().nextKind = SQUARE;
    }
    void SetUp() override { startGame(1); }
    Player& player() { return players[0]; }
    // One frame at the given time; a held key counts up, others are as set.
    void frameAt(float timeMs)
    {
        nowMs = timeMs;
        updatePlayer(player());
    }
    void holdFrame(int key, float timeMs)
    {
        keyCounters[key]++;
        frameAt(timeMs);
    }
};

// Without input a piece waits a full interval after its spawn, then falls one row
// per interval; held soft drop makes that 50 ms.
TEST_F(GamePlayStep, GravityFallsOnceAnIntervalAtEachSpeed)
{
    struct SpeedCase { int speed; bool softDrop; float intervalMs; };
    const SpeedCase cases[] = {{0, false, 900}, {1, false, 600}, {2, false, 300}, {0, true, 50}, {2, true, 50}};
    for (const SpeedCase& t : cases) {
        startGame(t.speed);
        if (t.softDrop) {
            // Held since an earlier frame: the fresh-press timer reset is behind us.
            keyCounters[player().softDropKey] = 2;
            frameAt(1000);
            player().lastFallMs = 999.9999f;  // as a spawn at 1000 ms leaves it
        }
        std::vector<int> fallTimesMs;
        int row = player().row;
        int lastMs = 1000 + 4 * int(t.intervalMs) + 2;
        for (int ms = 1001; ms <= lastMs; ms++) {
            frameAt(float(ms));
            if (player().row != row) fallTimesMs.push_back(ms);
            row = player().row;
        }
        // Whole-millisecond frames meet the strict test at the interval or, once the
        // float timer has rounded onto a whole millisecond, one millisecond later.
        SCOPED_TRACE("speed " + std::to_string(t.speed) + (t.softDrop ? " with soft drop" : ""));
        ASSERT_EQ(fallTimesMs.size(), 4u);
        int previousMs = 1000;
        for (int fallMs : fallTimesMs) {
            EXPECT_GE(fallMs - previousMs, int(t.intervalMs));
            EXPECT_LE(fallMs - previousMs, int(t.intervalMs) + 1);
            previousMs = fallMs;
        }
        EXPECT_LE(fallTimesMs.back(), 1000 + 4 * int(t.intervalMs) + 1);
    }
}

// A late frame takes one gravity step; the lost steps follow one a frame, since
// each step moves the timer on by one interval only.
TEST_F(GamePlayStep, LateFrameCatchesUpOneStepPerFrame)
{
    startGame(2);  // 300 ms; spawned at 1000 on row 16: steps due at 1300, 1600 and 1900
    const int rows[] = {15, 14, 13, 13, 13};
    for (int row : rows) {
        frameAt(2000);
        EXPECT_EQ(player().row, row);
    }
    frameAt(2201);
    EXPECT_EQ(player().row, 12);
}

// The first soft-drop frame still tests gravity on the speed's interval, then the
// timer is set back so the next later frame falls; on release the interval returns
// to the speed's and the timer is left alone.
TEST_F(GamePlayStep, SoftDropFirstFrameAndRelease)
{
    startGame(0);  // 900 ms; spawned at 1000, row 16
    struct Frame { float nowMs; int softDropCounter; int row; float intervalMs; };
    const Frame frames[] = {
        {1100, 1, 16, 50},   // 1100 > 1050 would fall on 50 ms; the test used 900
        {1100, 2, 16, 50},   // same millisecond: no step
        {1101, 3, 15, 50},   // timer was 1050: falls, timer 1100
        {1150, 4, 15, 50},
        {1151, 5, 14, 50},   // timer 1150
        {1160, 0, 14, 900},  // released: back to 900, timer untouched
        {2050, 0, 14, 900},
        {2051, 0, 13, 900},  // one full speed interval after the last soft step
    };
    for (const Frame& f : frames) {
        keyCounters[player().softDropKey] = f.softDropCounter;
        frameAt(f.nowMs);
        EXPECT_EQ(player().row, f.row) << "at " << f.nowMs << " ms";
        EXPECT_EQ(player().fallIntervalMs, f.intervalMs) << "at " << f.nowMs << " ms";
    }
}

// Held side keys act on counter values 1, 11, 21, ...; rotate and hard drop on 1.
TEST_F(GamePlayStep, HeldKeysRepeatOnlyWhereTheyShould)
{
    struct HoldCase { const char* name; int Player::*key; int frames; int column, rotation; int locks; };
    const HoldCase cases[] = {
        {"right held 25 frames moves three times", &Player::rightKey, 25, 3, 0, 0},
        {"right held 10 frames moves once", &Player::rightKey, 10, 1, 0, 0},
        {"right held 11 frames moves twice", &Player::rightKey, 11, 2, 0, 0},
        {"left held 25 frames moves three times", &Player::leftKey, 25, -3, 0, 0},
        {"rotate held turns once", &Player::rotateKey, 25, 0, 1, 0},
        {"hard drop held drops once", &Player::dropKey, 25, 0, 0, 1},
    };
    for (const HoldCase& t : cases) {
        startGame(0);
        player().kind = 6;  // four rotations, so a second turn would show
        player().column = 4;
        int startColumn = player().column;
        int key = player().*t.key;
        for (int f = 0; f < t.frames; f++) holdFrame(key, 1000);  // no time passes: no gravity
        keyCounters[key] = 0;
        if (t.locks) {
            EXPECT_EQ(player().score, 10 * 17 + 50) << t.name;  // kind 6 from row 16 to 0
            EXPECT_EQ(player().kind, SQUARE) << t.name;
            EXPECT_EQ(player().row, SPAWN_ROW) << t.name << ": dropped again";
        } else {
            EXPECT_EQ(player().column, startColumn + t.column) << t.name;
            EXPECT_EQ(player().rotation, t.rotation) << t.name;
            EXPECT_EQ(player().score, 0) << t.name;
        }
    }
}

// Right is applied before left within one frame.
TEST_F(GamePlayStep, LeftAndRightInOneFrame)
{
    struct BothCase { const char* name; int column; int columnAfter; };
    const BothCase cases[] = {
        {"in open space the piece ends where it was", 3, 3},
        {"right refused at the wall, left still moves", 8, 7},
        {"at the left wall right moves, left brings it back", 0, 0},
    };
    for (const BothCase& t : cases) {
        startGame(0);
        player().column = t.column;
        keyCounters[player().rightKey] = 1;
        keyCounters[player().leftKey] = 1;
        frameAt(1000);
        EXPECT_EQ(player().column, t.columnAfter) << t.name;
    }
}

// A gravity lock and a hard drop in one frame: the drop acts on the new piece, and
// when that piece's place is taken it earns 50 and locks over the stack.
TEST_F(GamePlayStep, HardDropInTheFrameOfAGravityLock)
{
    struct LockCase { const char* name; BoardRows board; int score; bool gameOver; BoardRows after; };
    const LockCase cases[] = {
        {"the new square falls all the way", {}, 220, false,
         {"1:55...55...", "0:55...55..."}},
        {"the new square's place is taken", {"17:......3..."}, 50, true,
         {"17:.....55...", "16:.....55...", "1:55........", "0:55........"}},
    };
    for (const LockCase& t : cases) {
        startGame(0);
        setBoard(player(), t.board);
        player().column = 0;
        player().row = 0;  // resting on the floor: the next gravity step locks it
        keyCounters[player().dropKey] = 1;
        frameAt(1000 + 901);
        Player expected{};
        setBoard(expected, t.after);
        EXPECT_EQ(player().score, t.score) << t.name;
        EXPECT_EQ(player().gameOver, t.gameOver) << t.name;
        EXPECT_EQ(cellsPicture(player()), cellsPicture(expected)) << t.name << "\n" << boardPicture(player());
    }
}

static bool sameRecord(const Player& a, const Player& b)
{
    if (a.originX != b.originX || a.originY != b.originY || a.score != b.score || a.gameOver != b.gameOver ||
        a.rotateKey != b.rotateKey || a.dropKey != b.dropKey || a.leftKey != b.leftKey ||
        a.rightKey != b.rightKey || a.softDropKey != b.softDropKey || a.rotation != b.rotation ||
        a.column != b.column || a.row != b.row || a.kind != b.kind || a.nextKind != b.nextKind ||
        a.lastFallMs != b.lastFallMs || a.fallIntervalMs != b.fallIntervalMs)
        return false;
    for (int c = 0; c < BOARD_COLUMNS; c++)
        for (int r = 0; r < BOARD_ROWS; r++)
            if (a.cells[c][r] != b.cells[c][r]) return false;
    return true;
}

TEST_F(GamePlayStep, FinishedPlayerIsFrozenWhileOthersPlayOn)
{
    releaseAllKeys();
    playerCount = 3;
    speedLevel = 2;
    nowMs = 1000;
    for (int i = 0; i < PLAYER_COUNT_MAX; i++) newGame(players[i], i);
    setBoard(players[1], {"19:1111111111", "18:1111111111", "17:1111111111", "16:1111111111"});
    spawnPiece(players[1]);
    ASSERT_TRUE(players[1].gameOver);
    Player frozen = players[1];
    int rowsBefore[2] = {players[0].row, players[2].row};
    for (int f = 1; f <= 40; f++) {
        for (int key = 0; key < 256; key++) keyCounters[key] = f % 3 == 1 ? 1 : f;  // every key, pressed and held
        nowMs = 1000 + 50.0f * f;
        for (int i = 0; i < playerCount; i++) updatePlayer(players[i]);
        ASSERT_TRUE(sameRecord(players[1], frozen)) << "frame " << f << "\n" << boardPicture(players[1]);
    }
    EXPECT_TRUE(players[0].score > 0 || players[0].row != rowsBefore[0]);
    EXPECT_TRUE(players[2].score > 0 || players[2].row != rowsBefore[1]);
}

static int filledCells(const Player& player)
{
    int filled = 0;
    for (int c = 0; c < BOARD_COLUMNS; c++)
        for (int r = 0; r < BOARD_ROWS; r++) filled += player.cells[c][r] != EMPTY_CELL;
    return filled;
}

// What is wrong with one player's record after a frame, or "" when nothing is.
static std::string invariantProblem(const Player& before, const Player& p, bool dropPressed)
{
    for (int c = 0; c < BOARD_COLUMNS; c++)
        for (int r = 0; r < BOARD_ROWS; r++)
            if (p.cells[c][r] < EMPTY_CELL || p.cells[c][r] >= PIECE_KINDS) return "a cell holds no kind";
    if (p.score < before.score) return "the score went down";
    if (p.kind < 0 || p.kind >= PIECE_KINDS || p.nextKind < 0 || p.nextKind >= PIECE_KINDS) return "no such kind";
    if (p.rotation < 0 || p.rotation >= ROTATION_COUNTS[p.kind]) return "no such rotation";
    if (before.gameOver) return sameRecord(p, before) ? "" : "a finished record changed";
    if (!p.gameOver) return collides(p) ? "the live piece is off the board or on filled cells" : "";
    // The game ended this frame, on a spawn that did not fit. After a hard drop the
    // last spawn is untouched; otherwise only turns and shifts came after it, and
    // the piece as spawned collides with the board as it is.
    if (p.row != SPAWN_ROW) return "game over away from the spawn row";
    if (dropPressed) return p.column == SPAWN_COLUMN && p.rotation == 0 ? "" : "hard drop did not end on a spawn";
    Player spawned = p;
    spawned.column = SPAWN_COLUMN;
    spawned.rotation = 0;
    return collides(spawned) ? "" : "game over on a spawn that fits";
}

// Three players, random keys held and released, random frame times; the players
// start over, at the next speed, once all three games are over.
TEST_F(GamePlayStep, LongRunKeepsTheInvariants)
{
    std::mt19937 random(20240607);
    releaseAllKeys();
    playerCount = 3;
    speedLevel = 0;
    nowMs = 0;
    // Each new game starts on a stack of rows with one hole each, the hole shared by
    // a few rows at a time, so that random play also completes rows.
    auto startGames = [&random]() {
        for (int i = 0; i < PLAYER_COUNT_MAX; i++) {
            newGame(players[i], i);
            int hole = 0;
            for (int r = 0; r < 10; r++) {
                if (r % 3 == 0) hole = int(random() % BOARD_COLUMNS);
                for (int c = 0; c < BOARD_COLUMNS; c++)
                    players[i].cells[c][r] = c == hole ? EMPTY_CELL : int32_t(random() % PIECE_KINDS);
            }
        }
    };
    startGames();
    int games = 1;
    int gameOvers = 0;
    int rowRemovals = 0;  // frames in which some player's rows vanished
    for (int frame = 0; frame < 200000; frame++) {
        // Each key of a player goes down, stays down or comes up at random; the
        // hard drop is pressed rarely, so that stacks grow and rows fill.
        for (const int32_t* keys : PLAYER_KEY_SETS)
            for (int k = 0; k < KEYS_PER_PLAYER; k++) {
                int32_t& counter = keyCounters[keys[k]];
                unsigned roll = random() % 1000;
                if (counter == 0) counter = roll < (k == ROLE_DROP ? 4u : 80u) ? 1 : 0;
                else counter = roll < 850 ? counter + 1 : 0;
            }
        nowMs += float(random() % 40);
        Player before[PLAYER_COUNT_MAX];
        for (int i = 0; i < PLAYER_COUNT_MAX; i++) before[i] = players[i];
        for (int i = 0; i < playerCount; i++) updatePlayer(players[i]);

        bool allOver = true;
        for (int i = 0; i < PLAYER_COUNT_MAX; i++) {
            const Player& p = players[i];
            std::string problem = invariantProblem(before[i], p, keyCounters[p.dropKey] == 1);
            ASSERT_EQ(problem, "") << "frame " << frame << ", player index " << i << "\nbefore:\n"
                                   << boardPicture(before[i]) << "after:\n" << boardPicture(p);
            if (p.gameOver && !before[i].gameOver) gameOvers++;
            // A frame adds at most two locked pieces (8 cells); a drop in filled cells
            // means rows were removed.
            if (filledCells(p) < filledCells(before[i])) rowRemovals++;
            allOver = allOver && p.gameOver;
        }
        if (allOver) {
            speedLevel = (speedLevel + 1) % SPEED_LEVELS;
            startGames();
            games++;
        }
    }
    // The run must have reached the endings it checks, many times over.
    EXPECT_GT(games, 10);
    EXPECT_GT(gameOvers, 30);
    EXPECT_GT(rowRemovals, 30);
    RecordProperty("games", games);
    RecordProperty("rowRemovals", rowRemovals);
}
