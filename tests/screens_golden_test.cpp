// Every screen of the game against its golden picture: the real drawFrame on the
// null platform under Xvfb, with the game's pictures and fonts, read back before
// the swap. Each scene sets the whole state it shows, so the scenes may run in
// any order.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <string>

#include "app/frame_cycle.h"
#include "app/startup.h"
#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/settings.h"
#include "app/window.h"
#include "bench/bench_boards.h"
#include "game/best_scores.h"
#include "game/computer_player.h"
#include "game/player.h"
#include "platform/system_null.h"
#include "screens/scores_view.h"
#include "tests/golden_picture.h"

namespace {

// The pointer in window pixels from the top, as the window library reports it.
void pointAt(int x, int yFromBottom) { onMouseMove(x, 768 - yFromBottom); }

// The clock back at 0, then `ms` on: newGame starts each fall timer from it.
void startClockAt(int64_t ms)
{
    nullCounterTicks = 0;
    initFrameClock(frameClock);
    nullAdvanceMs(ms);
}

void menuScene(int pointerX, int pointerY)
{
    startClockAt(0);
    inGame = false;
    scoresViewShown = false;
    speedLevel = 1;
    pointAt(pointerX, pointerY);
    drawFrame();
    nullAdvanceMs(16);
    drawFrame();
}

// Boards set up at time 0 and drawn at 1250 ms, when "Perdu !!!" blinks on.
void boardsScene(int count, bool thirdLost, int pointerX, int pointerY)
{
    startClockAt(0);
    gamePaused = false;
    seedPieces(7);
    speedLevel = 1;
    setUpNearlyFullBoards(count);
    if (thirdLost) {
        players[2].gameOver = true;
        // The lost player's piece did not fit: it lies under filled cells, which
        // are drawn over it.
        players[2].row = 3;
    }
    inGame = true;
    pointAt(pointerX, pointerY);
    nullAdvanceMs(1250);
    drawFrame();
}

struct Scene {
    const char* name;
    void (*draw)();
};

const Scene SCENES[] = {
    {"menu", [] { menuScene(900, 60); }},
    {"menu-hover", [] { menuScene(300, 400); }},  // over "3 JOUEURS"
    {"menu-speed-clicked",
     [] {
         // A click on "Vitesse : normal" shows "rapide" in the frame of the click.
         menuScene(500, 250);
         reportMouseButton(mouseState, MOUSE_BUTTON_LEFT, true);
         reportMouseButton(mouseState, MOUSE_BUTTON_LEFT, false);
         nullAdvanceMs(16);
         drawFrame();
         EXPECT_EQ(speedLevel, 2) << "the click on the speed button was not seen";
     }},
    {"menu-computer",
     [] {
         // Player 2's line tells that the computer plays that seat.
         setComputerSeat(1, true, COMPUTER_NORMAL);
         menuScene(900, 60);
         setComputerSeat(1, false, COMPUTER_NORMAL);
     }},
    {"one-player", [] { boardsScene(1, false, 900, 60); }},
    {"two-players", [] { boardsScene(2, false, 900, 60); }},
    {"three-players", [] { boardsScene(3, true, 900, 60); }},
    {"three-players-hover", [] { boardsScene(3, true, 850, 668); }},  // over "Echap : retour"
    {"paused",
     [] {
         // P over three boards: every board hidden under "PAUSE".
         boardsScene(3, true, 900, 60);
         nullPressKey(KEY_P);
         nullAdvanceMs(16);
         drawFrame();
         nullReleaseKey(KEY_P);
         EXPECT_TRUE(gamePaused) << "P did not pause";
         nullAdvanceMs(16);
         drawFrame();
     }},
    {"lost-player",
     [] {
         boardsScene(1, false, 900, 60);
         players[0].gameOver = true;
         nullAdvanceMs(4000);  // 5250 ms: the blink is on again
         drawFrame();
     }},
    {"scores-view",
     [] {
         // T over the menu at "normal": a full table of one player, two seats of
         // a game of two, a computer's among them, and no game of three.
         clearBestScores(bestScores);
         for (int i = 0; i < BEST_SCORES_PER_TABLE + 1; i++)
             addBestScore(bestScores, 1, 1, {int32_t(100 * (i + 1) * (i + 1)), "2027-01-0" + std::to_string(1 + i % 9) + "T14:0" + std::to_string(i % 10), 1, false});
         addBestScore(bestScores, 2, 1, {123400, "2026-12-31T23:59", 2, true});
         addBestScore(bestScores, 2, 1, {900, "2026-12-31T23:59", 1, false});
         addBestScore(bestScores, 3, 0, {5, "2026-12-31T23:59", 1, false});  // at "lent": not shown
         menuScene(900, 60);
         nullPressKey(KEY_T);
         nullAdvanceMs(16);
         drawFrame();
         nullReleaseKey(KEY_T);
         nullAdvanceMs(16);
         drawFrame();
         EXPECT_TRUE(scoresViewShown) << "T did not show the best scores";
     }},
};

TEST(GoldenScreens, EveryScreenAsItsPicture)
{
    SKIP_UNLESS_GOLDEN_RENDERER();
    for (const Scene& scene : SCENES) {
        scene.draw();
        EXPECT_TRUE(matchesGoldenPicture(scene.name, readGlPicture(0, 0, 1024, 768)));
    }
}

}  // namespace

int main(int argumentCount, char** arguments)
{
    ::testing::InitGoogleTest(&argumentCount, arguments);
    runStaticStartUp();
    openWindow(1024, 768, "04-Vorlak");
    onReshape(1024, 768);
    loadGameAssets();
    return RUN_ALL_TESTS();
}
