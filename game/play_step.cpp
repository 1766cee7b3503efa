// The per-frame play step. gameOver is looked at once, before gravity: when a lock
// in this frame ends the game, the remaining steps still run on the new piece, and
// from the next frame on the record no longer changes.
#include "game/play_step.h"

#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "game/rules.h"

void updatePlayer(Player& player)
{
    if (player.gameOver) return;
    // At most one gravity step a frame, on the interval chosen last frame.
    if (nowMs > player.lastFallMs + player.fallIntervalMs) stepDown(player);
    if (keyCounters[player.rotateKey] == 1) turnPiece(player);
    if (keyCounters[player.rightKey] % SIDE_REPEAT_FRAMES == 1) shiftPiece(player, +1);
    if (keyCounters[player.leftKey] % SIDE_REPEAT_FRAMES == 1) shiftPiece(player, -1);
    if (keyCounters[player.dropKey] == 1) hardDrop(player);
    int32_t softDrop = keyCounters[player.softDropKey];
    player.fallIntervalMs = softDrop > 0 ? SOFT_DROP_INTERVAL_MS : speedFallIntervalMs();
    // A fresh soft-drop press makes the next later frame take a gravity step.
    if (softDrop == 1) player.lastFallMs = nowMs - player.fallIntervalMs;
}

void resumeFallTimers(Player* players, int count, float pausedMs)
{
    for (int i = 0; i < count; i++) players[i].lastFallMs += pausedMs;
}
