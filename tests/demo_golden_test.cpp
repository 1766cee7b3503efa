// The scene demo's first frame against its golden picture: the demo runs with
// its clock held (VORLAK_DEMO_CLOCK_MS), the pointer at a fixed place, so every
// frame it draws is the same picture, which is compared byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/desktop_driver.h"
#include "tests/golden_picture.h"

namespace {

using namespace desktop;

TEST(SceneDemoGolden, TheFirstFrameIsItsGoldenPicture)
{
    SKIP_UNLESS_GOLDEN_RENDERER();
    char name[] = "/tmp/scene-demo-golden-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string folder = name;
    ASSERT_EQ(symlink(DEMO_DATA, (folder + "/SceneDemo").c_str()), 0);
    // Where the pointer stands shows in the mouse texts: away from the window
    // until it is open, then at one place over bare sky.
    run("xdotool mousemove 0 0");
    Child demo = start(DEMO_PROGRAM, {}, folder, {"VORLAK_DEMO_CLOCK_MS=1500"});
    unsigned long window = findWindow("Vorlak scene demo", 20000, demo.pid);
    ASSERT_NE(window, 0u) << "the demo shows no window";
    run("xdotool mousemove --sync --window " + std::to_string(window) + " 900 200");
    sleepMs(1000);  // frames drawn with the pointer in place
    Picture shown = grab(window);
    RgbPicture picture;
    picture.width = shown.width;
    picture.height = shown.height;
    picture.rgb = shown.rgb;
    EXPECT_TRUE(matchesGoldenPicture("scene-demo", picture));
    run("xdotool windowclose " + std::to_string(window));
    EXPECT_EQ(finish(demo), 0);
    EXPECT_TRUE(waitUntilWindowGone(window));
    std::system(("rm -rf " + folder).c_str());
}

}  // namespace
