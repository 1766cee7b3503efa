// The key lines with keys_by_position on the X11 platform, under Xvfb: the
// letters are those the layout in use prints at the keys' places, so player 1's
// line reads W A S D X on a US layout and Z Q S D X on a French one, at start-up
// and after the layout changes while the game's window is open.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>  // Required for: setenv(), mkdtemp(), system()
#include <fstream>
#include <string>
#include <thread>

#include "app/frame_cycle.h"
#include "app/key_settings.h"
#include "app/startup.h"
#include "app/window.h"
#include "screens/main_menu.h"

namespace {

struct Layout {
    const char* name;
    const char* lines[3];
};

// A keys file with keys_by_position in a scratch XDG_CONFIG_HOME.
std::string writeKeysFile(const std::string& text)
{
    char pattern[] = "/tmp/vorlak-key-letters-XXXXXX";
    const std::string config = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::system(("mkdir -p '" + config + "/vorlak'").c_str());
    std::ofstream(config + "/vorlak/keys.conf") << text;
    return config;
}

TEST(KeyLetters, TheLinesShowTheLayoutsLettersAtTheKeysPlaces)
{
    // Player 2's left by its French place: the key right of Tab, Q on a US layout.
    const std::string config = writeKeysFile("keys_by_position = yes\nplayer2.left = a\n");
    const Layout LAYOUTS[] = {
        {"us", {"  Touches J 1 : W A S D X", "  Touches J2 : Y Q H J B", "  Touches J3 : pav\xE9 8 pav\xE9 4 pav\xE9 5 pav\xE9 6 pav\xE9 2"}},
        {"fr", {"  Touches J 1 : Z Q S D X", "  Touches J2 : Y A H J B", "  Touches J3 : pav\xE9 8 pav\xE9 4 pav\xE9 5 pav\xE9 6 pav\xE9 2"}},
        {"de", {"  Touches J 1 : W A S D X", "  Touches J2 : Z Q H J B", "  Touches J3 : pav\xE9 8 pav\xE9 4 pav\xE9 5 pav\xE9 6 pav\xE9 2"}},
    };
    for (const Layout& layout : LAYOUTS) {
        ASSERT_EQ(std::system((std::string("setxkbmap ") + layout.name).c_str()), 0) << "setxkbmap " << layout.name;
        loadKeySettings();
        for (int player = 0; player < 3; player++)
            EXPECT_EQ(keyHelpLabels[player], layout.lines[player]) << "layout " << layout.name;
    }
    std::system(("rm -rf '" + config + "'").c_str());
}

// Frames of the game until player 1's line is `line`, for at most two seconds.
bool framesUntilLine(const std::string& line)
{
    for (int i = 0; i < 200 && keyHelpLabels[0] != line; i++) {
        updateFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return keyHelpLabels[0] == line;
}

TEST(KeyLetters, TheLinesFollowALayoutChangedWhileTheGameRuns)
{
    const std::string config = writeKeysFile("keys_by_position = yes\n");
    ASSERT_EQ(std::system("setxkbmap us"), 0);
    loadKeySettings();
    ASSERT_EQ(keyHelpLabels[0], "  Touches J 1 : W A S D X");
    ASSERT_EQ(std::system("setxkbmap fr"), 0);
    EXPECT_TRUE(framesUntilLine("  Touches J 1 : Z Q S D X")) << "after setxkbmap fr: " << keyHelpLabels[0];
    ASSERT_EQ(std::system("setxkbmap us"), 0);
    EXPECT_TRUE(framesUntilLine("  Touches J 1 : W A S D X")) << "after setxkbmap us: " << keyHelpLabels[0];
    // Two layouts, French first, then the switch to the second: the group in use
    // gives the letters.
    ASSERT_EQ(std::system("setxkbmap -layout fr,us"), 0);
    EXPECT_TRUE(framesUntilLine("  Touches J 1 : Z Q S D X")) << "after setxkbmap fr,us: " << keyHelpLabels[0];
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XkbLockGroup(display, XkbUseCoreKbd, 1);
    XFlush(display);
    EXPECT_TRUE(framesUntilLine("  Touches J 1 : W A S D X")) << "after the switch to us: " << keyHelpLabels[0];
    XkbLockGroup(display, XkbUseCoreKbd, 0);
    XCloseDisplay(display);
    EXPECT_TRUE(framesUntilLine("  Touches J 1 : Z Q S D X")) << "after the switch back to fr: " << keyHelpLabels[0];
    std::system(("rm -rf '" + config + "'").c_str());
}

}  // namespace

int main(int argumentCount, char** arguments)
{
    ::testing::InitGoogleTest(&argumentCount, arguments);
    runStaticStartUp();
    openWindow(1024, 768, "04-Vorlak");
    return RUN_ALL_TESTS();
}
