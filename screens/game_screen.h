// Drawing of one player's part of the game screen: playfield, falling piece,
// filled cells, score, next-piece panel and the blinking "Perdu !!!". Everything
// is placed from the player's board origin and drawn in the current colour.
#pragma once
#include "game/player.h"

const int CELL_PIXELS = 20;  // one board cell on screen
// Player i's board and panels are region PLAYER_FIRST_REGION + i of the draw list.
const int PLAYER_FIRST_REGION = 3;

// One cell picture at a board position; nothing for EMPTY_CELL.
void drawCell(const Player& player, int column, int row, int kind);
// True when the player has lost and "Perdu !!!" blinks on at nowMs.
bool gameOverTextShown(const Player& player);
// The drawing of one player's part of the game screen.
void drawPlayer(Player& player);
// Every player's drawing, as drawPlayer for each in turn would give it: the
// players' parts never share a pixel, so each step (playfield, falling piece,
// cells, panels, texts, preview, "Perdu !!!") is done for all players before the
// next, with one sprite batch for the cells of all boards.
void drawPlayers(Player* players, int count);
// The players of a paused game: each playfield picture alone, the board and the
// pieces hidden, with "PAUSE" in its middle.
void drawPausedPlayers(Player* players, int count);
