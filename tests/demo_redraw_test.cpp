// The scene demo draws only what changed, yet shows at every frame what a whole
// drawing shows: it runs with VORLAK_DEMO_CHECK_EVERY=1, which compares the
// window's pixels with a whole drawing after each frame and ends the demo with
// status 1 at the first difference. Left alone it must mostly draw regions (or
// nothing, its clock held); driven by every kind of input it must stay right.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/desktop_driver.h"

namespace {

using namespace desktop;

const std::string TITLE = "Vorlak scene demo";

struct DemoFolder {
    std::string path;
    DemoFolder()
    {
        char name[] = "/tmp/scene-demo-redraw-XXXXXX";
        if (mkdtemp(name)) path = name;
        if (!path.empty() && symlink(DEMO_DATA, (path + "/SceneDemo").c_str()) != 0) path.clear();
    }
    ~DemoFolder()
    {
        if (!path.empty()) std::system(("rm -rf " + path).c_str());
    }
};

std::string readFile(const std::string& name)
{
    std::ifstream file(name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The frames of each kind from the demo's closing line: whole, regions, nothing.
bool readKinds(const std::string& line, int& whole, int& regions, int& nothing)
{
    const size_t at = line.find("frames/s");
    return at != std::string::npos &&
           std::sscanf(line.c_str() + at, "frames/s %d whole, %d regions, %d nothing", &whole, &regions, &nothing) == 3;
}

void xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Left alone for a number of frames, every one checked: with the clock running
// the moving shapes are drawn as regions; with the clock held nothing is drawn
// after the first frames.
TEST(SceneDemoRedraw, LeftAloneItDrawsOnlyWhatMovesAndShowsAWholeDrawing)
{
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        bool regions;  // true: mostly region frames; false: mostly frames that draw nothing
    };
    const Case cases[] = {
        {"clock running", {"VORLAK_DEMO_FRAMES=240", "VORLAK_DEMO_CHECK_EVERY=1"}, true},
        {"clock held", {"VORLAK_DEMO_FRAMES=60", "VORLAK_DEMO_CHECK_EVERY=1", "VORLAK_DEMO_CLOCK_MS=1500"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoFolder folder;
        ASSERT_FALSE(folder.path.empty());
        run("xdotool mousemove 0 0");
        const std::string errors = folder.path + "/errors.txt";
        Child demo = start(DEMO_PROGRAM, {}, folder.path, c.environment, errors);
        const std::string line = readLine(demo, 90000);
        EXPECT_EQ(finish(demo, 10000), 0) << readFile(errors);
        EXPECT_EQ(readFile(errors).find("differ"), std::string::npos) << readFile(errors);
        int whole = 0, regions = 0, nothing = 0;
        ASSERT_TRUE(readKinds(line, whole, regions, nothing)) << line;
        if (c.regions) {
            EXPECT_GT(regions, 4 * whole) << line;
        } else {
            EXPECT_EQ(regions, 0) << line;
            EXPECT_GT(nothing, 4 * whole) << line;
        }
    }
}

// Keys, the wheel, a drag, a click, the key row, the camera's return, the help,
// the tunnel, the frame and full screen: after each the window still shows a
// whole drawing at every frame, and the demo ends with status 0 on Escape.
TEST(SceneDemoRedraw, EveryInputStillShowsAWholeDrawing)
{
    DemoFolder folder;
    ASSERT_FALSE(folder.path.empty());
    run("xdotool mousemove 0 0");
    const std::string errors = folder.path + "/errors.txt";
    Child demo = start(DEMO_PROGRAM, {}, folder.path, {"VORLAK_DEMO_CHECK_EVERY=1"}, errors);
    const unsigned long window = findWindow(TITLE, 20000, demo.pid);
    ASSERT_NE(window, 0u) << "the demo shows no window";
    const std::string id = std::to_string(window);
    xdotool("windowfocus --sync " + id);
    xdotool("mousemove --window " + id + " 900 200");
    sleepMs(800);
    const std::string actions[] = {
        "keydown z sleep 0.4 keyup z",                   // fly forward
        "keydown q sleep 0.3 keyup q",                   // turn
        "click 4 sleep 0.2 click 5 sleep 0.2 click 5",   // wheel
        "mousedown 2 mousemove_relative 40 20 sleep 0.2 mousemove_relative 30 -10 mouseup 2",  // look
        "mousemove --window " + id + " 512 620 click 1",  // mark a triangle of the grid
        "key F1 sleep 0.1 key F5 sleep 0.1 keydown F10 sleep 0.3 keyup F10",  // the key row
        "key r",                                         // back to the start
        "key h sleep 0.3 key h",                         // help off and on
        "key t sleep 2.8",                               // the tunnel, to its end
        "key b sleep 0.8 key b",                         // frame off and on
        "key F11 sleep 1.2 key F11",                     // full screen and back
    };
    for (const std::string& action : actions) {
        SCOPED_TRACE(action);
        xdotool("windowfocus --sync " + id);
        xdotool(action);
        sleepMs(1200);  // and then left alone, the moving shapes drawn as regions
        int result = 0;
        ASSERT_FALSE(endsWithin(demo, 0, result)) << "the demo ended with status " << result << ": "
                                                   << readFile(errors);
    }
    xdotool("windowfocus --sync " + id + " key Escape");
    EXPECT_EQ(finish(demo, 10000), 0) << readFile(errors);
    EXPECT_EQ(readFile(errors).find("differ"), std::string::npos) << readFile(errors);
    EXPECT_TRUE(waitUntilWindowGone(window));
}

}  // namespace
