// The scene demo end to end, on a private X server with a window manager: each
// test starts the real program in a fresh folder, drives it with xdotool and
// judges what it shows (window pictures, properties) and what it prints.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/desktop_driver.h"

namespace {

using namespace desktop;

const std::string TITLE = "Vorlak scene demo";

std::string screenshotFolder() { return std::getenv("VORLAK_SCREENSHOTS") ? std::getenv("VORLAK_SCREENSHOTS") : "."; }

void xdotool(const std::string& arguments)
{
    std::string command = "xdotool " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}


// Rows of the client area, as fractions of its height from the top.
int countPixels(const Picture& picture, bool (*test)(const unsigned char*), double fromRow = 0, double toRow = 1)
{
    int count = 0;
    for (int y = int(fromRow * picture.height); y < int(toRow * picture.height); y++)
        for (int x = 0; x < picture.width; x++)
            if (test(picture.at(x, y))) count++;
    return count;
}

// The planet's warm oranges (the title shares some, but stays above the band we count in).
bool isPlanet(const unsigned char* p) { return p[0] > 150 && p[1] > 40 && p[1] < 190 && p[2] < 90 && p[0] > p[1] + 50; }
// The marked triangle: pure yellow, drawn without texture.
bool isMark(const unsigned char* p) { return p[0] > 235 && p[1] > 235 && p[2] < 40; }
// The grid's ground: the greens of its checkers.
bool isGround(const unsigned char* p)
{
    return p[1] > 100 && p[1] < 160 && p[0] > 25 && p[0] < 75 && p[2] > 65 && p[2] < 115;
}

// Fraction of pixels that differ clearly between two pictures of one size.
double changedFraction(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height || a.width == 0) return 1.0;
    long changed = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int d = std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]);
        if (d > 60) changed++;
    }
    return double(changed) / double(a.width * a.height);
}

struct SceneDemo : ::testing::Test {
    std::string folder;
    Child demo;
    unsigned long window = 0;

    void SetUp() override
    {
        char name[] = "/tmp/scene-demo-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        ASSERT_EQ(symlink(DEMO_DATA, (folder + "/SceneDemo").c_str()), 0);
        demo = start(DEMO_PROGRAM, {}, folder);
        window = findWindow(TITLE, 20000, demo.pid);
        ASSERT_NE(window, 0u) << "the demo shows no window";
        xdotool("windowfocus --sync " + std::to_string(window));
        xdotool("mousemove --window " + std::to_string(window) + " 1000 400");
        sleepMs(1500);  // the first frames, and the spinner's first glide under way
    }

    void TearDown() override
    {
        if (demo.pid > 0 && demo.output >= 0) {
            std::system(("xdotool windowfocus --sync " + std::to_string(window) + " key Escape").c_str());
            EXPECT_EQ(finish(demo), 0) << "Escape ends the demo with status 0";
        }
        EXPECT_TRUE(waitUntilWindowGone(window)) << "the demo's window outlives it";
        std::system(("rm -rf " + folder).c_str());
    }

    Picture picture(const std::string& name = "")
    {
        return grab(window, name.empty() ? "" : screenshotFolder() + "/" + name + ".png");
    }

    void hold(const std::string& key, int durationMs)
    {
        xdotool("keydown " + key);
        sleepMs(durationMs);
        xdotool("keyup " + key);
        sleepMs(300);
    }
};

TEST_F(SceneDemo, OpensItsTitledWindowWithEveryFamilyInView)
{
    EXPECT_EQ(property(window, "WM_NAME"), "\"" + TITLE + "\"");
    Geometry client = windowGeometry(window);
    EXPECT_EQ(client.width, 1024);
    EXPECT_EQ(client.height, 768);
    Picture shown = picture("scene-demo");
    ASSERT_EQ(shown.width, 1024);
    EXPECT_GT(countPixels(shown, isPlanet, 0.35, 0.65), 20000) << "the textured sphere";
    EXPECT_GT(countPixels(shown, isGround, 0.55, 0.9), 20000) << "the grid's ground";
}

// Z flies forward, so the sphere grows; S flies back past the start, so it shrinks.
TEST_F(SceneDemo, ForwardAndBackMoveTheCameraTheRightWay)
{
    int start = countPixels(picture("scene-demo-start"), isPlanet, 0.35, 0.65);
    hold("z", 500);
    int nearer = countPixels(picture("scene-demo-forward"), isPlanet, 0.35, 0.65);
    EXPECT_GT(nearer, start * 1.15) << "start " << start;
    hold("s", 1200);
    int farther = countPixels(picture("scene-demo-back"), isPlanet, 0.35, 0.65);
    EXPECT_LT(farther, start * 0.9) << "start " << start;
}

TEST_F(SceneDemo, AClickOnTheGridMarksTheTriangleUnderIt)
{
    Picture before = picture();
    EXPECT_EQ(countPixels(before, isMark), 0);
    // A point of bare ground below the key row, with ground all round it.
    int clickX = -1;
    int clickY = -1;
    for (int y = int(before.height * 0.86); y > int(before.height * 0.55) && clickX < 0; y -= 4) {
        for (int x = 60; x < before.width - 60 && clickX < 0; x += 4) {
            bool ground = true;
            for (int dy = -6; dy <= 6 && ground; dy += 3)
                for (int dx = -6; dx <= 6 && ground; dx += 3) ground = isGround(before.at(x + dx, y + dy));
            if (ground) {
                clickX = x;
                clickY = y;
            }
        }
    }
    ASSERT_GE(clickX, 0) << "no bare ground in view";
    xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(clickX) + " " +
            std::to_string(clickY));
    // Held until the mark shows: a press and release between two frames is no click.
    xdotool("mousedown 1");
    Picture after;
    int marked = 0;
    for (int waitedMs = 0; waitedMs < 5000 && marked <= 30; waitedMs += 200) {
        sleepMs(200);
        after = picture("scene-demo-marked");
        marked = countPixels(after, isMark);
    }
    xdotool("mouseup 1");
    EXPECT_GT(marked, 30);
    // The mark surrounds the clicked point.
    int left = after.width, right = -1, top = after.height, bottom = -1;
    for (int y = 0; y < after.height; y++)
        for (int x = 0; x < after.width; x++)
            if (isMark(after.at(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_LE(left, clickX + 3);
    EXPECT_GE(right, clickX - 3);
    EXPECT_LE(top, clickY + 3);
    EXPECT_GE(bottom, clickY - 3);
    // The picture of the README: every family at once, a triangle marked.
    if (const char* docs = std::getenv("VORLAK_DOCS"))
        run("cp " + screenshotFolder() + "/scene-demo-marked.png " + docs + "/scene-demo.png");
}

TEST_F(SceneDemo, SaveThenLoadBringsBackAMovedCamera)
{
    hold("z", 400);
    xdotool("key p");
    std::string saved = readLine(demo);
    ASSERT_EQ(saved.rfind("Camera saved to camera.node: ", 0), 0u) << saved;
    struct stat file;
    ASSERT_EQ(stat((folder + "/camera.node").c_str(), &file), 0);
    EXPECT_EQ(file.st_size, 42);
    sleepMs(300);
    Picture atSave = picture("scene-demo-saved");

    hold("s", 700);
    hold("d", 300);
    Picture moved = picture("scene-demo-moved-away");
    EXPECT_GT(changedFraction(atSave, moved), 0.2) << "the camera moved away";

    xdotool("key l");
    std::string loaded = readLine(demo);
    ASSERT_EQ(loaded.rfind("Camera loaded from camera.node: ", 0), 0u) << loaded;
    EXPECT_EQ(loaded.substr(loaded.find(": ")), saved.substr(saved.find(": ")));
    sleepMs(300);
    Picture back = picture("scene-demo-loaded");
    int planetAtSave = countPixels(atSave, isPlanet, 0.35, 0.65);
    int planetBack = countPixels(back, isPlanet, 0.35, 0.65);
    EXPECT_NEAR(planetBack, planetAtSave, planetAtSave * 0.03);
    EXPECT_LT(changedFraction(atSave, back), 0.1) << "only the animations differ";
}

// The horizontal centre of the planet's pixels, in pixels from the left; -1 without any.
double planetCentreX(const Picture& picture)
{
    double sum = 0;
    long count = 0;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++)
            if (isPlanet(picture.at(x, y))) {
                sum += x;
                count++;
            }
    return count ? sum / double(count) : -1;
}

// The wheel moves the camera along the view: notches away from the user bring
// the sphere nearer, two notches a clear step. A middle-button drag turns the view.
TEST_F(SceneDemo, TheWheelZoomsAndAMiddleDragLooks)
{
    const std::string id = std::to_string(window);
    int start = countPixels(picture(), isPlanet, 0.35, 0.65);
    xdotool("mousemove --window " + id + " 600 400 click --repeat 2 --delay 80 4");
    sleepMs(300);
    int nearer = countPixels(picture("scene-demo-wheel"), isPlanet, 0.35, 0.65);
    EXPECT_GT(nearer, start * 1.25) << "start " << start;

    Picture before = picture();
    xdotool("mousedown 2");
    for (int step = 1; step <= 10; step++) {
        xdotool("mousemove --window " + id + " " + std::to_string(600 + 20 * step) + " 400");
        sleepMs(40);
    }
    xdotool("mouseup 2");
    sleepMs(300);
    Picture turned = picture("scene-demo-look");
    EXPECT_GT(changedFraction(before, turned), 0.2);
}

// The view follows the pointer: a drag right turns it right, so the scene (the
// planet) moves left; a drag up tips it up, so the ground sinks out of view.
TEST_F(SceneDemo, AMiddleDragTurnsTheViewTheWayThePointerGoes)
{
    const std::string id = std::to_string(window);
    auto drag = [&](int dx, int dy) {
        xdotool("mousemove --window " + id + " 500 400");
        sleepMs(100);
        xdotool("mousedown 2");
        for (int step = 1; step <= 10; step++) {
            xdotool("mousemove --window " + id + " " + std::to_string(500 + dx * step) + " " +
                    std::to_string(400 + dy * step));
            sleepMs(40);
        }
        xdotool("mouseup 2");
        sleepMs(300);
    };
    Picture start = picture();
    drag(6, 0);
    Picture right = picture("scene-demo-drag-right");
    EXPECT_LT(planetCentreX(right), planetCentreX(start) - 40);
    xdotool("key r");
    EXPECT_EQ(readLine(demo), "Camera back where it started");
    sleepMs(300);
    int ground = countPixels(picture(), isGround);
    drag(0, -6);
    int groundAfter = countPixels(picture("scene-demo-drag-up"), isGround);
    EXPECT_LT(groundAfter, ground * 0.8) << "ground " << ground;
}

// R puts the camera back where it started, after a flight and a turn.
TEST_F(SceneDemo, RPutsTheCameraBackWhereItStarted)
{
    Picture start = picture();
    hold("z", 500);
    hold("d", 300);
    EXPECT_GT(changedFraction(start, picture()), 0.2) << "the camera moved away";
    xdotool("key r");
    EXPECT_EQ(readLine(demo), "Camera back where it started");
    sleepMs(300);
    EXPECT_LT(changedFraction(start, picture("scene-demo-reset")), 0.1) << "only the animations differ";
}

// In a small window the texts give way: the panels leave most of the scene in view.
TEST_F(SceneDemo, ASmallWindowKeepsMostOfTheSceneInView)
{
    xdotool("windowsize --sync " + std::to_string(window) + " 300 200");
    sleepMs(800);
    Picture small = picture("scene-demo-small");
    ASSERT_EQ(small.width, 300);
    auto isPanel = [](const unsigned char* p) { return p[0] < 45 && p[1] < 45 && p[2] < 50; };
    EXPECT_LT(countPixels(small, isPanel), small.width * small.height * 0.3);
}

// Changed pixels in the rows of the key row, as a fraction of the whole picture.
double keyRowChange(const Picture& a, const Picture& b)
{
    Picture bandA = a;
    Picture bandB = b;
    for (int y = 0; y < a.height; y++) {
        if (y >= int(0.68 * a.height) && y < int(0.82 * a.height)) continue;
        for (int x = 0; x < a.width; x++) {
            std::copy(a.at(x, y), a.at(x, y) + 3, &bandA.rgb[(size_t(y) * size_t(a.width) + size_t(x)) * 3]);
            std::copy(a.at(x, y), a.at(x, y) + 3, &bandB.rgb[(size_t(y) * size_t(a.width) + size_t(x)) * 3]);
        }
    }
    return changedFraction(bandA, bandB);
}

// A function key sinks its key of the row while held; it comes back afterwards.
TEST_F(SceneDemo, AFunctionKeySinksItsKey)
{
    Picture before = picture();
    xdotool("keydown F5");
    sleepMs(500);
    Picture pressed = picture("scene-demo-key-F5");
    xdotool("keyup F5");
    sleepMs(800);
    Picture after = picture();
    EXPECT_GT(keyRowChange(before, pressed), 0.002);
    EXPECT_LT(keyRowChange(before, after), 0.0005);
}

// L without a saved camera, or with a file too short for a record, says so and
// leaves the camera alone.
TEST_F(SceneDemo, LoadingWithoutAWholeRecordLeavesTheCamera)
{
    Picture before = picture();
    int planet = countPixels(before, isPlanet, 0.35, 0.65);
    xdotool("key l");
    EXPECT_EQ(readLine(demo), "No camera.node to load (P saves one)");
    if (FILE* file = std::fopen((folder + "/camera.node").c_str(), "wb")) {
        std::fwrite("\0\0\0\0\0\0\0\0\0\0", 1, 10, file);  // posX and posY at 0, then nothing
        std::fclose(file);
    }
    sleepMs(700);  // a release and a new tap within one frame would read as no press
    xdotool("key l");
    EXPECT_EQ(readLine(demo), "camera.node is not a camera record: it has 10 bytes, not 42");
    sleepMs(300);
    Picture after = picture();
    EXPECT_NEAR(countPixels(after, isPlanet, 0.35, 0.65), planet, planet * 0.03);
    EXPECT_LT(changedFraction(before, after), 0.1);
}

// T covers the scene with the tunnel, which shortens and is gone after its 2.5 s.
TEST_F(SceneDemo, TheTunnelFadeCoversTheSceneThenLeaves)
{
    Picture scene = picture();
    xdotool("key t");
    sleepMs(400);
    Picture tunnel = picture("scene-demo-tunnel");
    EXPECT_GT(changedFraction(scene, tunnel), 0.5);
    sleepMs(3000);
    Picture after = picture();
    EXPECT_LT(changedFraction(scene, after), 0.1);
}

TEST_F(SceneDemo, F11AndBSwitchFullScreenAndTheFrame)
{
    Geometry screen = screenGeometry();
    xdotool("key F11");
    sleepMs(600);
    Geometry full = windowGeometry(window);
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    EXPECT_EQ(full.width, screen.width);
    EXPECT_EQ(full.height, screen.height);
    picture("scene-demo-full-screen");
    xdotool("key F11");
    sleepMs(600);
    Geometry windowed = windowGeometry(window);
    EXPECT_EQ(windowed.width, 1024);
    EXPECT_EQ(windowed.height, 768);
    EXPECT_GT(captionHeight(window), 0);
    xdotool("key b");
    sleepMs(400);
    EXPECT_EQ(frameOf(window), (std::vector<long>{0, 0, 0, 0}));
    xdotool("key b");
    sleepMs(400);
    EXPECT_GT(captionHeight(window), 0);
}

// Closing the window through its frame ends the demo at once with status 0.
TEST_F(SceneDemo, TheCloseButtonEndsTheDemoWithStatusZero)
{
    std::vector<long> extents = frameOf(window);
    ASSERT_EQ(extents.size(), 4u);
    Geometry client = windowGeometry(window);
    int closeX = client.x + client.width + int(extents[1]) - 10;
    int closeY = client.y - int(extents[2]) / 2;
    xdotool("mousemove --sync " + std::to_string(closeX) + " " + std::to_string(closeY) + " click 1");
    EXPECT_EQ(finish(demo), 0);
}

// Another client destroys the window: the demo ends as if it had been closed.
TEST_F(SceneDemo, AWindowDestroyedByAnotherClientEndsTheDemo)
{
    xdotool("windowclose " + std::to_string(window));
    EXPECT_EQ(finish(demo), 0);
}

// The window names its program: its own class (the desktop entry's
// StartupWMClass), its process id and its icon; the window manager placed it.
TEST_F(SceneDemo, ItsWindowCarriesItsClassProcessAndIcon)
{
    EXPECT_EQ(property(window, "WM_CLASS"), "\"vorlak-scene-demo\", \"vorlak-scene-demo\"");
    EXPECT_EQ(property(window, "_NET_WM_PID"), std::to_string(demo.pid));
    std::ifstream entry(DEMO_DESKTOP_FILE);
    std::string entryText((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
    EXPECT_NE(entryText.find("\nStartupWMClass=vorlak-scene-demo\n"), std::string::npos) << entryText;
    // Width, height, then 0xAARRGGBB pixels from the top row, as the PNG file has them.
    std::string shown = run("xprop -id " + std::to_string(window) +
                            " -notype -f _NET_WM_ICON 32c ' = $0+\\n' _NET_WM_ICON | sed -e 's/^_NET_WM_ICON = //' -e "
                            "'s/, /\\n/g'");
    std::string icon = std::string(DEMO_ICON);
    std::string expected = run("convert '" + icon + "' -format '%w\\n%h\\n' info:; convert '" + icon +
                               "' -depth 8 rgba:- | od -An -v -tu1 -w4 | awk '{ printf \"%.0f\\n\", $4 * 16777216 + "
                               "$1 * 65536 + $2 * 256 + $3 }'");
    EXPECT_GT(expected.size(), 100u) << "cannot read " << icon;
    EXPECT_TRUE(shown == expected) << "_NET_WM_ICON is not the icon's pixels: " << shown.substr(0, 80);
    EXPECT_EQ(property(window, "WM_NORMAL_HINTS").find("specified location"), std::string::npos)
        << property(window, "WM_NORMAL_HINTS");
}

void writeFile(const std::string& path, const void* bytes, size_t count)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes, 1, count, file);
        std::fclose(file);
    }
}

// L refuses a record that is not finite or holds values the demo never saves, a
// file of another size than a record's, a camera.node that is not a regular
// file (a FIFO would block its opening for ever) and says what the system said.
TEST_F(SceneDemo, LoadRefusesWhatIsNoCameraAndSaysWhy)
{
    const std::string path = folder + "/camera.node";
    struct Case {
        const char* name;
        float badValue;  // the yaw target of an otherwise good record; 0: not a record case
        const char* message;
    };
    unsigned char record[42] = {0};
    float one = 1.0f;
    for (int k = 26; k < 42; k += 4) std::memcpy(record + k, &one, 4);  // scales 1
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        std::memcpy(record + 16, &bad, 4);
        writeFile(path, record, sizeof record);
        sleepMs(300);
        xdotool("key l");
        EXPECT_EQ(readLine(demo), "camera.node is not a camera record: a field is not a finite number") << bad;
    }
    // Records of the right size with values the demo never saves: a change at
    // an offset of an otherwise good camera record.
    std::memset(record + 16, 0, 4);
    record[24] = 1;  // a camera
    struct Change { int offset; float value; const char* problem; } changes[] = {
        {24, 0.0f, "it holds no camera (its camera flag is off)"},  // the flag byte, cleared
        {0, 1e9f, "a position or angle is beyond 100000"},
        {20, -2e5f, "a position or angle is beyond 100000"},
        {26, 0.0f, "a scale is not above 0 and at most 1000"},
        {38, -1.0f, "a scale is not above 0 and at most 1000"},
        {34, 5000.0f, "a scale is not above 0 and at most 1000"},
    };
    for (const Change& change : changes) {
        unsigned char changed[42];
        std::memcpy(changed, record, sizeof changed);
        if (change.offset == 24)
            changed[24] = 0;
        else
            std::memcpy(changed + change.offset, &change.value, 4);
        writeFile(path, changed, sizeof changed);
        sleepMs(300);
        xdotool("key l");
        EXPECT_EQ(readLine(demo), std::string("camera.node is not a camera record: ") + change.problem)
            << "offset " << change.offset;
    }
    // Files of other sizes: a good record with a byte more, and 50 MB of noise.
    unsigned char longer[43] = {0};
    std::memcpy(longer, record, sizeof record);
    writeFile(path, longer, sizeof longer);
    sleepMs(300);
    xdotool("key l");
    EXPECT_EQ(readLine(demo), "camera.node is not a camera record: it has 43 bytes, not 42");
    {
        std::vector<unsigned char> noise(50u * 1024 * 1024);
        uint32_t state = 12345;
        for (unsigned char& byte : noise) {
            state = state * 1664525u + 1013904223u;
            byte = (unsigned char)(state >> 24);
        }
        writeFile(path, noise.data(), noise.size());
    }
    sleepMs(300);
    xdotool("key l");
    EXPECT_EQ(readLine(demo), "camera.node is not a camera record: it has 52428800 bytes, not 42");
    // The good record still loads.
    writeFile(path, record, sizeof record);
    sleepMs(300);
    xdotool("key l");
    EXPECT_EQ(readLine(demo).rfind("Camera loaded from camera.node: ", 0), 0u);
    std::remove(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    sleepMs(300);
    xdotool("key l");
    EXPECT_EQ(readLine(demo), "Cannot read camera.node: it is not a regular file");
    sleepMs(300);
    xdotool("key p");
    EXPECT_EQ(readLine(demo), "Cannot write camera.node: it is not a regular file");
    std::remove(path.c_str());
    ASSERT_EQ(symlink("camera.node", path.c_str()), 0);  // a loop: no file at its end
    sleepMs(300);
    xdotool("key l");
    EXPECT_EQ(readLine(demo), std::string("Cannot read camera.node: ") + std::strerror(ELOOP));
    std::remove(path.c_str());
}

// A save that cannot be written whole (here: no file may grow at all) leaves the
// camera.node there was, byte for byte.
TEST(SceneDemoSaving, AFailedSaveLeavesTheOldCameraWhole)
{
    char name[] = "/tmp/scene-demo-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    std::string folder = name;
    ASSERT_EQ(symlink(DEMO_DATA, (folder + "/SceneDemo").c_str()), 0);
    unsigned char old[42];
    for (int k = 0; k < 42; k++) old[k] = 0;
    float one = 1.0f;
    for (int k = 26; k < 42; k += 4) std::memcpy(old + k, &one, 4);
    writeFile(folder + "/camera.node", old, sizeof old);
    Child demo = start("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\"", DEMO_PROGRAM}, folder);
    unsigned long window = findWindow(TITLE, 20000, demo.pid);
    ASSERT_NE(window, 0u);
    xdotool("windowfocus --sync " + std::to_string(window));
    sleepMs(1000);
    xdotool("key p");
    std::string said = readLine(demo);
    EXPECT_EQ(said.rfind("Cannot write camera.node: ", 0), 0u) << said;
    std::ifstream file(folder + "/camera.node", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, std::string(reinterpret_cast<const char*>(old), sizeof old));
    struct stat leftOver;
    EXPECT_NE(stat((folder + "/camera.node.new").c_str(), &leftOver), 0) << "the half-written file stays";
    xdotool("key Escape");
    EXPECT_EQ(finish(demo), 0);
    EXPECT_TRUE(waitUntilWindowGone(window));
    std::system(("rm -rf " + folder).c_str());
}

// Without a usable display the demo names the problem after the registration
// message, in the game's words, and ends with status 1.
TEST(SceneDemoDisplay, AnUnusableDisplayIsNamed)
{
    long serverPid = 0;
    const std::string noGlx = startServerWithoutGlx(serverPid);
    const std::vector<UnusableDisplay> cases = unusableDisplays(noGlx);
    for (const UnusableDisplay& c : cases) {
        char errorFile[] = "/tmp/scene-demo-error-XXXXXX";
        int fd = mkstemp(errorFile);
        ASSERT_GE(fd, 0);
        close(fd);
        Child demo = start(DEMO_PROGRAM, {}, "/tmp", {c.display}, errorFile);
        EXPECT_EQ(finish(demo, 10000), 1) << c.display;
        std::ifstream error(errorFile);
        std::string text((std::istreambuf_iterator<char>(error)), std::istreambuf_iterator<char>());
        std::remove(errorFile);
        EXPECT_EQ(text, "ERROR: Failed To Register The Window Class.\nERROR: " + c.problem + "\n") << c.display;
    }
    if (serverPid > 0) kill(pid_t(serverPid), SIGTERM);
}

}  // namespace
