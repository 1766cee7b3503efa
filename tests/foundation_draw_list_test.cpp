// The draw list as data, without a display: what makes two lists the same
// picture, what a full list does, and the colour of a sprite batch.
#include <gtest/gtest.h>

#include <string>

#include "media/drawing/draw_list.h"
#include "media/pictures/sprite.h"
#include "media/pictures/texture.h"

namespace {

// What one small picture is filled from: a sprite, a batch of two cells and a text.
struct Fill {
    uint32_t glName = 7;
    bool blend = false;
    float spriteX = 100;
    float red = 1, green = 1, blue = 1;
    bool secondCellBatched = true;
    std::string text = "Score : 123";
    float textX = 20, textScale = 0.8f;
    float areaWidth = 0;
    bool extraClear = false;
};

// Plays one picture into the list through the shared drawing state: the calls between
// beginDrawList and endDrawList name no list, so two fills must follow each other and cannot be
// interleaved.
void fill(DrawList& list, const Fill& f)
{
    const Texture sprite = {f.glName, 64, 32, f.blend};
    const Texture cell = {9, 40, 40, true};
    // The text area is global and must be set before the text is added. With areaWidth 0 both
    // sides are 0; with 1024 the area is 1024 x 768.
    textAreaWidth = f.areaWidth;
    textAreaHeight = f.areaWidth > 0 ? 768 : 0;
    beginDrawList(list);
    clearPicture();
    setDrawColour(f.red, f.green, f.blue);
    drawSpriteCentered(sprite, f.spriteX, 200, 0.5f, 0.5f);
    setDrawColour(1, 1, 1);
    batchSpriteCorner(cell, 0, 0, 0.5f, 0.5f);
    // Both branches draw the same cell at the same place and scale, so this field changes the
    // batching and nothing else in the picture.
    if (f.secondCellBatched)
        batchSpriteCorner(cell, 20, 0, 0.5f, 0.5f);
    else
        drawSpriteCorner(cell, 20, 0, 0.5f, 0.5f);
    drawSpriteBatch();
    addText(1000, f.textX, 512, f.text.data(), uint32_t(f.text.size()), f.textScale);
    if (f.extraClear) clearPicture();
    endDrawList();
    textAreaWidth = textAreaHeight = 0;
}

// One way to alter a Fill. The lambdas capture nothing, so they convert to plain function
// pointers, and each row is applied to a fresh Fill so that changes do not add up.
struct Difference {
    const char* what;
    void (*change)(Fill&);
};

const Difference DIFFERENCES[] = {
    {"another texture", [](Fill& f) { f.glName = 8; }},
    {"blending on", [](Fill& f) { f.blend = true; }},
    {"the sprite a pixel to the right", [](Fill& f) { f.spriteX = 101; }},
    {"the sprite tinted", [](Fill& f) { f.green = 0.5f; }},
    {"a cell out of the batch", [](Fill& f) { f.secondCellBatched = false; }},
    {"other digits of as many bytes", [](Fill& f) { f.text = "Score : 456"; }},
    {"a longer text", [](Fill& f) { f.text = "Score : 1234"; }},
    {"the text elsewhere", [](Fill& f) { f.textX = 21; }},
    {"the text larger", [](Fill& f) { f.textScale = 0.9f; }},
    {"a text area", [](Fill& f) { f.areaWidth = 1024; }},
    {"one command more", [](Fill& f) { f.extraClear = true; }},
};

// Shared by the tests below, each of which starts a list again with beginDrawList before reading
// it.
DrawList a, b;

TEST(DrawList, SameFillsAreTheSamePictureAndEveryDifferenceIsSeen)
{
    fill(a, Fill{});
    fill(b, Fill{});
    EXPECT_TRUE(sameDrawList(a, b));
    EXPECT_EQ(a.count, 5) << "clear, sprite, a batch of two cells, text";
    for (const Difference& row : DIFFERENCES) {
        Fill changed;
        row.change(changed);
        fill(b, changed);
        EXPECT_FALSE(sameDrawList(a, b)) << row.what;
        // Compared both ways round, since a comparison that walked only its first list could miss
        // the extra command at the end of the second.
        EXPECT_FALSE(sameDrawList(b, a)) << row.what;
    }
}

// The cells are batched while red is set, yet take the colour current when their batch ends: green
// for cells 1 and 2 through drawSpriteBatch, blue for cell 3 through endDrawList. The sprite drawn
// directly keeps its red, and its batch number 0 marks it as standing alone.
TEST(DrawList, ABatchIsDrawnInTheColourOfItsEnd)
{
    const Texture cell = {9, 40, 40, true};
    beginDrawList(a);
    setDrawColour(1, 0, 0);
    drawSpriteCorner(cell, 0, 100, 0.5f, 0.5f);
    batchSpriteCorner(cell, 0, 0, 0.5f, 0.5f);
    batchSpriteCorner(cell, 20, 0, 0.5f, 0.5f);
    setDrawColour(0, 1, 0);
    drawSpriteBatch();
    batchSpriteCorner(cell, 40, 0, 0.5f, 0.5f);
    setDrawColour(0, 0, 1);
    endDrawList();  // ends the second batch
    ASSERT_EQ(a.count, 4);
    EXPECT_EQ(a.commands[0].batch, 0);
    EXPECT_EQ(a.commands[0].red, 1);
    for (int i = 1; i <= 2; i++) {
        EXPECT_NE(a.commands[i].batch, 0);
        EXPECT_EQ(a.commands[i].red, 0);
        EXPECT_EQ(a.commands[i].green, 1) << "cell " << i;
    }
    EXPECT_NE(a.commands[3].batch, a.commands[1].batch) << "a batch ended takes no more quads";
    EXPECT_EQ(a.commands[3].blue, 1);
}

TEST(DrawList, AFullListLeavesTheRestOutAndIsNeverTheSame)
{
    const Texture cell = {9, 40, 40, true};
    beginDrawList(a);
    // The last ten sprites find no room: the count stops at the capacity and the overflow is
    // remembered.
    for (int i = 0; i < DRAW_LIST_CAPACITY + 10; i++) drawSpriteCorner(cell, float(i), 0, 1, 1);
    endDrawList();
    EXPECT_EQ(a.count, DRAW_LIST_CAPACITY);
    EXPECT_TRUE(a.overflowed);
    EXPECT_FALSE(sameDrawList(a, a)) << "a picture with commands left out is drawn again every frame";

    // Each text takes just over half the room, so the first fits and the second does not. The text
    // length checked below shows that the second is left out whole rather than cut to fit.
    const std::string longText(DRAW_TEXT_CAPACITY / 2 + 1, 'A');
    beginDrawList(b);
    addText(1000, 0, 0, longText.data(), uint32_t(longText.size()), 1);
    addText(1000, 0, 40, longText.data(), uint32_t(longText.size()), 1);
    endDrawList();
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(b.textLength, int(longText.size()));
    EXPECT_TRUE(b.overflowed);
    EXPECT_FALSE(sameDrawList(b, b));
}

}  // namespace
