// Piece catalogue: every kind's shape against a picture drawn by hand, the mirror
// and turning relations between the kinds' tables, the bar's two positions and the
// square that never turns.
#include <gtest/gtest.h>

#include <algorithm>  // Required for: std::sort()
#include <utility>    // Required for: std::pair
#include <vector>

#include "game/piece_catalogue.h"
#include "game/rules.h"

using Cell = std::pair<int, int>;  // (column offset, row offset)

static std::vector<Cell> cellsOf(int kind, int rotation)
{
    std::vector<Cell> cells;
    for (int i = 0; i < PIECE_CELLS; i++)
        cells.push_back({COLUMN_OFFSETS[kind][rotation][i], ROW_OFFSETS[kind][rotation][i]});
    return cells;
}

static std::vector<Cell> sorted(std::vector<Cell> cells)
{
    std::sort(cells.begin(), cells.end());
    return cells;
}

// Column offset c becomes width - 1 - c, where width is the piece's own width.
static std::vector<Cell> mirrored(std::vector<Cell> cells, int width)
{
    for (Cell& cell : cells) cell.first = width - 1 - cell.first;
    return cells;
}

static int widthOf(const std::vector<Cell>& cells)
{
    int widest = 0;
    for (const Cell& cell : cells) widest = std::max(widest, cell.first + 1);
    return widest;
}

// A picture of the four-by-four block of a piece, top row (row offset 3) first,
// column offset 0 at the left; '#' is a cell.
static std::vector<Cell> cellsDrawn(const char* const rows[4])
{
    std::vector<Cell> cells;
    for (int line = 0; line < 4; line++)
        for (int column = 0; column < 4; column++)
            if (rows[line][column] == '#') cells.push_back({column, 3 - line});
    return sorted(cells);
}

// Every kind's shape, drawn by hand: rotation 0 of each kind, and the second
// position of the kinds that have only two.
TEST(GameCatalogue, ShapesMatchTheirPictures)
{
    struct Shape { int kind; int rotation; const char* rows[4]; };
    const Shape shapes[] = {
        {0, 0, {".#..",
                ".#..",
                ".#..",
                ".#.."}},
        {0, 1, {"....",
                "....",
                "####",
                "...."}},
        {1, 0, {"....",
                ".##.",
                ".#..",
                ".#.."}},
        {2, 0, {"....",
                "##..",
                ".#..",
                ".#.."}},
        {3, 0, {"....",
                ".#..",
                "##..",
                "#..."}},
        {3, 1, {"....",
                "....",
                "##..",
                ".##."}},
        {4, 0, {"....",
                "#...",
                "##..",
                ".#.."}},
        {4, 1, {"....",
                "....",
                ".##.",
                "##.."}},
        {5, 0, {"....",
                "....",
                "##..",
                "##.."}},
        {6, 0, {"....",
                "....",
                "###.",
                ".#.."}},
    };
    for (const Shape& shape : shapes)
        EXPECT_EQ(sorted(cellsOf(shape.kind, shape.rotation)), cellsDrawn(shape.rows))
            << "kind " << shape.kind << " rotation " << shape.rotation;
}

TEST(GameCatalogue, KindTwoMirrorsKindOneCellByCell)
{
    ASSERT_EQ(ROTATION_COUNTS[1], ROTATION_COUNTS[2]);
    for (int rotation = 0; rotation < ROTATION_COUNTS[1]; rotation++)
        EXPECT_EQ(cellsOf(2, rotation), mirrored(cellsOf(1, rotation), 3)) << "rotation " << rotation;
}

TEST(GameCatalogue, KindFourMirrorsKindThreeWithinItsWidth)
{
    ASSERT_EQ(ROTATION_COUNTS[3], ROTATION_COUNTS[4]);
    for (int rotation = 0; rotation < ROTATION_COUNTS[3]; rotation++) {
        std::vector<Cell> three = cellsOf(3, rotation);
        EXPECT_EQ(sorted(cellsOf(4, rotation)), sorted(mirrored(three, widthOf(three)))) << "rotation " << rotation;
    }
}

// Kinds 1 and 6 turn a quarter counter-clockwise about offset (1, 1) at every step,
// kind 2 a quarter clockwise; the last rotation turns back into the first.
TEST(GameCatalogue, QuarterTurnsAboutTheCentreCell)
{
    struct TurnCase { int kind; int direction; };  // +1 counter-clockwise, -1 clockwise
    const TurnCase cases[] = {{1, +1}, {6, +1}, {2, -1}};
    for (const TurnCase& t : cases) {
        ASSERT_EQ(ROTATION_COUNTS[t.kind], 4);
        for (int rotation = 0; rotation < 4; rotation++) {
            std::vector<Cell> turned;
            for (const Cell& cell : cellsOf(t.kind, rotation)) {
                int dx = cell.first - 1, dy = cell.second - 1;
                turned.push_back({1 - t.direction * dy, 1 + t.direction * dx});
            }
            EXPECT_EQ(sorted(turned), sorted(cellsOf(t.kind, (rotation + 1) % 4)))
                << "kind " << t.kind << " rotation " << rotation;
        }
    }
}

TEST(GameCatalogue, BarIsUprightInColumnOneOrLyingInRowOne)
{
    ASSERT_EQ(ROTATION_COUNTS[0], 2);
    EXPECT_EQ(cellsOf(0, 0), (std::vector<Cell>{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(cellsOf(0, 1), (std::vector<Cell>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

// Kinds 0, 3 and 4 alternate between two positions that differ; the square has one.
TEST(GameCatalogue, TwoPositionKindsAlternateAndTheSquareNeverTurns)
{
    for (int kind : {0, 3, 4}) {
        ASSERT_EQ(ROTATION_COUNTS[kind], 2);
        EXPECT_NE(sorted(cellsOf(kind, 0)), sorted(cellsOf(kind, 1))) << "kind " << kind;
    }
    ASSERT_EQ(ROTATION_COUNTS[5], 1);
    Player player{};
    for (int c = 0; c < BOARD_COLUMNS; c++)
        for (int r = 0; r < BOARD_ROWS; r++) player.cells[c][r] = EMPTY_CELL;
    player.kind = 5;
    player.column = 4;
    player.row = 8;
    EXPECT_TRUE(turnPiece(player));
    EXPECT_EQ(player.rotation, 0);
    EXPECT_EQ(player.column, 4);
    EXPECT_EQ(player.row, 8);
}
