// The first frame shows the menu with only what start-up loads before it: the
// menu and its scores view drawn after loadMenuAssets alone are, pixel for pixel,
// the pictures drawn once the game's own pictures and font are loaded too. The
// real drawFrame on the null platform under Xvfb, read back before the swap.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <vector>

#include "app/frame_cycle.h"
#include "app/startup.h"
#include "app/window.h"
#include "game/best_scores.h"
#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/settings.h"
#include "platform/system_null.h"
#include "screens/scores_view.h"
#include "tests/golden_picture.h"

namespace {

// The menu with the pointer at (x, y from the bottom), after two frames.
void drawMenu(int x, int yFromBottom)
{
    inGame = false;
    scoresViewShown = false;
    onMouseMove(x, 768 - yFromBottom);
    drawFrame();
    nullAdvanceMs(16);
    drawFrame();
}

// T over the menu, with one score in the table shown.
void drawScoresView()
{
    clearBestScores(bestScores);
    addBestScore(bestScores, 1, 1, {4200, "2027-01-02T10:00", 1, false});
    drawMenu(900, 60);
    nullPressKey(KEY_T);
    nullAdvanceMs(16);
    drawFrame();
    nullReleaseKey(KEY_T);
    nullAdvanceMs(16);
    drawFrame();
}

struct MenuScene {
    const char* name;
    void (*draw)();
};

const MenuScene SCENES[] = {
    {"menu", [] { drawMenu(900, 60); }},
    {"menu, pointer over a button", [] { drawMenu(300, 400); }},
    {"scores view", drawScoresView},
};
const int SCENE_COUNT = sizeof SCENES / sizeof SCENES[0];

std::vector<RgbPicture> drawScenes()
{
    std::vector<RgbPicture> pictures;
    for (const MenuScene& scene : SCENES) {
        scene.draw();
        pictures.push_back(readGlPicture(0, 0, 1024, 768));
    }
    return pictures;
}

TEST(MenuFirst, TheMenuNeedsNothingThatLoadsAfterTheFirstFrame)
{
    speedLevel = 1;
    loadMenuAssets();
    const std::vector<RgbPicture> beforeTheRest = drawScenes();
    loadPlayAssets();
    const std::vector<RgbPicture> withEverything = drawScenes();
    for (int i = 0; i < SCENE_COUNT; i++)
        EXPECT_TRUE(beforeTheRest[i].rgb == withEverything[i].rgb)
            << SCENES[i].name << ": drawn otherwise before the game's pictures and font are loaded";
}

}  // namespace

int main(int argumentCount, char** arguments)
{
    ::testing::InitGoogleTest(&argumentCount, arguments);
    runStaticStartUp();
    openWindow(1024, 768, "04-Vorlak");
    onReshape(1024, 768);
    return RUN_ALL_TESTS();
}
