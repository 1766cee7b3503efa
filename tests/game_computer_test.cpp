// The computer players, headless: frames run as the frame cycle runs them (the
// null keyboard with nothing down, the computer's presses, the play step), and
// what the computer wrote into the key counters is read between the two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/computer_player.h"
#include "game/play_step.h"
#include "game/rules.h"
#include "game_boards.h"
#include "ground/state/frame_clock.h"
#include "ground/state/settings.h"
#include "platform/system_null.h"

namespace {

const int BAR = 0;
const int SQUARE = 5;
const double FRAME_MS = 1000.0 / 60.0;

struct GameComputer : ::testing::Test {
    double clockMs = 1000;
    // What the computer left in the key counters in the latest frame.
    int32_t pressed[256] = {};

    void SetUp() override
    {
        nullResetKeyboard();
        initKeyboard(frameClock);
        for (int i = 0; i < PLAYER_COUNT_MAX; i++) setComputerSeat(i, false, COMPUTER_NORMAL);
        gamePaused = false;
    }
    void TearDown() override
    {
        for (int i = 0; i < PLAYER_COUNT_MAX; i++) setComputerSeat(i, false, COMPUTER_NORMAL);
        inGame = false;
        gamePaused = false;
    }
    // A game of `count` players at `speed` dealt from `seed`, the listed seats
    // the computer's at `level`.
    void startGame(int count, int speed, unsigned seed, const std::vector<int>& seats, int level)
    {
        seedPieces(seed);
        playerCount = count;
        speedLevel = speed;
        nowMs = float(clockMs);
        for (int i = 0; i < PLAYER_COUNT_MAX; i++) newGame(players[i], i);
        for (int i = 0; i < PLAYER_COUNT_MAX; i++) setComputerSeat(i, false, COMPUTER_NORMAL);
        for (int seat : seats) setComputerSeat(seat, true, level);
        inGame = true;
    }
    // One frame at 60 Hz on whole milliseconds, as the frame clock reads them,
    // in its two halves: the input, then the play step.
    void frame()
    {
        pressFrame();
        playFrame();
    }
    void pressFrame()
    {
        clockMs += FRAME_MS;
        nowMs = float(long(clockMs));
        updateKeyboard(frameClock);  // nothing down: every counter back to 0
        pressComputerKeys(nowMs);
        for (int k = 0; k < 256; k++) pressed[k] = keyCounters[k];
    }
    void playFrame()
    {
        if (inGame && !gamePaused)
            for (int i = 0; i < playerCount; i++) updatePlayer(players[i]);
    }
    static bool isKeyOf(const Player& player, int key)
    {
        return key == player.rotateKey || key == player.leftKey || key == player.dropKey ||
               key == player.rightKey || key == player.softDropKey;
    }
    // Keys of the latest frame that are down, as "key=counter" words.
    std::string pressedKeys(int seat) const
    {
        std::string shown;
        for (int k = 0; k < 256; k++)
            if (pressed[k] != 0 && (seat < 0 || !isKeyOf(players[seat], k)))
                shown += " " + std::to_string(k) + "=" + std::to_string(pressed[k]);
        return shown;
    }
};

// A seat's computer writes its own five keys and no other, whichever seat it is,
// and nothing for a seat that is not in the game; the other seats' pieces are
// never turned or shifted.
TEST_F(GameComputer, PressesOnlyItsOwnSeatsKeys)
{
    struct Case { int seat; int playerCount; int level; bool plays; };
    const Case cases[] = {
        {0, 3, COMPUTER_HARD, true},  {1, 3, COMPUTER_NORMAL, true}, {2, 3, COMPUTER_EASY, true},
        {1, 2, COMPUTER_HARD, true},  {2, 2, COMPUTER_HARD, false},  {1, 1, COMPUTER_NORMAL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seat " + std::to_string(c.seat + 1) + " of " + std::to_string(c.playerCount) + ", " +
                     COMPUTER_LEVEL_NAMES[c.level]);
        startGame(c.playerCount, 0, 11, {c.seat}, c.level);
        int ownPressFrames = 0, strayFrames = 0;
        std::string firstStray;
        for (int f = 0; f < 3000; f++) {
            frame();
            std::string stray = pressedKeys(c.plays ? c.seat : -1);
            if (!stray.empty() && strayFrames++ == 0) firstStray = "frame " + std::to_string(f) + ":" + stray;
            for (int k = 0; k < 256; k++)
                if (pressed[k] && isKeyOf(players[c.seat], k)) {
                    ownPressFrames++;
                    break;
                }
            for (int i = 0; i < c.playerCount; i++) {
                if (i == c.seat) continue;
                ASSERT_EQ(players[i].column, SPAWN_COLUMN) << "player " << i + 1 << " was shifted at frame " << f;
                ASSERT_EQ(players[i].rotation, 0) << "player " << i + 1 << " was turned at frame " << f;
            }
        }
        EXPECT_EQ(strayFrames, 0) << firstStray;
        if (c.plays) {
            EXPECT_GT(ownPressFrames, 50);
        } else {
            EXPECT_EQ(ownPressFrames, 0);
        }
    }
}

// Paused, in the menu, or after its game is over, the computer presses nothing
// and the piece stays; a key it held before a pause comes back as a fresh press.
TEST_F(GameComputer, PressesNothingWhilePausedInTheMenuOrAfterItsGameEnds)
{
    enum Stop { PAUSED, MENU, LOST };
    struct Case { const char* name; Stop stop; int level; };
    const Case cases[] = {
        {"paused while the easy level holds its soft drop", PAUSED, COMPUTER_EASY},
        {"paused, hard", PAUSED, COMPUTER_HARD},
        {"in the menu", MENU, COMPUTER_HARD},
        {"its game lost", LOST, COMPUTER_HARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startGame(1, 0, 5, {0}, c.level);
        Player& player = players[0];
        // Play until one of its keys has been held for more than a frame (the
        // easy level's soft drop) or, for a level that only taps, pressed.
        const int heldAtLeast = c.level == COMPUTER_EASY ? 2 : 1;
        bool held = false;
        for (int f = 0; f < 2000 && !held; f++) {
            frame();
            for (int k = 0; k < 256; k++) held = held || pressed[k] >= heldAtLeast;
        }
        ASSERT_TRUE(held) << "the computer never pressed a key";
        if (c.stop == PAUSED) gamePaused = true;
        if (c.stop == MENU) inGame = false;
        if (c.stop == LOST) {
            setBoard(player, {"16:1111111111", "17:1111111111"});
            spawnPiece(player);
            ASSERT_TRUE(player.gameOver);
        }
        const Player before = player;
        for (int f = 0; f < 300; f++) {
            frame();
            ASSERT_EQ(pressedKeys(-1), "") << "frame " << f;
        }
        EXPECT_EQ(boardPicture(player), boardPicture(before));
        if (c.stop == LOST) continue;
        gamePaused = false;
        inGame = true;
        int firstCounter = 0;
        for (int f = 0; f < 200 && firstCounter == 0; f++) {
            frame();
            for (int k = 0; k < 256 && firstCounter == 0; k++) firstCounter = pressed[k];
        }
        EXPECT_EQ(firstCounter, 1) << "its first key after the stop is not a fresh press";
    }
}

// Four rows full but for one column and a bar falling: the computer sends the bar
// down the gap and clears all four, at each speed, wherever the gap is.
TEST_F(GameComputer, ClearsFourRowsWhereOneBarDoes)
{
    struct Case { int gapColumn; int speed; };
    const Case cases[] = {{0, 0}, {4, 0}, {9, 0}, {0, 2}, {7, 2}, {9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gap in column " + std::to_string(c.gapColumn) + ", speed " + std::to_string(c.speed));
        startGame(1, c.speed, 3, {0}, COMPUTER_HARD);
        Player& player = players[0];
        BoardRows rows;
        for (int r = 0; r < 4; r++) {
            std::string row = std::to_string(r) + ":3333333333";
            row[2 + c.gapColumn] = '.';
            rows.push_back(row);
        }
        // A ledge on row 4 away from the gap, so the cleared board is not empty.
        rows.push_back(c.gapColumn < 5 ? "4:.......66" : "4:66.......");
        setBoard(player, rows);
        player.nextKind = BAR;
        spawnPiece(player);
        player.nextKind = SQUARE;
        for (bool withNext : {false, true}) {
            const ComputerPlacement best = chooseComputerPlacement(player, withNext);
            ASSERT_TRUE(best.found);
            EXPECT_EQ(best.rotation, 0) << "withNextPiece " << withNext;
            EXPECT_EQ(best.column, c.gapColumn - 1) << "withNextPiece " << withNext;
        }
        const int scoreBefore = player.score;
        for (int f = 0; f < 600 && player.kind == BAR; f++) frame();
        ASSERT_NE(player.kind, BAR) << "the bar never locked:\n" << boardPicture(player);
        Player expected = player;
        setBoard(expected, {c.gapColumn < 5 ? "0:.......66" : "0:66......."});
        EXPECT_EQ(cellsPicture(player), cellsPicture(expected));
        EXPECT_GE(player.score - scoreBefore, 1600);
    }
}

// The same four rows with a ledge, a piece that would half fill the gap, and a bar
// shown next: with the next piece weighed (the hard level) the gap is kept for
// the bar, which then clears the four rows; weighing the falling piece alone
// fills it.
TEST_F(GameComputer, TheHardLevelKeepsTheGapForTheBarItSeesComing)
{
    const BoardRows rows = {"0:111111111.", "1:111111111.", "2:111111111.", "3:111111111.", "4:11........"};
    for (int kind : {2, 4, 6}) {
        SCOPED_TRACE("falling kind " + std::to_string(kind));
        startGame(1, 0, 3, {0}, COMPUTER_HARD);
        Player& player = players[0];
        setBoard(player, rows);
        player.nextKind = kind;
        spawnPiece(player);
        player.nextKind = BAR;
        auto reachesTheGap = [&](const ComputerPlacement& placement) {
            for (int i = 0; i < PIECE_CELLS; i++)
                if (pieceCellColumn(kind, placement.rotation, i, placement.column) == 9) return true;
            return false;
        };
        EXPECT_FALSE(reachesTheGap(chooseComputerPlacement(player, true)));
        EXPECT_TRUE(reachesTheGap(chooseComputerPlacement(player, false)));
        const int scoreBefore = player.score;
        for (int f = 0; f < 600 && player.kind != BAR; f++) frame();  // the first piece locks
        for (int f = 0; f < 600 && player.kind == BAR; f++) frame();  // then the bar
        // 1600 only from four rows at once: one, two or three rows and two drops earn less.
        EXPECT_GE(player.score - scoreBefore, 1600) << boardPicture(player);
    }
}

// Three computers, two easy and one normal, play a game at "rapide" until every
// board is lost, the rules' invariants holding at every frame; the
// same deal plays the same game again.
TEST_F(GameComputer, ThreeComputersPlayAGameToItsEndAndAgainTheSame)
{
    struct Outcome {
        long framesToEnd[PLAYER_COUNT_MAX];
        int32_t score[PLAYER_COUNT_MAX];
    };
    Outcome outcomes[2];
    for (Outcome& outcome : outcomes) {
        clockMs = 1000;
        startGame(3, 2, 29, {0, 2}, COMPUTER_EASY);
        setComputerSeat(1, true, COMPUTER_NORMAL);
        int32_t lastScores[PLAYER_COUNT_MAX] = {0, 0, 0};
        for (long& f : outcome.framesToEnd) f = -1;
        long frames = 0;
        bool allLost = false;
        while (!allLost && frames < 2000000) {
            frame();
            frames++;
            allLost = true;
            for (int i = 0; i < PLAYER_COUNT_MAX; i++) {
                const Player& player = players[i];
                ASSERT_GE(player.score, lastScores[i]) << "player " << i + 1 << " lost points";
                lastScores[i] = player.score;
                if (player.gameOver) {
                    if (outcome.framesToEnd[i] < 0) outcome.framesToEnd[i] = frames;
                    continue;
                }
                allLost = false;
                ASSERT_FALSE(collides(player)) << "player " << i + 1 << " at frame " << frames << "\n"
                                               << boardPicture(player);
            }
        }
        ASSERT_TRUE(allLost) << "the game did not end in " << frames << " frames";
        for (int i = 0; i < PLAYER_COUNT_MAX; i++) {
            outcome.score[i] = players[i].score;
            EXPECT_GT(players[i].score, 0) << "player " << i + 1 << " cleared no row";
            for (int c = 0; c < BOARD_COLUMNS; c++)
                for (int r = 0; r < BOARD_ROWS; r++) {
                    ASSERT_GE(players[i].cells[c][r], EMPTY_CELL);
                    ASSERT_LT(players[i].cells[c][r], PIECE_KINDS);
                }
        }
    }
    for (int i = 0; i < PLAYER_COUNT_MAX; i++) {
        EXPECT_EQ(outcomes[1].score[i], outcomes[0].score[i]) << "player " << i + 1;
        EXPECT_EQ(outcomes[1].framesToEnd[i], outcomes[0].framesToEnd[i]) << "player " << i + 1;
    }
}

// The levels on the same deals at "lent", each game stopped at 500 rows: hard
// clears them all, normal fewer, easy fewer still.
TEST_F(GameComputer, LevelsRankByTheRowsTheyClear)
{
    const long ROW_LIMIT = 500;
    long rows[COMPUTER_LEVELS] = {};
    for (int level = 0; level < COMPUTER_LEVELS; level++)
        for (unsigned seed = 1; seed <= 3; seed++) {
            startGame(1, 0, seed, {0}, level);
            const Player& player = players[0];
            long cleared = 0;
            int filled = 0;
            while (cleared < ROW_LIMIT && !player.gameOver) {
                frame();
                // Rows removed show as 10 cells gone; a lock adds 4, at most two a frame.
                int now = 0;
                for (const auto& column : player.cells)
                    for (int32_t cell : column) now += cell != EMPTY_CELL;
                int locks = 0;
                while ((4 * locks - (now - filled)) % 10 != 0) locks++;
                cleared += (4 * locks - (now - filled)) / 10;
                filled = now;
            }
            rows[level] += cleared;
        }
    EXPECT_GE(rows[COMPUTER_HARD], 3 * ROW_LIMIT);  // a last lock may clear past the limit
    EXPECT_LT(rows[COMPUTER_NORMAL], rows[COMPUTER_HARD]);
    EXPECT_GT(rows[COMPUTER_NORMAL], 100);
    EXPECT_LT(rows[COMPUTER_EASY], rows[COMPUTER_NORMAL]);
    EXPECT_GT(rows[COMPUTER_EASY], 10);
}

// The evaluation's counts on boards counted by hand.
TEST(GameComputerBoard, FeaturesAsCountedByHand)
{
    struct Case { const char* name; BoardRows rows; ComputerBoardFeatures expected; };
    const Case cases[] = {
        {"empty", {}, {0, 0, 0, 0}},
        {"one row but the last cell", {"0:111111111."}, {2, 10, 0, 1}},
        {"a well three deep at the wall", {"0:111111111.", "1:111111111.", "2:111111111."}, {6, 10, 0, 6}},
        {"a well in the middle", {"0:1111.11111"}, {2, 10, 0, 1}},
        {"every other cell", {"0:1.1.1.1.1."}, {10, 10, 0, 5}},
        {"a covered cell is a hole, not a well", {"0:.111111111", "1:1........."}, {4, 12, 1, 0}},
        {"holes under filled cells, a well on top", {"0:1.11111111", "1:1.11111111", "2:11........", "3:1.1......."},
         {2 + 2 + 2 + 4, 1 + 3 + 3 + 7, 3, 1}},
    };
    for (const Case& c : cases) {
        Player player = {};
        setBoard(player, c.rows);
        const ComputerBoardFeatures got = computerBoardFeatures(player);
        EXPECT_EQ(got.rowTransitions, c.expected.rowTransitions) << c.name << "\n" << cellsPicture(player);
        EXPECT_EQ(got.columnTransitions, c.expected.columnTransitions) << c.name << "\n" << cellsPicture(player);
        EXPECT_EQ(got.holes, c.expected.holes) << c.name << "\n" << cellsPicture(player);
        EXPECT_EQ(got.wells, c.expected.wells) << c.name << "\n" << cellsPicture(player);
    }
}

// What the levels change, seen from outside on one deal at "lent": how soon
// the first press for a new piece comes, whether every piece goes to the
// search's best place, and how pieces are dropped.
TEST_F(GameComputer, LevelsDifferInReactionPlacesAndDrops)
{
    struct Case { int level; int fastestReactionFrames, slowestReactionFrames; bool misplaces, hardDrops; };
    const Case cases[] = {
        {COMPUTER_HARD, 0, 1, false, true},     // 1: the key it needs went down in the frame before
        {COMPUTER_NORMAL, 9, 22, true, true},   // 150 to 350 ms
        {COMPUTER_EASY, 27, 55, true, false},   // 450 to 900 ms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(COMPUTER_LEVEL_NAMES[c.level]);
        startGame(1, 0, 2, {0}, c.level);
        const Player& player = players[0];
        const ComputerSeat& seat = computerSeats[0];
        int fastest = 1000, slowest = -1, framesSincePiece = 0, plans = 0, offBest = 0;
        bool pressedForPiece = false, planChecked = false, hardDropped = false, softHeld = false;
        int32_t lastKind = -1, lastCells = -1;
        for (int f = 0; f < 20000 && plans < 150 && !player.gameOver; f++) {
            int cells = 0;
            for (const auto& column : player.cells)
                for (int32_t cell : column) cells += cell != EMPTY_CELL;
            if (cells != lastCells || player.kind != lastKind) {  // a lock: a new piece
                framesSincePiece = 0;
                pressedForPiece = false;
                planChecked = false;
            }
            lastCells = cells;
            lastKind = player.kind;
            const bool plannedBefore = seat.planned;
            pressFrame();
            if (seat.planned && (!plannedBefore || !planChecked)) {
                planChecked = true;
                plans++;
                ComputerPlacement best = chooseComputerPlacement(player, c.level == COMPUTER_HARD);
                offBest += best.rotation != seat.target.rotation || best.column != seat.target.column;
            }
            bool anyPress = false;
            for (int k = 0; k < 256; k++) anyPress = anyPress || pressed[k] > 0;
            if (anyPress && !pressedForPiece) {
                pressedForPiece = true;
                if (framesSincePiece < fastest) fastest = framesSincePiece;
                if (framesSincePiece > slowest) slowest = framesSincePiece;
            }
            hardDropped = hardDropped || pressed[player.dropKey] == 1;
            softHeld = softHeld || pressed[player.softDropKey] > 1;
            playFrame();
            framesSincePiece++;
        }
        EXPECT_GE(plans, 100);
        EXPECT_GE(fastest, c.fastestReactionFrames);
        EXPECT_LE(slowest, c.slowestReactionFrames);
        EXPECT_EQ(offBest > 0, c.misplaces) << offBest << " of " << plans << " pieces off the best place";
        EXPECT_LT(offBest, plans / 3) << "most pieces still go to the best place";
        EXPECT_EQ(hardDropped, c.hardDrops);
        EXPECT_EQ(softHeld, !c.hardDrops);
    }
}

}  // namespace
