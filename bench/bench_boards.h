// The nearly full boards of the benchmark's game scenes, shared by the frame
// benchmark, the frame capture and the pixel test of the fast drawing paths.
#pragma once
#include "ground/state/settings.h"
#include "game/player.h"

// Rows 0 to 14 full but for one hole each, so nothing is cleared and every cell
// draws, with every kind of cell on every board.
inline void fillNearlyFullBoard(Player& player, int seed)
{
    for (int row = 0; row < 15; row++)
        for (int column = 0; column < BOARD_COLUMNS; column++)
            player.cells[column][row] = column == (row + seed) % BOARD_COLUMNS ? EMPTY_CELL : (row + column + seed) % 7;
}

// The first `count` players on nearly full boards, each with a score and a next
// kind of its own.
inline void setUpNearlyFullBoards(int count)
{
    playerCount = count;
    for (int i = 0; i < count; i++) {
        newGame(players[i], i);
        fillNearlyFullBoard(players[i], i);
        players[i].score = 1234 * (i + 1) * (i + 1);
        players[i].nextKind = 2 * i;
    }
}

// Three players on nearly full boards, the third one lost ("Perdu !!!" shows
// while it blinks on): the pictured game scene.
inline void setUpThreeNearlyFullBoards()
{
    setUpNearlyFullBoards(3);
    players[2].gameOver = true;
}
