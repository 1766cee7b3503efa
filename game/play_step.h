// The per-frame play step of one player: gravity on nowMs and the player's five
// keys read from keyCounters, applied in a fixed order. The frame cycle runs it
// for every active player before the game screen is drawn.
#pragma once

#include "game/player.h"

constexpr float SOFT_DROP_INTERVAL_MS = 50.0f;  // fall interval while the soft-drop key is held
constexpr int SIDE_REPEAT_FRAMES = 10;          // a held side key moves on frames 1, 11, 21, ...

// Gravity and keys for one frame; does nothing once the player's game is over.
void updatePlayer(Player& player);

// After a pause of pausedMs, every fall timer takes up where it stopped: each
// piece then waits what was left of its interval when the pause began.
void resumeFallTimers(Player* players, int count, float pausedMs);
