// Drawing of one player's part of the game screen: playfield, falling piece,
// filled cells, score, next-piece panel and the blinking "Perdu !!!". Everything
// is placed from the player's board origin and drawn in the current colour.
#pragma once
#include "game/player.h"

const int CELL_PIXELS = 20;  // one board cell on screen

// One cell picture at a board position; nothing for EMPTY_CELL.
void drawCell(const Player& player, int column, int row, int kind);
// The drawing part of a player's frame, right after its update.
void drawPlayer(Player& player);
// The whole frame of one active player: gravity and keys, then the drawing.
void playerFrame(Player& player);
