// Bitmap fonts without a display: the description reader on hand-written
// blocks, measuring, the cleared table, and the fatal messages of a missing
// description or sheet (in a child process, in a fresh working folder).
#include <gtest/gtest.h>

#include <cmath>       // Required for: std::isfinite()
#include <filesystem>  // Required for: create_directories(), remove()
#include <string>

#include "files_temp_dir.h"

#include "toolkit/scene/bitmap_font.h"
#include "toolkit/scene/markers.h"

// The block of the format's own example: top 10, base line 40, bottom 50.
static const char* const EXAMPLE_BLOCK =
    "%%%%%%%%% LIGNE 1 %%%%%%%%\n"
    "yup    =10\n"
    "yalign =40\n"
    "ydown  =50\n"
    "A 5 25\n"
    "B 30 48 21.5\n";

// Expected values of one glyph entry. The order is top, bottom, base, while a description lists
// top (yup), base (yalign), bottom (ydown): 10, 40, 50 in the text becomes {10, 50, 40, ...} here.
struct Box {
    int top, bottom, base, left, right;
    float advance;
};

// The code is unsigned because it indexes the glyph table: as a signed char, 0xE9 would be
// negative.
static void expectGlyph(const BitmapFont& font, unsigned char code, const Box& box)
{
    SCOPED_TRACE(std::string("glyph '") + char(code) + "'");
    const GlyphBox& g = font.glyphs[code];
    EXPECT_EQ(g.topRow, box.top);
    EXPECT_EQ(g.bottomRow, box.bottom);
    EXPECT_EQ(g.baseRow, box.base);
    EXPECT_EQ(g.leftColumn, box.left);
    EXPECT_EQ(g.rightColumn, box.right);
    EXPECT_FLOAT_EQ(g.pixelAdvance, box.advance);
}

// Height is ydown - yup, ascent yalign - yup and descent ydown - yalign; the example block gives
// 40, 30 and 10.
static void expectMaxima(const BitmapFont& font, int width, int height, int ascent, int descent)
{
    EXPECT_EQ(font.maxGlyphWidth, width);
    EXPECT_EQ(font.maxLineHeight, height);
    EXPECT_EQ(font.maxAscent, ascent);
    EXPECT_EQ(font.maxDescent, descent);
}

// Puts a CR before each LF without looking for one already there, so the text passed in must have
// bare LF line ends.
static std::string withCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(SceneDrawFontDescription, TheExampleBlockWithLfOrCrLf)
{
    for (const std::string& text : {std::string(EXAMPLE_BLOCK), withCrLf(EXAMPLE_BLOCK)}) {
        SCOPED_TRACE(text.find('\r') != std::string::npos ? "CR LF" : "LF");
        static BitmapFont font;
        // The font is static and outlives the pass, so it is reset here; otherwise the CR LF pass
        // could succeed on entries left by the LF pass.
        font = BitmapFont{};
        font.glyphs[uint8_t('A')].pixelAdvance = 7.5f;  // no advance on A's line: kept
        font.glyphs[uint8_t('B')].pixelAdvance = 7.5f;
        readBitmapFontDescription(font, text);
        expectGlyph(font, 'A', {10, 50, 40, 5, 25, 7.5f});
        expectGlyph(font, 'B', {10, 50, 40, 30, 48, 21.5f});
        // A is 25 - 5 = 20 wide and B 48 - 30 = 18, so A sets the width.
        expectMaxima(font, 20, 40, 30, 10);
        expectGlyph(font, 'C', {0, 0, 0, 0, 0, 0.0f});
    }
}

// Glyph lines take their rows from the block above them, so C, % and 0xE9 get 60, 115, 100 while A
// keeps the first block's rows. The line "% 2 9 8" must be read as a glyph although block headings
// begin with the same character.
TEST(SceneDrawFontDescription, SecondBlockAndPercentGlyphGoIntoTheSameTable)
{
    const std::string text = std::string(EXAMPLE_BLOCK) +
                             "%%%%%%%%% LIGNE 2 %%%%%%%%\n"
                             "yup    =60\n"
                             "yalign =100\n"
                             "ydown  =115\n"
                             "C 40 41\n"
                             "% 2 9 8\n"
                             "\xE9 10 35 26.25\n";
    static BitmapFont font;
    font = BitmapFont{};
    readBitmapFontDescription(font, text);
    expectGlyph(font, 'A', {10, 50, 40, 5, 25, 0.0f});
    expectGlyph(font, '%', {60, 115, 100, 2, 9, 8.0f});
    expectGlyph(font, 0xE9, {60, 115, 100, 10, 35, 26.25f});
    // Widths 20, 18, 7, 25; heights 40, 55; ascents 30, 40; descents 10, 15.
    expectMaxima(font, 25, 55, 40, 15);
}

TEST(SceneDrawFontDescription, LineEndsAndRepeats)
{
    struct Case {
        const char* name;
        std::string text;
        Box b;
    };
    const std::string head = "%%%%%%%%% LIGNE 1 %%%%%%%%\nyup    =10\nyalign =40\nydown  =50\n";
    // Each case ends B's line differently. Where a line for A follows, the search for B's optional
    // advance has to stop at the line end and not run on into that line.
    const Case cases[] = {
        // The last line of the file without a line end after its right column.
        {"no line end, no advance", head + "B 30 48", {10, 50, 40, 30, 48, 3.25f}},
        {"no line end after the advance", head + "B 30 48 21.5", {10, 50, 40, 30, 48, 21.5f}},
        {"spaces before the line end", head + "B 30 48   \nA 5 25\n", {10, 50, 40, 30, 48, 3.25f}},
        {"tabs between the numbers", head + "B\t30\t48 12\n", {10, 50, 40, 30, 48, 12.0f}},
        {"listed twice: the last line holds", head + "B 1 2 5\nB 30 48 21.5\n", {10, 50, 40, 30, 48, 21.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static BitmapFont font;
        font = BitmapFont{};
        // 3.25 appears in no text, so finding it afterwards proves that a line without an advance
        // left the old one in place.
        font.glyphs[uint8_t('B')].pixelAdvance = 3.25f;
        readBitmapFontDescription(font, c.text);
        expectGlyph(font, 'B', c.b);
    }
}

TEST(SceneDrawFontDescription, ReadingAgainResetsTheMaximaAndKeepsUnlistedGlyphs)
{
    static BitmapFont font;
    font = BitmapFont{};
    readBitmapFontDescription(font, EXAMPLE_BLOCK);
    // This block is smaller than the first in every extent, so a maximum carried over from the
    // first reading would show: 20 instead of 3 for the width, for example.
    readBitmapFontDescription(font, "%%%%%%%%% LIGNE 1 %%%%%%%%\nyup    =0\nyalign =4\nydown  =6\nC 1 4 3\n");
    expectMaxima(font, 3, 6, 4, 2);
    expectGlyph(font, 'A', {10, 50, 40, 5, 25, 0.0f});
    expectGlyph(font, 'C', {0, 6, 4, 1, 4, 3.0f});
}

TEST(SceneDrawFontDescription, TextsThatEndEarlyStopTheReader)
{
    // The texts break off before the first equals sign, after one or all three row numbers, and
    // after a glyph's character without its columns. The reader has to return each time and store
    // no left column.
    for (const char* text : {"", "no equals sign at all", "yup =10", "yup =10\nyalign =40\nydown =50\n  \n",
                             "yup =10 yalign =40 ydown =50 A"}) {
        SCOPED_TRACE(text);
        static BitmapFont font;
        font = BitmapFont{};
        readBitmapFontDescription(font, text);
        for (const GlyphBox& g : font.glyphs) {
            EXPECT_EQ(g.leftColumn, 0);
        }
    }
}

// Numbers beyond int32 read as its limits; extents are worked out in 64 bits.
// A block whose height, ascent or descent does not fit in int32 gives no
// glyphs, a glyph line whose width does not fit leaves its entry as it was;
// numbers at the limits whose differences fit are kept.
TEST(SceneDrawFontDescription, ExtentsBeyondInt32AreRefused)
{
    struct Case {
        const char* name;
        std::string text;
        Box a, b;  // entries of A and B afterwards (A starts as 1 2 3 4 5, advance 9)
        int width, height, ascent, descent;
    };
    const Box untouched = {1, 2, 3, 4, 5, 9};
    const Box none = {0, 0, 0, 0, 0, 0};
    // Worked through: -99999999999 and 99999999999 become -2147483648 and 2147483647, whose
    // difference 4294967295 does not fit, so the whole block is dropped, B included. In the glyph
    // case only A has that extent, so B still counts with width 18. At the limits, ydown becomes
    // 2147483647, which gives height 47, ascent 40 and descent 7.
    const Case cases[] = {
        {"block of no height in int32", "yup =-99999999999\nyalign =0\nydown =99999999999\nA 5 25 7\nB 30 48\n",
         untouched, none, 0, 0, 0, 0},
        {"descent beyond int32", "yup =0\nyalign =2147483647\nydown =-2147483000\nA 5 25\n", untouched, none, 0,
         0, 0, 0},
        {"glyph wider than int32", "yup =10\nyalign =40\nydown =50\nA -99999999999 99999999999 7\nB 30 48\n",
         untouched, {10, 50, 40, 30, 48, 0}, 18, 40, 30, 10},
        {"at the limits, differences in range",
         "yup =2147483600\nyalign =2147483640\nydown =99999999999\nA 2147483600 99999999999 3\n",
         {2147483600, 2147483647, 2147483640, 2147483600, 2147483647, 3}, none, 47, 47, 40, 7},
        {"a refused block, then a good one",
         "yup =-99999999999\nyalign =0\nydown =99999999999\nB 1 2\n%%%% LIGNE 2 %%%%\nyup =10\nyalign =40\n"
         "ydown =50\nA 5 25\n",
         {10, 50, 40, 5, 25, 9}, none, 20, 40, 30, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static BitmapFont font;
        font = BitmapFont{};
        // A starts with values that no text contains, which tells an entry left alone from one
        // that was cleared. In the last case A's line has no advance, so the 9 survives there too.
        font.glyphs[uint8_t('A')] = {1, 2, 3, 4, 5, 9.0f};
        readBitmapFontDescription(font, c.text);
        expectGlyph(font, 'A', c.a);
        expectGlyph(font, 'B', c.b);
        expectMaxima(font, c.width, c.height, c.ascent, c.descent);
        // Where the only block is refused the maxima stay 0 while A still has its preset width of
        // 1. Dividing by such a maximum would give infinity, so measuring has to guard against it.
        EXPECT_TRUE(std::isfinite(measureBitmapText(font, 1, "AB A")));
        EXPECT_TRUE(std::isfinite(measureBitmapText(font, PIXEL_SIZE, "AB A")));
    }
}

// ---------------------------------------------------------------------------
// Measuring.

TEST(SceneDrawFontMeasure, SpacesGlyphsAndBytesWithoutGlyph)
{
    static BitmapFont font;
    font = BitmapFont{};
    readBitmapFontDescription(font, EXAMPLE_BLOCK);
    EXPECT_FLOAT_EQ(measureBitmapText(font, 2.0f, ""), 0.0f);
    // A space is 0.3 of the size: 0.6 at size 2, and 3.0 at size 10.
    EXPECT_FLOAT_EQ(measureBitmapText(font, 2.0f, " "), 0.6f);
    // A: 10 x 20 / 20 + 0.7; B: 10 x 18 / 20 + 0.7; z has no glyph.
    EXPECT_FLOAT_EQ(measureBitmapText(font, 10.0f, "A"), 10.7f);
    // The unknown z adds neither width nor the gap of 0.07 times the size: 10.7 + 9.7 = 20.4.
    EXPECT_FLOAT_EQ(measureBitmapText(font, 10.0f, "AzB"), 20.4f);
    EXPECT_FLOAT_EQ(measureBitmapText(font, 10.0f, "A B"), 23.4f);
}

// The first text makes the largest width 0, the second the line height; either would be a zero
// divisor when scaling.
TEST(SceneDrawFontMeasure, GlyphsThatCannotBeScaledMeasureAsNothing)
{
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"all widths 0", "yup =10\nyalign =40\nydown =50\nA 5 5\n"},
        {"bottom row equal to top row", "yup =10\nyalign =10\nydown =10\nA 5 25\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        static BitmapFont font;
        font = BitmapFont{};
        readBitmapFontDescription(font, c.text);
        // Shows that the line for A was stored, so the missing width below comes from measuring
        // and not from a refused line.
        EXPECT_EQ(font.glyphs[uint8_t('A')].leftColumn, 5);
        const float width = measureBitmapText(font, 10.0f, "AA A");
        EXPECT_TRUE(std::isfinite(width));
        EXPECT_FLOAT_EQ(width, 3.0f);  // the space alone
    }
}

// C is 8 wide but has no height, while the font's maxima are sound thanks to A and B. A check of
// the maxima alone would let C through, so each glyph's own height matters: "ACA" is 2 * 10.7 =
// 21.4.
TEST(SceneDrawFontMeasure, AGlyphLineWithoutHeightBesideOthersMeasuresAsNothing)
{
    static BitmapFont font;
    font = BitmapFont{};
    readBitmapFontDescription(font, std::string(EXAMPLE_BLOCK) + "%%%% LIGNE 2 %%%%\nyup =60\nyalign =60\nydown =60\nC 1 9\n");
    EXPECT_EQ(font.glyphs[uint8_t('C')].leftColumn, 1);
    EXPECT_EQ(font.maxLineHeight, 40);
    EXPECT_FLOAT_EQ(measureBitmapText(font, 10.0f, "C"), 0.0f);
    EXPECT_FLOAT_EQ(measureBitmapText(font, 10.0f, "ACA"), 21.4f);
}

TEST(SceneDrawFontMeasure, NeverLoadedFontMeasuresSpacesOnlyAndDrawsNothing)
{
    static BitmapFont font;
    font = BitmapFont{};
    // Only the one space counts: 0.3 * 4 = 1.2.
    EXPECT_FLOAT_EQ(measureBitmapText(font, 4.0f, "Ab c"), 1.2f);
    // Returns before any GL call: no context is needed here.
    EXPECT_EQ(drawBitmapText(font, 5, 5, 0, 4, 4, "Ab c", 0.0f), 0.0f);
}

// ---------------------------------------------------------------------------
// The table.

TEST(SceneDrawFontTable, StartsClearedAndClearingPutsEveryRecordBack)
{
    const auto expectCleared = [](const BitmapFont& font) {
        for (const TextStyle& style : font.styles) {
            EXPECT_FALSE(style.reserved);
            EXPECT_EQ(style.topColour, 0);
            EXPECT_EQ(style.bottomColour, 0);
            // The cleared value is -1, so filling the record with zeros would not be enough.
            EXPECT_EQ(style.reservedInt, -1);
        }
        for (const GlyphBox& g : font.glyphs) {
            // The OR of the five numbers is 0 only if each of them is 0, negative ones included.
            EXPECT_EQ(g.leftColumn | g.rightColumn | g.topRow | g.bottomRow | g.baseRow, 0);
            EXPECT_EQ(g.pixelAdvance, 0.0f);
        }
        EXPECT_EQ(font.sheetTexture, 0u);
        EXPECT_EQ(font.sheetWidth, 0);
    };
    // These first checks read the globals as the program starts them. A test that changes them
    // earlier in the same process has to put them back, or this one fails.
    EXPECT_EQ(bitmapTextAlpha, 1.0f);
    expectCleared(bitmapFonts[0]);
    expectCleared(bitmapFonts[BITMAP_FONT_COUNT - 1]);

    // Spoils a record in the middle of the table and the glyphs of the last one, so clearing must
    // reach both the inner fields and the end of the table.
    bitmapFonts[7].styles[3].topColour = 0xFF0000;
    bitmapFonts[7].styles[3].reservedInt = 5;
    bitmapFonts[7].sheetTexture = 12;
    bitmapFonts[7].sheetWidth = 64;
    readBitmapFontDescription(bitmapFonts[BITMAP_FONT_COUNT - 1], EXAMPLE_BLOCK);
    clearBitmapFonts();
    expectCleared(bitmapFonts[7]);
    expectCleared(bitmapFonts[BITMAP_FONT_COUNT - 1]);
}

// ---------------------------------------------------------------------------
// Missing files end the program; the description is tested first.

// Each test runs in a fresh temporary working directory (the file toolkit's fixture).
class SceneDrawFontFiles : public FilesTempDir {
protected:
    static std::string errorText() { return readBytes("ERROR.txt"); }
    static void write(const std::string& path, const std::string& bytes) { writeBytes(path, bytes); }
};

TEST_F(SceneDrawFontFiles, MissingDescriptionOrSheetEndsWithItsName)
{
    static BitmapFont font;
    struct Case {
        const char* name;
        bool description;
        bool sheet;
        std::string message;
    };
    // With both files missing the message names the .txt, which fixes the order of the two checks.
    const Case cases[] = {
        {"neither", false, false, "fonts/title.txt non trouv\xE9"},
        {"no sheet", true, false, "fonts/title.bmp non trouv\xE9"},
        {"no description", false, true, "fonts/title.txt non trouv\xE9"},
    };
    std::filesystem::create_directories("fonts");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("fonts/title.txt");
        std::filesystem::remove("fonts/title.bmp");
        // The message of the case before must go, or it could pass for this one's.
        std::filesystem::remove("ERROR.txt");
        if (c.description) write("fonts/title.txt", EXAMPLE_BLOCK);
        // Zero bytes are enough for the sheet: it is written only in the case where the missing
        // description ends the program first.
        if (c.sheet) write("fonts/title.bmp", std::string(54, '\0'));
        // The call runs in a child process, so its exit does not end the tests, and ERROR.txt is
        // left in the shared working folder for the parent to read. The empty pattern accepts any
        // output on stderr.
        EXPECT_EXIT(loadBitmapFont(font, "fonts/title"), ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(errorText(), c.message);
    }
}

TEST_F(SceneDrawFontFiles, MissingMarkerFrameEndsWithItsName)
{
    // Frames 1 and 2 are there; the check of a file comes before any GL call.
    write("spin3.bmp", std::string(54, '\0'));
    static StemMarker marker{};
    EXPECT_EXIT(setMarkerFrameCount(marker, "spin", 3), ::testing::ExitedWithCode(1), "");
    // Only spin3.bmp was written, so of the three frames asked for the message names spin1.bmp. It
    // is the bare file name, without the words that follow it for a font.
    EXPECT_EQ(errorText(), "spin1.bmp");
}
