// Test helpers for the game rules: boards written as text, one line a row, and a
// printable picture of a record for failure messages.
#pragma once
#include <string>
#include <vector>

#include "ground/state/input.h"
#include "game/piece_catalogue.h"
#include "game/player.h"

// One board row as text: "RR:cccccccccc", the row number (0 at the bottom), then
// ten cells from column 0, '.' for an empty cell and a digit for a kind. Rows not
// listed are empty.
using BoardRows = std::vector<std::string>;

inline void setBoard(Player& player, const BoardRows& rows)
{
    for (int c = 0; c < BOARD_COLUMNS; c++)
        for (int r = 0; r < BOARD_ROWS; r++) player.cells[c][r] = EMPTY_CELL;
    for (const std::string& line : rows) {
        size_t colon = line.find(':');
        int r = std::stoi(line.substr(0, colon));
        std::string text = line.substr(colon + 1);
        for (int c = 0; c < BOARD_COLUMNS && c < int(text.size()); c++)
            player.cells[c][r] = text[c] == '.' ? EMPTY_CELL : text[c] - '0';
    }
}

// The whole board from row 19 down, with the falling piece as '@' where it lies
// on an empty cell and '*' where it overlaps a filled one.
inline std::string boardPicture(const Player& player)
{
    std::string picture;
    for (int r = BOARD_ROWS - 1; r >= 0; r--) {
        std::string line = (r < 10 ? " " : "") + std::to_string(r) + " ";
        for (int c = 0; c < BOARD_COLUMNS; c++) {
            bool piece = false;
            for (int i = 0; i < PIECE_CELLS; i++)
                if (pieceCellColumn(player.kind, player.rotation, i, player.column) == c &&
                    pieceCellRow(player.kind, player.rotation, i, player.row) == r)
                    piece = true;
            int v = player.cells[c][r];
            if (piece) line += v == EMPTY_CELL ? '@' : '*';
            else line += v == EMPTY_CELL ? '.' : char('0' + v);
        }
        picture += line + "\n";
    }
    return picture;
}

// The board alone (no piece), for comparing two boards.
inline std::string cellsPicture(const Player& player)
{
    Player board = player;
    board.row = -100;  // no piece cell lands on the board
    return boardPicture(board);
}

inline void releaseAllKeys()
{
    for (int k = 0; k < 256; k++) keyCounters[k] = 0;
}
