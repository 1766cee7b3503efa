// The menu's key lines with keys of one's own, drawn under Xvfb on the null
// platform with the game's pictures and fonts: for each keys file of the table
// (the README's own among them), every line measured by textWidth at the scale
// it is drawn at lies inside its button, and the menu drawn with it differs from
// the menu of the built-in keys only inside the three key buttons.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdlib>  // Required for: setenv(), mkdtemp(), system()
#include <fstream>
#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "app/key_settings.h"
#include "app/startup.h"
#include "app/window.h"
#include "game/player.h"
#include "ground/state/frame_clock.h"
#include "ground/state/settings.h"
#include "media/fonts/glyph_font.h"
#include "media/pictures/texture.h"
#include "screens/media_slots.h"
#include "platform/system_null.h"
#include "screens/main_menu.h"
#include "tests/golden_picture.h"

namespace {

const char* const BUILT_IN_LINES[3] = {"  Touches J 1 : Z Q S D X", "  Touches J2 : Y G H J B", "  Touches J3 : 8 4 5 6 2"};

std::vector<uint8_t> drawMenu()
{
    nullCounterTicks = 0;
    initFrameClock(frameClock);
    inGame = false;
    speedLevel = 0;
    onMouseMove(900, 768 - 60);  // clear of every button
    drawFrame();
    std::vector<uint8_t> pixels(1024 * 768 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The menu just drawn, to look at: SCREENSHOTS/key-lines-WHAT.png.
void saveForTheEye(std::string what)
{
    const char* folder = std::getenv("VORLAK_SCREENSHOTS");
    if (!folder) return;
    for (char& c : what)
        if (c == ' ' || c == '\'') c = '-';
    writePngPicture(std::string(folder) + "/key-lines-" + what + ".png", readGlPicture(0, 0, 1024, 768));
}

// The built-in lines back, then the keys file of `text` read as at start-up.
void loadKeysFile(const std::string& folder, const std::string& text)
{
    for (int i = 0; i < 3; i++) keyHelpLabels[i] = BUILT_IN_LINES[i];
    std::ofstream(folder + "/vorlak/keys.conf") << text;
    loadKeySettings();
}

// The README's keys file, word for word.
const char README_KEYS[] =
    "// player 1 on the arrows, player 2's left on A\n"
    "player1.left = Left\n"
    "player1.right = Right\n"
    "player1.turn = Up\n"
    "player1.soft_drop = Down\n"
    "player1.hard_drop = space\n"
    "player2.left = a\n"
    "// letters by their places on a French keyboard, whatever the layout\n"
    "keys_by_position = yes\n";

TEST(KeyLines, EveryLineOfOwnKeysLiesInsideItsButton)
{
    char pattern[] = "/tmp/vorlak-key-lines-XXXXXX";
    const std::string config = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::system(("mkdir -p '" + config + "/vorlak'").c_str());
    loadKeysFile(config, "");
    const std::vector<uint8_t> builtIn = drawMenu();

    struct Case {
        const char* what;
        std::string keys;
        const char* firstLine;  // player 1's line as the menu has it, before fitting
    };
    const Case CASES[] = {
        {"the README's keys file", README_KEYS, "  Touches J 1 : Up Left space Right Down"},
        {"keypad keys that fit with their word",
         "player1.turn = KP_7\n", "  Touches J 1 : pav\xE9 7 Q S D X"},
        {"keypad keys only",
         "player1.turn = KP_9\nplayer1.left = KP_1\nplayer1.hard_drop = KP_3\nplayer1.right = KP_0\n"
         "player1.soft_drop = KP_Decimal\nplayer3.turn = KP_7\n",
         "  Touches J 1 : pav\xE9 9 pav\xE9 1 pav\xE9 3 pav\xE9 0 KP_Decimal"},
        {"the longest names",
         "player1.turn = bracketright\nplayer1.left = BackSpace\nplayer1.hard_drop = Control_R\n"
         "player1.right = apostrophe\nplayer1.soft_drop = Caps_Lock\nplayer2.turn = bracketleft\n"
         "player2.left = semicolon\nplayer2.hard_drop = Page_Down\nplayer2.right = Shift_R\n"
         "player2.soft_drop = backslash\n",
         "  Touches J 1 : bracketright BackSpace Control_R apostrophe Caps_Lock"},
    };
    const Texture& button = textureSlots[SLOT_BAR_4];
    const float buttonHalfWidth = 0.5f * 0.7f * float(button.width);
    const float buttonHalfHeight = 0.5f * 0.7f * float(button.height);
    for (const Case& c : CASES) {
        loadKeysFile(config, c.keys);
        EXPECT_EQ(keyHelpLabels[0], c.firstLine) << c.what;
        for (int player = 0; player < 3; player++) {
            std::string line = keyHelpLabels[player];
            const float scale = fitKeyHelpLine(line);
            const float halfWidth = 0.5f * textWidth(fonts[FONT_MENU], line, scale);
            EXPECT_LE(halfWidth, buttonHalfWidth)
                << c.what << ": \"" << line << "\" at " << scale << " runs " << halfWidth - buttonHalfWidth
                << " px out of each end of its button";
            EXPECT_GT(scale, 0.25f) << c.what << ": \"" << line << "\" is drawn too small to read";
        }
        // Outside the three key buttons (x 700, y 600, 500 and 400) the menu is
        // the built-in keys' menu: no text runs out of a button.
        const std::vector<uint8_t> own = drawMenu();
        saveForTheEye(c.what);
        int outside = 0;
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < 1024; x++) {
                bool inButton = false;
                for (int buttonY : {600, 500, 400})
                    inButton = inButton || (std::abs(float(x) + 0.5f - 700) < buttonHalfWidth &&
                                            std::abs(float(y) + 0.5f - float(buttonY)) < buttonHalfHeight);
                const size_t at = (size_t(y) * 1024 + x) * 4;
                if (!inButton && (own[at] != builtIn[at] || own[at + 1] != builtIn[at + 1] || own[at + 2] != builtIn[at + 2]))
                    outside++;
            }
        EXPECT_EQ(outside, 0) << c.what << ": pixels outside the key buttons changed";
    }
    loadKeysFile(config, "");
    std::system(("rm -rf '" + config + "'").c_str());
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
