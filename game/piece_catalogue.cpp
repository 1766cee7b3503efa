// Piece catalogue tables and their lookup. The tables are checked at compile time:
// every used rotation holds four distinct cells inside the four-by-four block, and
// unused rotations are all zero, so a missing or stray initialiser fails the build.
#include "game/piece_catalogue.h"

constexpr int32_t ROTATION_COUNTS[PIECE_KINDS] = {2, 4, 4, 2, 2, 1, 4};

// Cells in stored order, as (column, row):
// kind 0, straight bar:   r0 (1,0) (1,1) (1,2) (1,3)   r1 (0,1) (1,1) (2,1) (3,1)
// kind 1, bar and hook:   r0 (1,0) (1,1) (1,2) (2,2)   r1 (2,1) (1,1) (0,1) (0,2)
//                         r2 (1,2) (1,1) (1,0) (0,0)   r3 (0,1) (1,1) (2,1) (2,0)
// kind 2, mirror of 1:    r0 (1,0) (1,1) (1,2) (0,2)   r1 (0,1) (1,1) (2,1) (2,2)
//                         r2 (1,2) (1,1) (1,0) (2,0)   r3 (2,1) (1,1) (0,1) (0,0)
// kind 3, offset pairs:   r0 (0,0) (0,1) (1,1) (1,2)   r1 (0,1) (1,1) (1,0) (2,0)
// kind 4, mirror of 3:    r0 (1,0) (1,1) (0,1) (0,2)   r1 (0,0) (1,0) (1,1) (2,1)
// kind 5, square:         r0 (0,0) (0,1) (1,0) (1,1)
// kind 6, bar and knob:   r0 (0,1) (1,1) (2,1) (1,0)   r1 (1,0) (1,1) (1,2) (2,1)
//                         r2 (0,1) (1,1) (2,1) (1,2)   r3 (1,0) (1,1) (1,2) (0,1)
constexpr int32_t COLUMN_OFFSETS[PIECE_KINDS][MAX_ROTATIONS][PIECE_CELLS] = {
    {{1, 1, 1, 1}, {0, 1, 2, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{1, 1, 1, 2}, {2, 1, 0, 0}, {1, 1, 1, 0}, {0, 1, 2, 2}},
    {{1, 1, 1, 0}, {0, 1, 2, 2}, {1, 1, 1, 2}, {2, 1, 0, 0}},
    {{0, 0, 1, 1}, {0, 1, 1, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{1, 1, 0, 0}, {0, 1, 1, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{0, 1, 2, 1}, {1, 1, 1, 2}, {0, 1, 2, 1}, {1, 1, 1, 0}},
};
constexpr int32_t ROW_OFFSETS[PIECE_KINDS][MAX_ROTATIONS][PIECE_CELLS] = {
    {{0, 1, 2, 3}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{0, 1, 2, 2}, {1, 1, 1, 2}, {2, 1, 0, 0}, {1, 1, 1, 0}},
    {{0, 1, 2, 2}, {1, 1, 1, 2}, {2, 1, 0, 0}, {1, 1, 1, 0}},
    {{0, 1, 1, 2}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{0, 1, 1, 2}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{0, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{1, 1, 1, 0}, {0, 1, 2, 1}, {1, 1, 1, 2}, {0, 1, 2, 1}},
};

// True when every used rotation holds four distinct cells with offsets 0 to 3 and
// every unused rotation is all zero.
constexpr bool catalogueIsWellFormed()
{
    for (int kind = 0; kind < PIECE_KINDS; kind++) {
        int count = ROTATION_COUNTS[kind];
        if (count != 1 && count != 2 && count != 4) return false;
        for (int rotation = 0; rotation < MAX_ROTATIONS; rotation++) {
            for (int i = 0; i < PIECE_CELLS; i++) {
                int c = COLUMN_OFFSETS[kind][rotation][i];
                int r = ROW_OFFSETS[kind][rotation][i];
                if (rotation >= count) {
                    if (c != 0 || r != 0) return false;
                    continue;
                }
                if (c < 0 || c > 3 || r < 0 || r > 3) return false;
                for (int j = 0; j < i; j++)
                    if (COLUMN_OFFSETS[kind][rotation][j] == c && ROW_OFFSETS[kind][rotation][j] == r) return false;
            }
        }
    }
    return true;
}
static_assert(catalogueIsWellFormed(),
              "piece catalogue: a used rotation lacks four distinct cells in the 4x4 block, "
              "or an unused rotation is not all zero");

int pieceCellColumn(int kind, int rotation, int i, int column)
{
    return column + COLUMN_OFFSETS[kind][rotation][i];
}

int pieceCellRow(int kind, int rotation, int i, int row)
{
    return row + ROW_OFFSETS[kind][rotation][i];
}
