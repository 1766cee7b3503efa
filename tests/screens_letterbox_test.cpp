// The three-player screen in full screen on a screen of another shape than the
// picture's, under Xvfb of the size the test is started with (with_xvfb.sh and
// VORLAK_XVFB_SCREEN): the window goes to full screen as F11 takes it there, the
// picture is drawn letterboxed and read back whole.
//  - at 1280 x 1024 it is compared with its golden picture;
//  - at every size, sprites whose edges fall between two pixels of the screen
//    show their own edge texels there, never those of the opposite edge;
//  - the picture is written to SCREENSHOTS/three-players-full-screen-WxH.png.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cmath>    // Required for: ceil()
#include <cstdlib>  // Required for: getenv()
#include <chrono>
#include <string>
#include <thread>

#include "app/frame_cycle.h"
#include "app/startup.h"
#include "app/window.h"
#include "bench/bench_boards.h"
#include "game/player.h"
#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/settings.h"
#include "media/pictures/sprite.h"
#include "media/pictures/texture.h"
#include "screens/media_slots.h"
#include "platform/system_null.h"
#include "tests/golden_picture.h"

namespace {

int screenWidthPx = 0, screenHeightPx = 0;

// Lets GLUT deliver the reshape of a size change.
bool waitForWindowSize(int widthPx, int heightPx)
{
    for (int i = 0; i < 400 && (windowPixelWidth != widthPx || windowPixelHeight != heightPx); i++) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return windowPixelWidth == widthPx && windowPixelHeight == heightPx;
}

RgbPicture readWholeWindow() { return readGlPicture(0, 0, windowPixelWidth, windowPixelHeight); }

std::string pictureName() { return "three-players-full-screen-" + std::to_string(screenWidthPx) + "x" + std::to_string(screenHeightPx); }

void saveForTheEye(const RgbPicture& picture)
{
    const char* folder = std::getenv("VORLAK_SCREENSHOTS");
    if (folder) writePngPicture(std::string(folder) + "/" + pictureName() + ".png", picture);
}

// The scene of the windowed golden "three-players": three nearly full boards,
// the third lost, drawn at 1250 ms.
void drawThreePlayers()
{
    nullCounterTicks = 0;
    initFrameClock(frameClock);
    gamePaused = false;
    seedPieces(7);
    speedLevel = 1;
    setUpNearlyFullBoards(3);
    players[2].gameOver = true;
    players[2].row = 3;
    inGame = true;
    onMouseMove(pictureBoxX + pictureBoxWidth - 1, windowPixelHeight - pictureBoxY - 1);  // off every button
    nullAdvanceMs(1250);
    drawFrame();
}

struct Letterbox : ::testing::Test {
    static void SetUpTestSuite()
    {
        if (!fullScreenOn) switchFullScreen();
        ASSERT_TRUE(waitForWindowSize(screenWidthPx, screenHeightPx))
            << "full screen gave a window of " << windowPixelWidth << " x " << windowPixelHeight;
    }
};

TEST_F(Letterbox, ThreePlayersAsTheGoldenPicture)
{
    drawThreePlayers();
    RgbPicture picture = readWholeWindow();
    saveForTheEye(picture);
    if (screenWidthPx != 1280 || screenHeightPx != 1024) GTEST_SKIP() << "the golden picture is drawn at 1280 x 1024";
    SKIP_UNLESS_GOLDEN_RENDERER();
    EXPECT_TRUE(matchesGoldenPicture(pictureName(), picture));
}

// A 4 x 4 picture whose left column is red, right column green, top row blue
// and bottom row white, the inside black: a pixel at an edge that samples the
// opposite edge shows that edge's colour.
const uint8_t EDGE_TEXELS[4][4][3] = {
    {{0, 0, 255}, {0, 0, 255}, {0, 0, 255}, {0, 0, 255}},
    {{255, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 255, 0}},
    {{255, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 255, 0}},
    {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
};
enum EdgeColour { RED, GREEN, BLUE, WHITE };

EdgeColour oppositeOf(EdgeColour colour) { return colour == RED ? GREEN : colour == GREEN ? RED : colour == BLUE ? WHITE : BLUE; }

bool shows(const RgbPicture& picture, int x, int yFromBottom, EdgeColour colour)
{
    static const uint8_t RGB[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const uint8_t* p = &picture.rgb[(size_t(picture.height - 1 - yFromBottom) * picture.width + x) * 3];
    return p[0] == RGB[colour][0] && p[1] == RGB[colour][1] && p[2] == RGB[colour][2];
}

// The first and last pixel whose centre lies in [from, to) of the screen, for
// logical coordinates from and to along an axis of the picture box.
int firstPixel(float logical, float scale) { return int(std::ceil(logical * scale - 0.5f)); }
int lastPixel(float logical, float scale) { return int(std::ceil(logical * scale - 0.5f)) - 1; }

TEST_F(Letterbox, SpriteEdgesBetweenPixelsKeepTheirOwnTexels)
{
    // The texels go into a texture the game loaded, as it loaded it (the last
    // test: the score panels show these texels from now on).
    Texture edges = textureSlots[SLOT_BAR_2];
    glBindTexture(GL_TEXTURE_2D, edges.glName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, EDGE_TEXELS);
    edges.width = 4;
    edges.height = 4;
    edges.blend = false;
    const float scale = float(pictureBoxWidth) / float(windowWidth);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    // Quads of 40 x 40 logical pixels (ten times the picture) whose edges, whole
    // numbers as the game's are, take every remainder modulo 32: on a screen of
    // any of the sizes, some of them fall on the middle of a pixel.
    const int QUADS = 64;
    float lefts[QUADS], bottoms[QUADS];
    for (int i = 0; i < QUADS; i++) {
        const int column = i % 16, row = i / 16;
        lefts[i] = float(60 * column + 16 * row + column);
        bottoms[i] = float(80 + 150 * row + (29 * column) % 32);
        drawSpriteCorner(edges, lefts[i], bottoms[i], 10, 10);
    }
    const RgbPicture picture = readWholeWindow();
    int wrong = 0;
    std::string first;
    auto check = [&](int x, int y, EdgeColour own, float left, float bottom) {
        if (!shows(picture, pictureBoxX + x, pictureBoxY + y, oppositeOf(own))) return;
        if (wrong++ == 0)
            first = "pixel (" + std::to_string(pictureBoxX + x) + ", " + std::to_string(pictureBoxY + y) +
                    " from the bottom) of the quad at (" + std::to_string(int(left)) + ", " +
                    std::to_string(int(bottom)) + ") shows the opposite edge";
    };
    for (int i = 0; i < QUADS; i++) {
        const float left = lefts[i], right = left + 40, bottom = bottoms[i], top = bottom + 40;
        // Columns along the middle rows, rows along the middle columns.
        for (int y = firstPixel(bottom + 10, scale); y <= lastPixel(top - 10, scale); y++) {
            check(firstPixel(left, scale), y, RED, left, bottom);
            check(lastPixel(right, scale), y, GREEN, left, bottom);
        }
        for (int x = firstPixel(left + 10, scale); x <= lastPixel(right - 10, scale); x++) {
            check(x, firstPixel(bottom, scale), WHITE, left, bottom);
            check(x, lastPixel(top, scale), BLUE, left, bottom);
        }
    }
    EXPECT_EQ(wrong, 0) << first;
}

}  // namespace

int main(int argumentCount, char** arguments)
{
    ::testing::InitGoogleTest(&argumentCount, arguments);
    runStaticStartUp();
    openWindow(1024, 768, "04-Vorlak");
    loadGameAssets();
    screenWidthPx = glutGet(GLUT_SCREEN_WIDTH);
    screenHeightPx = glutGet(GLUT_SCREEN_HEIGHT);
    return RUN_ALL_TESTS();
}
