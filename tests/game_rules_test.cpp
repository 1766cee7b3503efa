// Rule tables: board and piece before, one action, board and points after. Locking
// actions also check the spawn of the next piece; moves check where the piece is.
#include <gtest/gtest.h>

#include "ground/state/frame_clock.h"
#include "game/rules.h"
#include "game_boards.h"

enum RuleAction { STEP_DOWN, HARD_DROP, TURN, SHIFT_LEFT, SHIFT_RIGHT };

// column and row are the lower left corner of the piece's box, not of its filled cells, so both
// may be -1. The upright bar (kind 0, rotation 0) fills column + 1: at column 8 its cells are in
// column 9. The lying bar fills row + 1, so at row -1 it rests on the floor.
struct PiecePlace { int kind, rotation, column, row; };

struct RuleCase {
    const char* name;
    // Each text is the row number, a colon and ten cells from left to right, with '.' for an empty
    // one. Row 0 is the bottom row, and rows that are not listed are empty.
    BoardRows before;
    PiecePlace piece;
    RuleAction action;
    BoardRows after;     // the board once the action is done
    // A hard drop gives 50, plus 10 for each free position counted from the starting one: 16 rows
    // down is 50 + 17 * 10 = 220, already resting is 60, and a start inside filled cells is 50.
    // Cleared rows add 100 * n * n, so the bar that completes one row gets 160 + 100.
    int points;          // added to the score
    bool locks;          // the action locks the piece and spawns the next one
    PiecePlace moved;    // where the piece is afterwards, when it does not lock
    bool gameOver;       // set by the spawn that follows a lock
};

// A locked cell shows the digit of its piece's kind, which is why dropped squares leave 55 on the
// board and bars leave 0.
static const int SQUARE = 5;
// Fills the moved column of locking cases, where the test expects the spawned piece and does not
// read it.
static const PiecePlace NONE = {0, 0, 0, 0};

static const RuleCase RULE_CASES[] = {
    // Row removal, gravity locks.
    {"rows 0 and 2 complete, row 1 not: row 2 goes first, then row 0",
     {"4:5.........", "2:222222222.", "1:11.111111.", "0:333333333."}, {0, 0, 8, 0}, STEP_DOWN,
     {"2:5.........", "1:.........0", "0:11.1111110"}, 400, true, NONE, false},
    {"four rows at once; the rows above, row 19 too, move down four",
     {"19:6.........", "4:3.3.......", "3:444444444.", "2:444444444.", "1:444444444.", "0:444444444."},
     {0, 0, 8, 0}, STEP_DOWN, {"15:6.........", "0:3.3......."}, 1600, true, NONE, false},
    {"one row", {"0:55555555.."}, {SQUARE, 0, 8, 0}, STEP_DOWN, {"0:........55"}, 100, true, NONE, false},
    {"gravity step onto a filled cell locks where the piece is",
     {"4:...1......"}, {SQUARE, 0, 3, 5}, STEP_DOWN, {"6:...55.....", "5:...55.....", "4:...1......"}, 0, true, NONE, false},
    {"gravity step in open space moves one row", {"0:1........."}, {SQUARE, 0, 3, 5}, STEP_DOWN,
     {"0:1........."}, 0, false, {SQUARE, 0, 3, 4}, false},
    // Hard drops.
    {"square from row 16 on an empty board: 16 rows, 220", {}, {SQUARE, 0, 5, 16}, HARD_DROP,
     {"1:.....55...", "0:.....55..."}, 220, true, NONE, false},
    {"square already resting on the stack: 60", {"0:......1..."}, {SQUARE, 0, 5, 1}, HARD_DROP,
     {"2:.....55...", "1:.....55...", "0:......1..."}, 60, true, NONE, false},
    {"square from row 10 onto a stack 4 high: 6 rows, 120", {"3:1........."}, {SQUARE, 0, 0, 10}, HARD_DROP,
     {"5:55........", "4:55........", "3:1........."}, 120, true, NONE, false},
    {"bar drop that completes a row: 160 and 100", {"0:5555.55555"}, {0, 0, 3, 10}, HARD_DROP,
     {"2:....0.....", "1:....0.....", "0:....0....."}, 260, true, NONE, false},
    {"position already taken: 50, locked over the stack, next spawn collides too", {"16:.....2...."},
     {SQUARE, 0, 5, 16}, HARD_DROP, {"17:.....55...", "16:.....55..."}, 50, true, NONE, true},
    // Turns.
    {"upright bar at the right wall cannot lie down", {}, {0, 0, 8, 5}, TURN, {}, 0, false, {0, 0, 8, 5}, false},
    {"upright bar in column 8 would cross column 9", {}, {0, 0, 7, 5}, TURN, {}, 0, false, {0, 0, 7, 5}, false},
    {"upright bar in column 7 lies down", {}, {0, 0, 6, 5}, TURN, {}, 0, false, {0, 1, 6, 5}, false},
    {"turn against a filled cell is refused", {"6:......1..."}, {0, 0, 3, 5}, TURN, {"6:......1..."}, 0,
     false, {0, 0, 3, 5}, false},
    {"lying bar on the floor cannot stand up", {}, {0, 1, 3, -1}, TURN, {}, 0, false, {0, 1, 3, -1}, false},
    {"the last rotation wraps to 0", {}, {6, 3, 4, 5}, TURN, {}, 0, false, {6, 0, 4, 5}, false},
    // Shifts.
    {"square at the left wall", {}, {SQUARE, 0, 0, 3}, SHIFT_LEFT, {}, 0, false, {SQUARE, 0, 0, 3}, false},
    {"upright bar may reach column -1", {}, {0, 0, 0, 3}, SHIFT_LEFT, {}, 0, false, {0, 0, -1, 3}, false},
    {"upright bar at column -1 stops", {}, {0, 0, -1, 3}, SHIFT_LEFT, {}, 0, false, {0, 0, -1, 3}, false},
    {"square at the right wall", {}, {SQUARE, 0, 8, 3}, SHIFT_RIGHT, {}, 0, false, {SQUARE, 0, 8, 3}, false},
    {"square against a filled cell", {"1:.....4...."}, {SQUARE, 0, 3, 0}, SHIFT_RIGHT, {"1:.....4...."}, 0,
     false, {SQUARE, 0, 3, 0}, false},
    {"square moves right", {"1:......4..."}, {SQUARE, 0, 3, 0}, SHIFT_RIGHT, {"1:......4..."}, 0, false,
     {SQUARE, 0, 4, 0}, false},
};

// The sign of the shift is the direction: -1 goes towards column 0, +1 towards column 9.
static void applyAction(Player& player, RuleAction action)
{
    switch (action) {
    case STEP_DOWN: stepDown(player); break;
    case HARD_DROP: hardDrop(player); break;
    case TURN: turnPiece(player); break;
    case SHIFT_LEFT: shiftPiece(player, -1); break;
    case SHIFT_RIGHT: shiftPiece(player, +1); break;
    }
}

TEST(GameRules, TableOfBoardsActionsAndPoints)
{
    for (const RuleCase& t : RULE_CASES) {
        // A new player for each case, so no board, score or game over flag carries over from the
        // case before.
        Player player{};
        setBoard(player, t.before);
        player.kind = t.piece.kind;
        player.rotation = t.piece.rotation;
        player.column = t.piece.column;
        player.row = t.piece.row;
        // Fixes the kind that a lock spawns, so the piece expected after a lock is known in
        // advance.
        player.nextKind = SQUARE;
        // Starting above zero shows that points are added to the score and do not replace it.
        player.score = 1000;
        // Now is 1000 ms after the last fall, more than one interval of 600. A gravity step
        // therefore gives 2000 + 600 = 2600, which cannot be mistaken for a timer set to now.
        player.lastFallMs = 2000;
        player.fallIntervalMs = 600;
        nowMs = 3000;
        // Taken before the action, because the action changes the player in place.
        std::string before = boardPicture(player);
        applyAction(player, t.action);

        // Only the board of expected is filled in. Its piece stays zero, so the cells are compared
        // as pictures and the piece field by field further down.
        Player expected{};
        setBoard(expected, t.after);
        // Applies to each check up to the end of this pass of the loop. The checks do not stop the
        // test, so this text tells which case failed.
        SCOPED_TRACE(std::string(t.name) + "\nbefore:\n" + before + "expected board:\n" + cellsPicture(expected) +
                     "actual:\n" + boardPicture(player));
        EXPECT_EQ(cellsPicture(player), cellsPicture(expected));
        EXPECT_EQ(player.score, 1000 + t.points);
        EXPECT_EQ(player.gameOver, t.gameOver);
        EXPECT_EQ(player.fallIntervalMs, 600);
        // A lock's spawn restarts the timer at now (3000 less a hair a float cannot
        // hold); otherwise only gravity moves it on.
        float timerMs = t.locks ? 3000 : t.action == STEP_DOWN ? 2600 : 2000;
        EXPECT_EQ(player.lastFallMs, timerMs) << "fall timer";
        // The spawn place is expected even when the game is over: the colliding piece is still put
        // there.
        PiecePlace want = t.locks ? PiecePlace{SQUARE, 0, SPAWN_COLUMN, SPAWN_ROW} : t.moved;
        EXPECT_EQ(player.kind, want.kind);
        EXPECT_EQ(player.rotation, want.rotation);
        EXPECT_EQ(player.column, want.column);
        EXPECT_EQ(player.row, want.row);
    }
}

// Checks the count clearFullRows returns and that it scores n squared once.
TEST(GameRules, ClearFullRowsCountsAndScoresOnce)
{
    // The board before the call and the number of complete rows in it.
    struct ClearCase { BoardRows board; int removed; };
    // A row counts as complete when it has no gap, whatever digits it holds, and complete rows
    // need not be neighbours. The last case has five, more than one piece can fill.
    const ClearCase cases[] = {
        {{"5:12345.1234"}, 0},
        {{"19:1234561234"}, 1},
        {{"0:1111111111", "2:2222222222", "1:3333333.33"}, 2},
        {{"0:1111111111", "1:2222222222", "2:3333333333", "18:4444444444", "19:4444444444"}, 5},
    };
    for (const ClearCase& t : cases) {
        Player player{};
        setBoard(player, t.board);
        EXPECT_EQ(clearFullRows(player), t.removed) << boardPicture(player);
        // The score starts at 0. Five rows give 100 * 5 * 5 = 2500, where scoring them one by one
        // would give 500.
        EXPECT_EQ(player.score, 100 * t.removed * t.removed);
    }
}
