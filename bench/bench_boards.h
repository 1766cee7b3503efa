// The nearly full boards of the benchmark's game scenes, shared by the frame
// benchmark, the frame capture and the pixel test of the fast drawing paths.
#pragma once
#include "game/player.h"

// Rows 0 to 14 full but for one hole each, so nothing is cleared and every cell
// draws, with every kind of cell on every board.
inline void fillNearlyFullBoard(Player& player, int seed)
{
    for (int row = 0; row < 15; row++)
        for (int column = 0; column < BOARD_COLUMNS; column++)
            player.cells[column][row] = column == (row + seed) % BOARD_COLUMNS ? EMPTY_CELL : (row + column + seed) % 7;
}
