// What a frame's picture is drawn from, as numbers: the screen shown, the title's
// place, the logical size, the menu's speed and pointer hover, or the game's
// players (their boards, pieces, scores, next kinds and the blink of "Perdu !!!")
// and the return button's hover. Two frames with the same numbers draw the same
// picture, so a frame whose numbers equal those of the picture on screen need
// not be drawn. Reads the state; draws nothing.
#pragma once
#include <cstdint>
#include <vector>

// Replaces `state` with the numbers of the frame: gameShown, titleInGame and
// paused as the frame cycle settled them.
void noteShownState(std::vector<int32_t>& state, bool gameShown, bool titleInGame, bool paused);
