// The first frame shows the menu with only what start-up loads before it: the
// menu and its scores view drawn after loadMenuAssets alone are, pixel for pixel,
// the pictures drawn once the game's own pictures and font are loaded too. What
// the start-up thread prepared while the window opened draws as what
// loadMenuAssets prepares itself, and its failures are reported on the GL
// thread, in load order, with the messages a load gives. The real drawFrame on
// the null platform under Xvfb, read back before the swap.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <filesystem>
#include <string>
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
#include "media/fonts/glyph_font.h"
#include "media/pictures/texture.h"
#include "screens/media_slots.h"
#include "screens/scores_view.h"
#include "tests/golden_picture.h"
#include "tests/returning_handler.h"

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

// The process's main started the thread before the window opened.
TEST(MenuFirst, TheMenuNeedsNothingThatLoadsAfterTheFirstFrame)
{
    speedLevel = 1;
    loadMenuAssets();
    const std::vector<RgbPicture> fromTheThread = drawScenes();
    loadMenuAssets();  // no thread started: prepared here
    const std::vector<RgbPicture> beforeTheRest = drawScenes();
    for (int i = 0; i < SCENE_COUNT; i++)
        EXPECT_TRUE(fromTheThread[i].rgb == beforeTheRest[i].rgb)
            << SCENES[i].name << ": drawn otherwise from what the start-up thread prepared";
    loadPlayAssets();
    const std::vector<RgbPicture> withEverything = drawScenes();
    for (int i = 0; i < SCENE_COUNT; i++)
        EXPECT_TRUE(beforeTheRest[i].rgb == withEverything[i].rgb)
            << SCENES[i].name << ": drawn otherwise before the game's pictures and font are loaded";
}

class MenuFailures : public returning::InTempFolder {};

// Menu pictures and the menu font damaged in a copy of Images: the thread keeps
// each failure, and loadMenuAssets reports them all, in load order, leaving the
// slots of the pictures that failed as they were.
TEST_F(MenuFailures, TheThreadsFailuresAreReportedInLoadOrder)
{
    std::filesystem::copy(previous / "Images", "Images");
    for (const char* file : {"Images/titre.png", "Images/barre3.png", "Images/lego.ttf"})
        writeBytes(file, "not what it says it is");
    // A PNG header with damaged data: SDL_image's own reason, read on the thread.
    writeBytes("Images/barre4.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x04\0\0\0\x04\x08\x06\0\0\0"
                                                "\0\0\0\0\0\0\0\x10IDATgarbage-garbage-",
                                                57));
    const std::vector<returning::FailureCase> cases = {
        {"three pictures and the font",
         [] {
             const Texture title = textureSlots[SLOT_TITLE], bar = textureSlots[SLOT_BAR_3];
             startMenuAssets();
             loadMenuAssets();
             // SDL_image's reason is the thread's own error text, read there.
             const std::string refused = "Images/barre4.png: cannot decode picture: ";
             bool reasonGiven = false;
             for (const std::string& message : returning::recordedMessages())
                 if (message.compare(0, refused.size(), refused) == 0)
                     reasonGiven = message.size() > refused.size() && message != refused + "not a PNG or JPEG file";
             return reasonGiven && textureSlots[SLOT_TITLE].glName == title.glName &&
                    textureSlots[SLOT_BAR_3].glName == bar.glName && textureSlots[SLOT_BACKGROUND_2].glName != NO_TEXTURE;
         },
         {"Images/titre.png: cannot decode picture: not a PNG or JPEG file",
          "Images/barre3.png: cannot decode picture: not a PNG or JPEG file", "Images/barre4.png: cannot decode picture: *",
          "Images/lego.ttf: FT_New_Face failed (there is probably a problem with your font file)"}},
    };
    returning::expectFailuresReturn(cases);
}

}  // namespace

int main(int argumentCount, char** arguments)
{
    ::testing::InitGoogleTest(&argumentCount, arguments);
    runStaticStartUp();
    startMenuAssets();
    openWindow(1024, 768, "04-Vorlak");
    onReshape(1024, 768);
    return RUN_ALL_TESTS();
}
