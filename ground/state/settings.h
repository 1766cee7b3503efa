// The game's global settings, chosen in the menu.
#pragma once

extern bool inGame;      // false: the main menu is shown; true: the game screen
extern int playerCount;  // players of the current game, 1 to 3 (0 before the first game)
extern int speedLevel;   // 0 "lent", 1 "normal", 2 "rapide"
extern bool gamePaused;  // the game screen is paused (P); false in the menu and in every new game
// The menu driven by a pad: the kind of the button the pad's hover is on (0 for
// none; the buttons are told apart by their kinds) and whether the pad clicks it
// in this frame.
extern int menuPadHover;
extern bool menuPadClick;
