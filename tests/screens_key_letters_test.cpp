// The key lines with keys_by_position on the X11 platform, under Xvfb: the
// letters are those the layout in use prints at the keys' places, so player 1's
// line reads W A S D X on a US layout and Z Q S D X on a French one.
#include <gtest/gtest.h>

#include <cstdlib>  // Required for: setenv(), mkdtemp(), system()
#include <fstream>
#include <string>

#include "app/key_settings.h"
#include "screens/main_menu.h"

namespace {

struct Layout {
    const char* name;
    const char* lines[3];
};

TEST(KeyLetters, TheLinesShowTheLayoutsLettersAtTheKeysPlaces)
{
    char pattern[] = "/tmp/vorlak-key-letters-XXXXXX";
    const std::string config = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::system(("mkdir -p '" + config + "/vorlak'").c_str());
    // Player 2's left by its French place: the key right of Tab, Q on a US layout.
    std::ofstream(config + "/vorlak/keys.conf") << "keys_by_position = yes\nplayer2.left = a\n";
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

}  // namespace
