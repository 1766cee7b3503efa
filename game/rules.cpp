// Moves, collision, locking, row removal and scoring on one player record.
#include "game/rules.h"

#include "game/piece_catalogue.h"

bool collides(const Player& player)
{
    for (int i = 0; i < PIECE_CELLS; i++) {
        int c = pieceCellColumn(player.kind, player.rotation, i, player.column);
        int r = pieceCellRow(player.kind, player.rotation, i, player.row);
        if (c < 0 || c >= BOARD_COLUMNS || r < 0 || r >= BOARD_ROWS) return true;
        if (player.cells[c][r] != EMPTY_CELL) return true;
    }
    return false;
}

bool turnPiece(Player& player)
{
    int32_t previous = player.rotation;
    player.rotation++;
    if (player.rotation >= ROTATION_COUNTS[player.kind]) player.rotation = 0;
    if (collides(player)) {
        player.rotation = previous;
        return false;
    }
    return true;
}

bool shiftPiece(Player& player, int dx)
{
    player.column += dx;
    if (collides(player)) {
        player.column -= dx;
        return false;
    }
    return true;
}

void stepDown(Player& player)
{
    // The timer moves on by exactly one interval, so late frames catch up.
    player.lastFallMs += player.fallIntervalMs;
    player.row--;
    if (collides(player)) {
        player.row++;
        lockPiece(player);
    }
}

void hardDrop(Player& player)
{
    if (collides(player)) {
        // Only right after a spawn that did not fit.
        player.score += 50;
        lockPiece(player);
        return;
    }
    int tests = 0;  // positions tested and found free, the start included
    while (!collides(player)) {
        player.row--;
        tests++;
    }
    player.row++;
    player.score += 10 * tests + 50;
    lockPiece(player);
}

void lockPiece(Player& player)
{
    for (int i = 0; i < PIECE_CELLS; i++) {
        int c = pieceCellColumn(player.kind, player.rotation, i, player.column);
        int r = pieceCellRow(player.kind, player.rotation, i, player.row);
        // The rules only lock pieces that lie on the board; a cell outside it is
        // dropped rather than written past the array.
        if (c < 0 || c >= BOARD_COLUMNS || r < 0 || r >= BOARD_ROWS) continue;
        player.cells[c][r] = player.kind;
    }
    clearFullRows(player);
    spawnPiece(player);
}

static bool rowIsFull(const Player& player, int r)
{
    for (int c = 0; c < BOARD_COLUMNS; c++)
        if (player.cells[c][r] < 0) return false;  // EMPTY_CELL
    return true;
}

int clearFullRows(Player& player)
{
    int removed = 0;
    for (;;) {
        int highestFull = -1;
        for (int r = 0; r < BOARD_ROWS; r++)
            if (rowIsFull(player, r)) highestFull = r;
        if (highestFull < 0) break;
        for (int r = highestFull; r < BOARD_ROWS - 1; r++)
            for (int c = 0; c < BOARD_COLUMNS; c++) player.cells[c][r] = player.cells[c][r + 1];
        for (int c = 0; c < BOARD_COLUMNS; c++) player.cells[c][BOARD_ROWS - 1] = EMPTY_CELL;
        removed++;
    }
    player.score += 100 * removed * removed;
    return removed;
}
