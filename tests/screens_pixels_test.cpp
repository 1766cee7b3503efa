// The fast drawing paths against the plain ones, pixel for pixel: the menu and
// three nearly full boards drawn by the real drawFrame with sprite batching,
// blank-glyph skipping, text batches and players drawn step by step on, then
// again with all four off, under Xvfb with the game's pictures and fonts. Both pictures come from the same build, so a change of
// picture or font elsewhere cannot make the comparison stale.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdlib>  // Required for: srand()
#include <functional>
#include <vector>

#include "app/frame_cycle.h"
#include "app/startup.h"
#include "app/state/frame_clock.h"
#include "app/state/input.h"
#include "app/state/settings.h"
#include "app/window.h"
#include "bench/bench_boards.h"
#include "game/player.h"
#include "media/glyph_font.h"
#include "media/sprite.h"
#include "media/texture.h"
#include "platform/system_null.h"
#include "screens/game_screen.h"

namespace {

std::vector<uint8_t> readWindow()
{
    std::vector<uint8_t> bytes(1024 * 768 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

// Pixels of two whole-window pictures that differ; the first one is reported.
int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int count = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        bool differs = a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        if (differs && count == 0)
            ADD_FAILURE() << "first difference at x " << i / 4 % 1024 << ", y " << i / 4 / 1024 << ": " << int(a[i])
                          << " " << int(a[i + 1]) << " " << int(a[i + 2]) << " against " << int(b[i]) << " "
                          << int(b[i + 1]) << " " << int(b[i + 2]);
        count += differs;
    }
    return count;
}

void setFastPaths(bool on)
{
    spriteBatching = on;
    textSkipsBlankGlyphs = on;
    textsBatched = on;
    playersDrawnByStep = on;
}


struct FastPaths : ::testing::Test {
    static void SetUpTestSuite()
    {
        runStaticStartUp();
        openWindow(1024, 768, "pixels test");
        onReshape(1024, 768);
        loadGameAssets();
    }
    void TearDown() override { setFastPaths(true); }

    // The same scene drawn both ways; `prepare` puts the game in the same state
    // before each drawing.
    static void expectSamePictures(const std::function<void()>& prepare)
    {
        setFastPaths(false);
        prepare();
        drawFrame();
        std::vector<uint8_t> plain = readWindow();
        setFastPaths(true);
        prepare();
        drawFrame();
        std::vector<uint8_t> fast = readWindow();
        EXPECT_EQ(differingPixels(plain, fast), 0);
    }
};

TEST_F(FastPaths, MenuWithAndWithoutHover)
{
    for (int pointerX : {900, 300}) {  // clear of every button, then over "3 JOUEURS"
        expectSamePictures([pointerX] {
            inGame = false;
            speedLevel = 2;
            onMouseMove(pointerX, 768 - 400);
        });
    }
}

TEST_F(FastPaths, ThreeNearlyFullBoardsOneLost)
{
    expectSamePictures([] {
        // The clock first: newGame starts each fall timer from it.
        nullCounterTicks = 0;
        initFrameClock(frameClock);
        nullAdvanceMs(1250);  // "Perdu !!!" shown
        updateFrameClock(frameClock);
        std::srand(7);
        setUpThreeNearlyFullBoards();
        // The lost player's piece lies under filled cells: the batch must stay
        // above the falling piece.
        players[2].row = 3;
        inGame = true;
        onMouseMove(850, 768 - 668);  // over the return button
    });
}

TEST_F(FastPaths, BatchLargerThanItsCapacityDrawsEveryQuad)
{
    // Cells of alternating kinds over the whole window, every one inside it:
    // about twice the capacity.
    auto drawCells = [] {
        glClear(GL_COLOR_BUFFER_BIT);
        int count = 0;
        for (int y = 0; y + 20 <= 768; y += 20)
            for (int x = 0; x + 20 <= 1024; x += 20, count++)
                batchSpriteCorner(textureSlots[SLOT_PICTURE_0 + count % 7], float(x), float(y), 0.5f, 0.5f);
        drawSpriteBatch();
        return count;
    };
    spriteBatching = false;
    int count = drawCells();
    ASSERT_GT(count, SPRITE_BATCH_CAPACITY);
    std::vector<uint8_t> plain = readWindow();
    spriteBatching = true;
    drawCells();
    EXPECT_EQ(differingPixels(plain, readWindow()), 0);
}

}  // namespace
