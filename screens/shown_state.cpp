// The numbers of a frame's picture, in a fixed order.
#include "screens/shown_state.h"

#include "game/player.h"
#include "ground/state/settings.h"
#include "ground/state/view_size.h"
#include "screens/game_screen.h"
#include "screens/main_menu.h"

// Whatever else the drawing comes to depend on needs its number here too, or a frame differing
// only in that would count as unchanged.
void noteShownState(std::vector<int32_t>& state, bool gameShown, bool titleInGame, bool paused)
{
    state.clear();
    state.push_back(gameShown);
    state.push_back(titleInGame);
    state.push_back(paused);
    state.push_back(windowWidth);
    state.push_back(windowHeight);
    // The menu's list stops at seven numbers; gameShown, pushed first, keeps it from ever
    // equalling a game's list.
    if (!gameShown) {
        state.push_back(speedLevel);
        state.push_back(int32_t(mainMenuHoverMask()));
        return;
    }
    // Same centre for hover as for drawing matters: a windowHeight of 700 puts it at y 600.
    state.push_back(menuButtonHovered(BACK_BUTTON_X, windowHeight - BACK_BUTTON_BELOW_TOP, BUTTON_BACK));
    state.push_back(playerCount);
    for (int i = 0; i < playerCount; i++) {
        const Player& player = players[i];
        // The blink enters as on or off rather than as nowMs, so it changes the list only when the
        // text flips.
        const int32_t numbers[] = {player.originX, player.originY,   player.score, player.kind,
                                   player.rotation, player.column, player.row,   player.nextKind,
                                   player.gameOver, gameOverTextShown(player)};
        state.insert(state.end(), numbers, numbers + sizeof numbers / sizeof numbers[0]);
        for (const auto& column : player.cells) state.insert(state.end(), column, column + BOARD_ROWS);
    }
}
