/*
 * Defines the shared settings, starting in the menu, unpaused, without players.
 */
#include "ground/state/settings.h"

bool inGame = false;
int playerCount = 0;
int speedLevel = 0;
bool gamePaused = false;
