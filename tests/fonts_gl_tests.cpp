// Glyph fonts in a real GL context (run under tests/with_xvfb.sh): glyph textures
// and advances against FreeType's own rendering, where text lands on screen, and
// the GL state drawText leaves. Writes fonts_text.png into the working folder.
#include <gtest/gtest.h>

#include <GL/glut.h>  // Required for: the window and its GL context
#include <GL/glu.h>   // Required for: gluOrtho2D()
#include <SDL_image.h>  // Required for: IMG_SavePNG()

#include <algorithm>  // Required for: std::min(), std::max()
#include <cstdio>     // Required for: std::snprintf()
#include <cstdlib>    // Required for: std::abs()
#include <string>
#include <vector>

#include "media/fonts/glyph_font.h"
#include "screens/media_slots.h"

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// ---------------------------------------------------------------------------
// FreeType's own answer for one code, rendered apart from the code under test.

struct ReferenceGlyph {
    bool present;           // the face has a glyph for the code
    int left;               // horizontal bearing of the bitmap, pixels
    int top;                // top of the bitmap above the baseline, pixels
    int width;              // bitmap size in pixels
    int rows;
    float advancePx;        // whole-pixel advance
    std::vector<uint8_t> coverage;  // width * rows bytes, top row first
};

struct ReferenceFace {
    FT_Library library;
    FT_Face face;
};

static ReferenceFace openReferenceFace(const char* path, int pointSize)
{
    ReferenceFace reference{};
    EXPECT_EQ(FT_Init_FreeType(&reference.library), 0);
    EXPECT_EQ(FT_New_Face(reference.library, path, 0, &reference.face), 0) << path;
    FT_Set_Char_Size(reference.face, pointSize * 64, pointSize * 64, 96, 96);
    return reference;
}

static void closeReferenceFace(ReferenceFace& reference)
{
    FT_Done_Face(reference.face);
    FT_Done_FreeType(reference.library);
}

static ReferenceGlyph renderReference(FT_Face face, unsigned char code)
{
    ReferenceGlyph glyph{};
    const FT_UInt index = FT_Get_Char_Index(face, code);
    glyph.present = index != 0;
    if (!glyph.present) {
        return glyph;
    }
    EXPECT_EQ(FT_Load_Glyph(face, index, FT_LOAD_DEFAULT), 0);
    EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
    const FT_GlyphSlot slot = face->glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.rows = static_cast<int>(slot->bitmap.rows);
    glyph.advancePx = static_cast<float>(slot->advance.x >> 6);
    for (int j = 0; j < glyph.rows; ++j) {
        for (int i = 0; i < glyph.width; ++i) {
            glyph.coverage.push_back(slot->bitmap.buffer[j * slot->bitmap.pitch + i]);
        }
    }
    return glyph;
}

static int nextPowerOfTwo(int size)
{
    int side = 1;
    while (side < size) {
        side *= 2;
    }
    return side;
}

static std::string codeLabel(unsigned char code)
{
    char label[32];
    std::snprintf(label, sizeof label, "code 0x%02X", code);
    return label;
}

// Checks the texture, list and advance of every given code against FreeType.
// Returns how many codes had a glyph one pixel wide (rows of 2 bytes).
static int expectGlyphsMatchFace(const GlyphFont& font, const char* path, int pointSize, const std::string& codes)
{
    ReferenceFace reference = openReferenceFace(path, pointSize);
    int onePixelWide = 0;
    for (char byte : codes) {
        const unsigned char code = static_cast<unsigned char>(byte);
        SCOPED_TRACE(std::string(path) + " " + codeLabel(code));
        const ReferenceGlyph expected = renderReference(reference.face, code);
        if (!expected.present) {
            EXPECT_EQ(font.advance[code], 0.0f);
            continue;
        }
        EXPECT_EQ(font.advance[code], expected.advancePx);
        EXPECT_TRUE(glIsList(font.listBase + code));

        glBindTexture(GL_TEXTURE_2D, font.glyphTextures[code]);
        GLint texW = 0;
        GLint texH = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texW);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texH);
        EXPECT_EQ(texW, nextPowerOfTwo(expected.width));
        EXPECT_EQ(texH, nextPowerOfTwo(expected.rows));
        if (texW < expected.width || texH < expected.rows) {
            continue;
        }
        onePixelWide += expected.width == 1 && expected.rows > 1;

        std::vector<uint8_t> rgba(4 * static_cast<size_t>(texW) * texH);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int wrongTexels = 0;
        for (int j = 0; j < texH; ++j) {
            for (int i = 0; i < texW; ++i) {
                const bool inside = i < expected.width && j < expected.rows;
                const uint8_t want = inside ? expected.coverage[j * expected.width + i] : 0;
                const uint8_t* texel = &rgba[4 * (j * texW + i)];
                wrongTexels += texel[0] != want || texel[3] != want;
            }
        }
        EXPECT_EQ(wrongTexels, 0) << "texture " << texW << "x" << texH << " of a " << expected.width << "x"
                                  << expected.rows << " glyph";
    }
    closeReferenceFace(reference);
    return onePixelWide;
}

// ---------------------------------------------------------------------------
// The screen.

struct Screen {
    std::vector<uint8_t> rgb;  // SCREEN_WIDTH x SCREEN_HEIGHT, bottom row first
};

struct PixelBox {
    int minX, minY, maxX, maxY;  // inclusive; minX > maxX when nothing is lit
    int litCount;
};

static void clearScreen()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
}

static Screen readScreen()
{
    Screen screen;
    screen.rgb.resize(3 * SCREEN_WIDTH * SCREEN_HEIGHT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, screen.rgb.data());
    return screen;
}

static Screen screenOfText(const GlyphFont& font, float x, float y, const std::string& text, float scale)
{
    clearScreen();
    drawText(font, x, y, text, scale);
    return readScreen();
}

static PixelBox litBox(const Screen& screen)
{
    PixelBox box{SCREEN_WIDTH, SCREEN_HEIGHT, -1, -1, 0};
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint8_t* pixel = &screen.rgb[3 * (y * SCREEN_WIDTH + x)];
            if (pixel[0] > 0 || pixel[1] > 0 || pixel[2] > 0) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
                ++box.litCount;
            }
        }
    }
    return box;
}

static int largestDifference(const Screen& a, const Screen& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        largest = std::max(largest, std::abs(a.rgb[i] - b.rgb[i]));
    }
    return largest;
}

static bool writePng(const Screen& screen, const char* path)
{
    std::vector<uint8_t> topFirst(screen.rgb.size());
    const size_t rowBytes = 3 * SCREEN_WIDTH;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        std::copy_n(&screen.rgb[(SCREEN_HEIGHT - 1 - y) * rowBytes], rowBytes, &topFirst[y * rowBytes]);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topFirst.data(), SCREEN_WIDTH, SCREEN_HEIGHT, 24,
                                                              static_cast<int>(rowBytes), SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        return false;
    }
    const bool written = IMG_SavePNG(surface, path) == 0;
    SDL_FreeSurface(surface);
    return written;
}

// ---------------------------------------------------------------------------
// Glyphs.

// 21 points at 96 dots per inch: 21 * 96 / 72 = 28 pixels to the em.
TEST(FontsGlyphs, LoadedFontsAreMarkedAtTheirSize)
{
    for (int index : {FONT_MENU, FONT_GAME}) {
        EXPECT_TRUE(fonts[index].loaded);
        EXPECT_TRUE(fonts[index].glyphsBuilt);
        ASSERT_NE(fonts[index].ftFace, nullptr);
        EXPECT_EQ(fonts[index].ftFace->size->metrics.x_ppem, 28);
        EXPECT_EQ(fonts[index].ftFace->size->metrics.y_ppem, 28);
        EXPECT_NE(fonts[index].glyphTextures, nullptr);
        // The kept face still reads its file: a glyph loaded now has the advance
        // the font was built with.
        ASSERT_EQ(FT_Load_Char(fonts[index].ftFace, 'W', FT_LOAD_RENDER), 0);
        EXPECT_GT(fonts[index].ftFace->glyph->bitmap.rows, 0u);
        EXPECT_EQ(float(fonts[index].ftFace->glyph->advance.x >> 6), fonts[index].advance[int('W')]);
    }
}

// Every character of the set, the accented letters included, has FreeType's
// advance, a display list and a power-of-two texture holding its coverage with
// transparent texels beyond the glyph. The space gets a 1x1 transparent texture.
TEST(FontsGlyphs, CharsetGlyphsMatchFreeTypeRendering)
{
    const std::string codes = std::string(GLYPH_CHARSET, GLYPH_CHARSET_LENGTH) + " ";
    expectGlyphsMatchFace(fonts[FONT_MENU], "Images/lego.ttf", 21, codes);
    expectGlyphsMatchFace(fonts[FONT_GAME], "Images/bebas.ttf", 21, codes);
    EXPECT_GT(fonts[FONT_GAME].advance[uint8_t(' ')], 0.0f);
}

// At a small size some glyphs are one pixel wide: their texture rows are two
// bytes, which GL's default four-byte row alignment would misread.
TEST(FontsGlyphs, OnePixelWideGlyphsUploadCorrectly)
{
    GlyphFont& small = fonts[2];
    loadGlyphFont(small, "Images/bebas.ttf", 4);
    std::string codes;
    for (int code = GLYPH_FIRST_CODE + 1; code <= GLYPH_LAST_CODE; ++code) {
        codes += static_cast<char>(code);
    }
    const int onePixelWide = expectGlyphsMatchFace(small, "Images/bebas.ttf", 4, codes);
    EXPECT_GT(onePixelWide, 0) << "no one-pixel-wide glyph at this size; pick a smaller one";
}

// Byte 10 and lower, byte 255 and characters the face lacks (0x80 is a control
// code; Rampart One would draw its missing-glyph box) have no advance.
TEST(FontsGlyphs, CodesWithoutGlyphHaveNoAdvance)
{
    for (int index : {FONT_MENU, FONT_GAME}) {
        for (int code : {0, 9, 10, 0x7F, 0x80, 0x9F, 255}) {
            EXPECT_EQ(fonts[index].advance[code], 0.0f) << "font " << index << " " << codeLabel(code);
        }
    }
}

// ---------------------------------------------------------------------------
// Text width.

TEST(FontsTextWidth, SumsAdvancesOfUnsignedBytesTimesScale)
{
    const GlyphFont& font = fonts[FONT_GAME];
    const float a = font.advance[uint8_t('A')];
    const float eAcute = font.advance[0xE9];
    ASSERT_GT(a, 0.0f);
    ASSERT_GT(eAcute, 0.0f);
    struct Case {
        std::string text;
        float scale;
        float expectedPx;
    };
    const Case cases[] = {
        {"", 1.0f, 0.0f},
        {"", 2.0f, 0.0f},
        {"AA", 2.0f, 4 * a},
        {"A", 0.8f, a * 0.8f},
        {"\xE9\xE9", 1.0f, 2 * eAcute},
        {"A\nA\xFF", 1.0f, 2 * a},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(textWidth(font, c.text, c.scale), c.expectedPx) << "\"" << c.text << "\" x" << c.scale;
    }
}

// ---------------------------------------------------------------------------
// Placement on screen.

// (x, y) is the left end of the baseline; the bitmap sits at the bearing, and the
// pen moves by bearing + advance, so a second copy of the glyph starts that far on.
TEST(FontsDrawing, TextLandsWhereTheGlyphMetricsSay)
{
    ReferenceFace reference = openReferenceFace("Images/bebas.ttf", 21);
    const ReferenceGlyph h = renderReference(reference.face, 'H');
    closeReferenceFace(reference);
    struct Case {
        float x, y, scale;
        const char* text;
        int copies;
    };
    const Case cases[] = {
        {100, 200, 1.0f, "H", 1},
        {400.5f, 50.25f, 2.0f, "H", 1},
        {300, 600, 1.0f, "HH", 2},
        {20, 512, 0.8f, "HHH", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at scale " + std::to_string(c.scale));
        const PixelBox box = litBox(screenOfText(fonts[FONT_GAME], c.x, c.y, c.text, c.scale));
        const float penStepPx = c.scale * static_cast<float>(h.left + h.advancePx);
        const float left = c.x + c.scale * h.left;
        const float right = left + (c.copies - 1) * penStepPx + c.scale * h.width;
        const float bottom = c.y + c.scale * (h.top - h.rows);
        const float top = c.y + c.scale * h.top;
        EXPECT_NEAR(box.minX, left, 1.5);
        EXPECT_NEAR(box.maxX + 1, right, 1.5);
        EXPECT_NEAR(box.minY, bottom, 1.5);
        EXPECT_NEAR(box.maxY + 1, top, 1.5);
    }
}

// Centring moves by half the text width and by half of scale x point size, not
// by the height of the drawn glyphs: at (500, 300), scale 1.4, y is 285.3.
TEST(FontsDrawing, CenteredTextIsTextMovedByHalfWidthAndHalfPointSize)
{
    struct Case {
        int fontIndex;
        const char* text;
        float scale;
        float expectedY;
    };
    const Case cases[] = {
        {FONT_GAME, "Perdu !!!", 1.4f, 285.3f},
        {FONT_MENU, "2 JOUEURS", 1.0f, 289.5f},
        {FONT_MENU, "Z : tourner", 0.65f, 293.175f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GlyphFont& font = fonts[c.fontIndex];
        clearScreen();
        drawTextCentered(font, 500, 300, c.text, c.scale);
        const Screen centred = readScreen();
        const Screen plain = screenOfText(font, 500 - 0.5f * textWidth(font, c.text, c.scale), c.expectedY, c.text,
                                          c.scale);
        EXPECT_GT(litBox(centred).litCount, 50);
        EXPECT_LE(largestDifference(centred, plain), 2);
    }
}

// Byte 10, byte 255 and characters without a glyph neither draw nor move the pen.
TEST(FontsDrawing, BytesWithoutGlyphsDrawNothing)
{
    for (int index : {FONT_MENU, FONT_GAME}) {
        SCOPED_TRACE("font " + std::to_string(index));
        const Screen expected = screenOfText(fonts[index], 200, 300, "AB", 1.0f);
        for (const char* text : {"A\nB", "A\xFF" "B", "A\x80" "B", "\n\xFF" "AB\n"}) {
            EXPECT_EQ(largestDifference(screenOfText(fonts[index], 200, 300, text, 1.0f), expected), 0)
                << codeLabel(static_cast<unsigned char>(text[1]));
        }
    }
}

// Byte 255 calls list listBase + 255. Display lists made right after a font's own
// (here one that fills the screen) must not be reached through it.
TEST(FontsDrawing, Byte255NeverCallsAListOfSomeoneElse)
{
    GlyphFont& font = fonts[3];
    loadGlyphFont(font, "Images/lego.ttf", 21);
    const GLuint foreignList = glGenLists(1);
    glNewList(foreignList, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(SCREEN_WIDTH, 0);
    glVertex2f(SCREEN_WIDTH, SCREEN_HEIGHT);
    glVertex2f(0, SCREEN_HEIGHT);
    glEnd();
    glEndList();
    EXPECT_EQ(litBox(screenOfText(font, 200, 300, "\xFF", 1.0f)).litCount, 0);
    glDeleteLists(foreignList, 1);
}

TEST(FontsDrawing, AccentedLettersDrawTheirAccents)
{
    for (int index : {FONT_MENU, FONT_GAME}) {
        SCOPED_TRACE("font " + std::to_string(index));
        const PixelBox plain = litBox(screenOfText(fonts[index], 200, 300, "e", 1.0f));
        const PixelBox acute = litBox(screenOfText(fonts[index], 200, 300, "\xE9", 1.0f));
        const PixelBox cedilla = litBox(screenOfText(fonts[index], 200, 300, "\xE7", 1.0f));
        const PixelBox c = litBox(screenOfText(fonts[index], 200, 300, "c", 1.0f));
        EXPECT_GT(acute.maxY, plain.maxY + 2);
        EXPECT_GT(acute.litCount, plain.litCount);
        EXPECT_LT(cedilla.minY, c.minY - 2);
    }
}

// ---------------------------------------------------------------------------
// GL state.

struct GlStateSnapshot {
    GLfloat colour[4];
    GLfloat modelView[16];
    GLfloat projection[16];
    GLint modelViewDepth;
    GLint projectionDepth;
    GLint matrixMode;
    GLint listBase;
    GLboolean texturing;
    GLboolean alphaTest;
    GLboolean lighting;
    GLboolean blending;
};

static GlStateSnapshot snapshotGlState()
{
    GlStateSnapshot state{};
    glGetFloatv(GL_CURRENT_COLOR, state.colour);
    glGetFloatv(GL_MODELVIEW_MATRIX, state.modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, state.projection);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &state.modelViewDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &state.projectionDepth);
    glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
    glGetIntegerv(GL_LIST_BASE, &state.listBase);
    state.texturing = glIsEnabled(GL_TEXTURE_2D);
    state.alphaTest = glIsEnabled(GL_ALPHA_TEST);
    state.lighting = glIsEnabled(GL_LIGHTING);
    state.blending = glIsEnabled(GL_BLEND);
    return state;
}

static void setEnabled(GLenum capability, bool enabled)
{
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Afterwards blending is off and the matrix mode is GL_MODELVIEW whatever they
// were; colour, texturing, alpha test, lighting, list base and both matrices and
// their stacks are as before (so the pen never leaks from one call to the next).
TEST(FontsGlState, DrawTextLeavesBlendingOffAndEverythingElseAsItWas)
{
    struct Case {
        const char* text;
        bool blending, texturing, alphaTest, lighting;
        GLenum matrixMode;
        float shiftX;  // caller's model-view translation
    };
    const Case cases[] = {
        {"Score : 0", true, true, false, false, GL_MODELVIEW, 0},
        {"Score : 0", false, false, true, true, GL_PROJECTION, 35},
        {"", true, true, false, false, GL_PROJECTION, 0},
        {"PIECE A VENIR :", true, false, false, false, GL_MODELVIEW, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        clearScreen();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(c.shiftX, 0, 0);
        glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
        setEnabled(GL_BLEND, c.blending);
        setEnabled(GL_TEXTURE_2D, c.texturing);
        setEnabled(GL_ALPHA_TEST, c.alphaTest);
        setEnabled(GL_LIGHTING, c.lighting);
        glListBase(7);
        glMatrixMode(c.matrixMode);
        const GlStateSnapshot before = snapshotGlState();

        drawText(fonts[FONT_GAME], 20, 512, c.text, 0.8f);
        const GlStateSnapshot after = snapshotGlState();

        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_FALSE(after.blending);
        EXPECT_EQ(after.matrixMode, GL_MODELVIEW);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(after.colour[i], before.colour[i]);
        }
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(after.modelView[i], before.modelView[i]);
            EXPECT_EQ(after.projection[i], before.projection[i]);
        }
        EXPECT_EQ(after.modelViewDepth, before.modelViewDepth);
        EXPECT_EQ(after.projectionDepth, before.projectionDepth);
        EXPECT_EQ(after.listBase, before.listBase);
        EXPECT_EQ(after.texturing, before.texturing);
        EXPECT_EQ(after.alphaTest, before.alphaTest);
        EXPECT_EQ(after.lighting, before.lighting);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glListBase(0);
}

// The caller's model-view moves the text after the scale: a translation by 35
// pixels moves it 35 pixels whatever the scale.
TEST(FontsDrawing, CallersModelViewMovesTheText)
{
    const PixelBox plain = litBox(screenOfText(fonts[FONT_GAME], 100, 100, "H", 2.0f));
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(35, 0, 0);
    const PixelBox moved = litBox(screenOfText(fonts[FONT_GAME], 100, 100, "H", 2.0f));
    glLoadIdentity();
    EXPECT_EQ(moved.minX, plain.minX + 35);
    EXPECT_EQ(moved.minY, plain.minY);
}

// ---------------------------------------------------------------------------
// The game screen's layout.

// "PIECE A VENIR :" is drawn at (10, 427), scale 0.75, over the next-piece panel:
// barre2.png centred at (60, 435), scaled 0.4 x 0.3 (board origin at 0, 0). The
// caption's lit pixels stay within the panel's opaque part.
TEST(FontsLayout, NextPieceCaptionSitsInsideItsPanel)
{
    SDL_Surface* loaded = IMG_Load("Images/barre2.png");
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* panel = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(panel, nullptr);
    int minX = panel->w, maxX = -1, minY = panel->h, maxY = -1;  // top row first
    for (int y = 0; y < panel->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(panel->pixels) + y * panel->pitch;
        for (int x = 0; x < panel->w; ++x) {
            if (row[4 * x + 3] < 128) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    const float left = 60 - 0.2f * panel->w + 0.4f * minX;
    const float right = 60 - 0.2f * panel->w + 0.4f * (maxX + 1);
    const float top = 435 + 0.15f * panel->h - 0.3f * minY;
    const float bottom = 435 + 0.15f * panel->h - 0.3f * (maxY + 1);
    SDL_FreeSurface(panel);
    ASSERT_LT(left, right);

    const PixelBox caption = litBox(screenOfText(fonts[FONT_GAME], 10, 427, "PIECE A VENIR :", 0.75f));
    ASSERT_GT(caption.litCount, 100);
    EXPECT_GE(caption.minX, left);
    EXPECT_LE(caption.maxX + 1, right);
    EXPECT_GE(caption.minY, bottom);
    EXPECT_LE(caption.maxY + 1, top);
}

// ---------------------------------------------------------------------------
// A picture to look at: the game's texts in both fonts, and the whole charset.

TEST(FontsScreenshot, WritesTheGameTextsAsPng)
{
    glClearColor(0.15f, 0.15f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::string charset(GLYPH_CHARSET, GLYPH_CHARSET_LENGTH);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);  // a light band behind the blue menu labels
    glColor3f(0.85f, 0.85f, 0.9f);
    glVertex2f(0, 560);
    glVertex2f(1024, 560);
    glVertex2f(1024, 740);
    glVertex2f(0, 740);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor3f(0, 0, 1);
    drawTextCentered(fonts[FONT_MENU], 512, 710, "1 JOUEUR   2 JOUEURS   3 JOUEURS", 1.0f);
    drawTextCentered(fonts[FONT_MENU], 512, 670, "Vitesse : normal      QUITTER", 0.8f);
    drawTextCentered(fonts[FONT_MENU], 512, 630, "    Echap : retour", 1.0f);
    drawTextCentered(fonts[FONT_MENU], 512, 590, "Joueur 1 : Z S Q D X", 0.65f);
    glColor3f(1, 1, 1);
    drawText(fonts[FONT_MENU], 10, 500, charset.substr(0, 53), 0.8f);
    drawText(fonts[FONT_MENU], 10, 460, charset.substr(53), 0.8f);
    drawText(fonts[FONT_GAME], 10, 410, charset.substr(0, 60), 1.0f);
    drawText(fonts[FONT_GAME], 10, 375, charset.substr(60), 1.0f);
    drawText(fonts[FONT_GAME], 20, 330, "Score : 1234567890", 0.8f);
    drawText(fonts[FONT_GAME], 10, 280, "PIECE A VENIR :", 0.75f);
    drawTextCentered(fonts[FONT_GAME], 100, 200, "Perdu !!!", 1.4f);
    drawText(fonts[FONT_GAME], 300, 200, "\xC9t\xE9 : l\xE0-bas, o\xF9 \xE7" "a br\xFBle, \xEEle, f\xEAte", 1.0f);
    drawText(fonts[FONT_MENU], 300, 140, "\xE9\xE8\xEE\xEA\xF4\xFB\xE2\xE0\xEF\xF9\xE7 \xB2\xA3\xA7\xB5", 1.4f);
    const Screen screen = readScreen();
    EXPECT_TRUE(writePng(screen, "fonts_text.png")) << IMG_GetError();
    EXPECT_GT(litBox(screen).litCount, 1000);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    glutCreateWindow("fonts test");
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, SCREEN_WIDTH, 0, SCREEN_HEIGHT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);

    initGlyphFonts();
    loadGlyphFont(fonts[FONT_MENU], "Images/lego.ttf", 21);
    loadGlyphFont(fonts[FONT_GAME], "Images/bebas.ttf", 21);
    return RUN_ALL_TESTS();
}
