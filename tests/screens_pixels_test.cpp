// The sprite batch against single sprites, pixel for pixel: cells of alternating
// kinds over the whole window, about twice the batch's capacity, drawn one by one
// with drawSpriteCorner and then through the batch, under Xvfb with the game's
// pictures.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "app/startup.h"
#include "app/window.h"
#include "media/pictures/sprite.h"
#include "media/pictures/texture.h"
#include "screens/media_slots.h"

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

TEST(SpriteBatch, BatchLargerThanItsCapacityDrawsEveryQuad)
{
    runStaticStartUp();
    openWindow(1024, 768, "pixels test");
    onReshape(1024, 768);
    loadGameAssets();
    // Every cell lies inside the window.
    auto drawCells = [](bool batched) {
        glClear(GL_COLOR_BUFFER_BIT);
        int count = 0;
        for (int y = 0; y + 20 <= 768; y += 20)
            for (int x = 0; x + 20 <= 1024; x += 20, count++) {
                const Texture& cell = textureSlots[SLOT_PICTURE_0 + count % 7];
                if (batched)
                    batchSpriteCorner(cell, float(x), float(y), 0.5f, 0.5f);
                else
                    drawSpriteCorner(cell, float(x), float(y), 0.5f, 0.5f);
            }
        if (batched) drawSpriteBatch();
        return count;
    };
    ASSERT_GT(drawCells(false), SPRITE_BATCH_CAPACITY);
    std::vector<uint8_t> single = readWindow();
    drawCells(true);
    EXPECT_EQ(differingPixels(single, readWindow()), 0);
}

}  // namespace
