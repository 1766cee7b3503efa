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
// Every player's drawing, as drawPlayer for each in turn gives it. With
// playersDrawnByStep on (the default), each step of drawPlayer (playfield, falling
// piece, cells, ...) is done for all players before the next one: the players'
// parts never share a pixel, so the picture is the same, with one sprite batch
// for the cells of all boards and each picture bound once a step. Off, it is
// drawPlayer for each in turn, the plain path the picture must match.
void drawPlayers(Player* players, int count);
extern bool playersDrawnByStep;
// The whole frame of one active player: gravity and keys, then the drawing.
void playerFrame(Player& player);
