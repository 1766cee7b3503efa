// Rules that act on one player record: whether the falling piece fits, turning and
// shifting it, one gravity step, the hard drop, locking, full-row removal and the
// points they earn. None of them reads the clock or the keys; the play step decides
// when each applies.
#pragma once

#include "game/player.h"

// True when a cell of the falling piece is off the board or on a filled cell.
bool collides(const Player& player);

// Next rotation, wrapping at the kind's count; refused (nothing changes) when it
// collides. Returns whether the piece turned.
bool turnPiece(Player& player);

// Moves the piece dx columns (-1 left, +1 right); refused when it collides. Returns
// whether the piece moved.
bool shiftPiece(Player& player, int dx);

// One gravity step: the fall timer moves on by one interval and the piece drops a
// row, or locks where it is when it cannot.
void stepDown(Player& player);

// Drops the piece as far as it fits, adds 10 per row tested plus 50 (50 alone when
// its position is already taken) and locks it.
void hardDrop(Player& player);

// Writes the piece into the board, removes full rows and spawns the next piece.
void lockPiece(Player& player);

// Removes every full row, the highest first, adds 100 x n x n and returns n.
int clearFullRows(Player& player);
