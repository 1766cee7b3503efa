// The best scores shown over the main menu: a key of the menu (T unless the keys
// file moves it) shows the three tables of the menu's speed, one per number of
// players, in the menu's font; any key or click closes them.
#pragma once
#include <cstdint>

#include "game/best_scores.h"

extern int32_t scoresViewKey;  // the menu key that shows the tables; KEY_T unless the keys file moves it
extern bool scoresViewShown;   // the tables are over the menu; false at start and whenever a game starts

// In the menu, once per frame before the menu's buttons: the key opens the view;
// once open, any key that goes down or any click closes it. True when the view
// takes this frame's input (it was open as the frame began, or opens now): the
// menu's buttons and Escape then do nothing.
bool updateScoresView();
// The view over the menu: a panel, the title with the speed, and the tables of
// 1, 2 and 3 players at speedLevel, best first.
void drawScoresView(const BestScores& scores, int speedLevel);
