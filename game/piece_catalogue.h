// Piece catalogue: the shapes of the seven kinds of piece. Every rotation is four
// cells given as offsets (0 to 3) from the piece's reference point, columns growing
// to the right and rows growing upward. Turning a piece only changes its rotation
// index; nothing else in the program defines a shape.
#pragma once
#include <cstdint>

constexpr int PIECE_KINDS = 7;    // kinds 0 to 6
constexpr int MAX_ROTATIONS = 4;  // room for rotations in the offset tables
constexpr int PIECE_CELLS = 4;    // cells of every piece

// Rotations of each kind: 1, 2 or 4.
extern const int32_t ROTATION_COUNTS[PIECE_KINDS];
// Offsets of cell i of a kind in a rotation: [kind][rotation][i]. Rotations at or
// past ROTATION_COUNTS[kind] are unused and hold zeros.
extern const int32_t COLUMN_OFFSETS[PIECE_KINDS][MAX_ROTATIONS][PIECE_CELLS];
extern const int32_t ROW_OFFSETS[PIECE_KINDS][MAX_ROTATIONS][PIECE_CELLS];

// Board position of cell i of a piece whose reference point is (column, row). The
// one lookup that collision, locking and drawing share.
int pieceCellColumn(int kind, int rotation, int i, int column);
int pieceCellRow(int kind, int rotation, int i, int row);
