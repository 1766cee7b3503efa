// Bitmap fonts: the font table, the description loader and the three ways of
// drawing text from the glyph sheet. Every drawing call puts back the GL state
// it notes; the description reader never leaves its text.
#include "toolkit/scene/bitmap_font.h"

#include <GL/gl.h>

#include <cmath>  // Required for: std::trunc(), std::fmod(), std::isnan()

#include "ground/state/view_size.h"  // windowWidth, windowHeight
#include "media/pictures/bmp.h"
#include "media/pictures/texture.h"
#include "ground/helpers/fatal_error.h"
#include "ground/helpers/file_names.h"
#include "toolkit/files/file_routines.h"  // Required for: canReadFile()
#include "toolkit/files/text_cursor.h"
#include "toolkit/scene/gl_state.h"

// Reads a font description into a table of glyph boxes indexed by byte value, loads the matching
// sheet picture as a texture, and draws text as one textured quad per glyph. A font must be loaded
// before its text can appear, and loading and drawing both need a current GL context, whereas
// measuring uses only the boxes. The measuring functions walk the text by the same pen rules as
// the drawing ones, so a change to one has to be made in the other. A texture matrix lets the
// drawing code give sheet pixels directly as texture coordinates.
BitmapFont bitmapFonts[BITMAP_FONT_COUNT];
// drawBitmapText gives this alpha to the vertices of text without a gradient. It is shared by all
// fonts, and drawBitmapTextEcho leaves it at 1 whatever it was before.
float bitmapTextAlpha = 1.0f;

void clearBitmapFonts()
{
    // Assigning a fresh BitmapFont resets styles along with boxes and sizes; loading a font, by
    // contrast, leaves its styles as they were.
    for (BitmapFont& font : bitmapFonts) font = BitmapFont{};
}

// ---------------------------------------------------------------------------
// The description.

static bool inside(const TextCursor& reader) { return reader.cursor < reader.length; }
// Past the end this yields 0, which matches none of the bytes the reader looks for, so looking one
// byte ahead is possible on the last byte. The unsigned cast makes bytes from 128 up index the
// glyph table at 128 to 255 instead of negatively.
static unsigned char byteAt(const TextCursor& reader, int offset = 0)
{
    const int32_t at = reader.cursor + offset;
    return at < reader.length ? static_cast<unsigned char>(reader.buffer[size_t(at)]) : 0;
}
static bool isWhite(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

static void skipWhite(TextCursor& reader)
{
    while (inside(reader) && isWhite(byteAt(reader))) ++reader.cursor;
}

static void skipSpaces(TextCursor& reader)
{
    while (inside(reader) && byteAt(reader) == ' ') ++reader.cursor;
}

// Just past the next '='; false when the text ends first.
static bool skipPastEquals(TextCursor& reader)
{
    while (inside(reader) && byteAt(reader) != '=') ++reader.cursor;
    // The cursor is then at the end of the text, so later searches fail at once too.
    if (!inside(reader)) return false;
    ++reader.cursor;
    return true;
}

// Differences of two numbers of the description, worked out in 64 bits: the
// numbers themselves may lie anywhere in int32 (the reader saturates at its
// limits), their difference need not fit.
static int64_t difference(int32_t a, int32_t b) { return int64_t(a) - int64_t(b); }
static bool fitsInt32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }
// The cast is exact only if b fits in int32, so callers test it with fitsInt32 first.
static int32_t largest(int32_t a, int64_t b) { return b > a ? int32_t(b) : a; }

// Each block has a header with three numbers after '=' signs (top, base and bottom row), then
// glyph entries: the character, its left and right column, and optionally an advance. With top 10,
// base 30 and bottom 40 the line height is 30, the ascent 20 and the descent 10. An entry for '%'
// itself, such as "% 10 20", does not end the block, because its second byte is a space.
static void readBlocks(BitmapFont& font, TextCursor& reader)
{
    // Only the maxima start afresh. Glyph entries are not cleared, so a character absent from the
    // new description keeps its former box.
    font.maxGlyphWidth = 0;
    font.maxLineHeight = 0;
    font.maxDescent = 0;
    font.maxAscent = 0;
    while (skipPastEquals(reader)) {
        const int32_t top = readIntToken(reader);
        // The result is not needed: a header cut short leaves the cursor at the end, and the glyph
        // loop returns once nothing is left to read.
        skipPastEquals(reader);
        const int32_t base = readIntToken(reader);
        skipPastEquals(reader);
        const int32_t bottom = readIntToken(reader);
        // A block whose line height, ascent or descent is out of the int32 range
        // describes no sheet: its glyph lines are read past and stored nowhere.
        const int64_t lineHeight = difference(bottom, top);
        const int64_t ascent = difference(base, top);
        const int64_t descent = difference(bottom, base);
        const bool blockFits = fitsInt32(lineHeight) && fitsInt32(ascent) && fitsInt32(descent);
        if (blockFits) font.maxLineHeight = largest(font.maxLineHeight, lineHeight);
        for (;;) {
            skipWhite(reader);
            if (!inside(reader)) return;
            // White space was skipped before this byte, so the space character can never get a box
            // here; drawing and measuring give it a width of their own.
            GlyphBox& glyph = font.glyphs[byteAt(reader)];
            ++reader.cursor;
            skipWhite(reader);
            const int32_t left = readIntToken(reader);
            skipWhite(reader);
            const int32_t right = readIntToken(reader);
            // Only spaces are passed over, because the line end must stay visible to the test that
            // decides whether an advance is given.
            skipSpaces(reader);
            // The same for a glyph whose width is out of range: its entry keeps
            // what it had, advance included.
            const int64_t width = difference(right, left);
            const bool glyphFits = blockFits && fitsInt32(width);
            // No advance before the line end; none either when the text ends here.
            if (inside(reader) && byteAt(reader) != '\n' && byteAt(reader) != '\r') {
                const float advance = readFloatToken(reader);
                // A line without an advance leaves the previous pixelAdvance in place.
                if (glyphFits) glyph.pixelAdvance = advance;
            }
            skipWhite(reader);
            if (glyphFits) {
                glyph.topRow = top;
                glyph.bottomRow = bottom;
                glyph.baseRow = base;
                glyph.leftColumn = left;
                glyph.rightColumn = right;
                font.maxGlyphWidth = largest(font.maxGlyphWidth, width);
                font.maxAscent = largest(font.maxAscent, ascent);
                font.maxDescent = largest(font.maxDescent, descent);
            }
            // A header line follows when the byte after the cursor's is '%'.
            if (!inside(reader) || byteAt(reader, 1) == '%') break;
        }
    }
}

// Fills only the boxes and maxima. That is enough for measuring, but drawBitmapText draws nothing
// until the sheet size is known as well.
void readBitmapFontDescription(BitmapFont& font, const std::string& text)
{
    TextCursor reader;
    loadTextCursorFromText(reader, text);
    readBlocks(font, reader);
}

bool loadBitmapFont(BitmapFont& font, const std::string& name)
{
    const std::string descriptionFile = name + ".txt";
    const std::string sheetFile = name + ".bmp";
    if (!fileExists(descriptionFile)) {
        fatalError(descriptionFile + " non trouv\xE9");
        return false;
    }
    if (!fileExists(sheetFile)) {
        fatalError(sheetFile + " non trouv\xE9");
        return false;
    }
    // Read into a copy: the font changes only once both files have loaded.
    BitmapFont loaded = font;
    {
        // The description's own message first, as the cursor reader gives it.
        if (!canReadFile(descriptionFile)) {
            fatalError(descriptionFile);
            return false;
        }
        TextCursor reader;
        if (!loadTextCursor(reader, descriptionFile)) {
            fatalError(descriptionFile + " non trouv\xE9");
            return false;
        }
        readBlocks(loaded, reader);
    }  // the loaded text is freed here
    int width = 0;
    int height = 0;
    uint32_t texture = 0;
    if (!readBmpSize(sheetFile, width, height) || !loadBmpTextureBrightnessAlpha(sheetFile, texture)) return false;
    if (font.sheetTexture != 0) {
        const GLuint old = font.sheetTexture;
        glDeleteTextures(1, &old);
    }
    loaded.sheetWidth = width;
    loaded.sheetHeight = height;
    loaded.sheetTexture = texture;
    font = loaded;
    return true;
}

// ---------------------------------------------------------------------------
// Measuring and drawing.

// A glyph that has a box; scaled sizes also need the maxima.
static bool hasGlyph(const GlyphBox& glyph) { return glyph.leftColumn != 0 && glyph.bottomRow != glyph.topRow; }
// Both maxima serve as divisors when glyphs are scaled; if either is 0, glyphs are skipped at
// scaled sizes.
static bool canScale(const BitmapFont& font) { return font.maxGlyphWidth != 0 && font.maxLineHeight != 0; }

float pixelSpaceWidth(const BitmapFont& font) { return SPACE_WIDTH_FACTOR * float(font.maxGlyphWidth); }

// What a space moves the pen by at sizeX: in window pixels at PIXEL_SIZE.
static float spaceAdvance(const BitmapFont& font, float sizeX)
{
    // At scaled sizes sizeX is the width of the widest glyph, so the same factor gives a space the
    // same proportion in both cases.
    return sizeX == PIXEL_SIZE ? pixelSpaceWidth(font) : sizeX * SPACE_WIDTH_FACTOR;
}

// The pen travel of drawBitmapText at these sizes.
static float textAdvance(const BitmapFont& font, float sizeX, float sizeY, const std::string& text)
{
    // PIXEL_SIZE is a marker compared exactly, not a size to scale by. Every branch below has to
    // match the pen movement in drawBitmapText, or centred text would be off centre.
    const bool pixelSizes = sizeX == PIXEL_SIZE;
    float width = 0.0f;
    for (char byte : text) {
        const GlyphBox& glyph = font.glyphs[static_cast<unsigned char>(byte)];
        if (byte == ' ') {
            width += spaceAdvance(font, sizeX);
        } else if (hasGlyph(glyph) && (pixelSizes || canScale(font))) {
            // The stored advance is taken unscaled, even when sizeX asks for scaled glyphs.
            if (sizeY == PIXEL_SIZE) {
                width += glyph.pixelAdvance;
                continue;
            }
            float w = float(difference(glyph.rightColumn, glyph.leftColumn));
            // With a widest glyph of 20 columns and sizeX 2, a glyph of 10 columns becomes 1 unit
            // wide.
            if (!pixelSizes) w = sizeX * w / float(font.maxGlyphWidth);
            width += w + GLYPH_GAP_FACTOR * sizeX;
        }
    }
    return width;
}

float measureBitmapText(const BitmapFont& font, float size, const std::string& text)
{
    return textAdvance(font, size, size, text);
}

// Texture coordinates are given as (column, row) in sheet pixels, rows from the
// top: the sheet texture holds the picture's top row first (t = 0).
static void loadSheetTextureMatrix(const BitmapFont& font)
{
    glLoadIdentity();
    // A sheet 256 pixels wide maps column 64 to 0.25. Without a known size the matrix stays the
    // identity, which avoids a division by zero. The caller must have made the texture matrix
    // current.
    if (font.sheetWidth != 0 && font.sheetHeight != 0)
        glScalef(1.0f / float(font.sheetWidth), 1.0f / float(font.sheetHeight), 1.0f);
}

// The first decimal of the style number, always one of the ten entries.
static int styleIndex(float style)
{
    // The small addition makes up for decimals that a float holds slightly too low: 0.7f times ten
    // is 6.9999999 and would truncate to 6, but with the addition it gives 7.
    const double tenfold = std::trunc((double(style) + 0.001) * 10.0);
    if (std::isnan(tenfold) || std::isinf(tenfold)) return 0;
    // The remainder is taken in double, so even a huge style number is within int range before the
    // conversion.
    int index = int(std::fmod(tenfold, double(TEXT_STYLE_COUNT)));
    // The remainder has the sign of the style: -0.3 gives -2, which becomes entry 8.
    if (index < 0) index += TEXT_STYLE_COUNT;
    return index;
}

// A line's glyphs are sent as arrays of up to this many quads, so a line of
// that length is one draw whatever was sent before it.
static const int TEXT_BATCH_GLYPHS = 512;
static float textPositions[TEXT_BATCH_GLYPHS * 4 * 3];
static float textTexCoords[TEXT_BATCH_GLYPHS * 4 * 2];
static float textColours[TEXT_BATCH_GLYPHS * 4 * 4];

static void gradientColour(int32_t colour, const GLfloat current[4], int at)
{
    const float red = float(colour >> 16) / 256.0f;
    const float green = float((colour >> 8) % 256) / 256.0f;
    const float blue = float(colour % 256) / 256.0f;
    textColours[4 * at] = red * current[0];
    textColours[4 * at + 1] = green * current[1];
    textColours[4 * at + 2] = blue * current[2];
    textColours[4 * at + 3] = 1.0f;
}

static void textVertex(float s, float t, float x, float y, float z, int& at)
{
    textTexCoords[2 * at] = s;
    textTexCoords[2 * at + 1] = t;
    textPositions[3 * at] = x;
    textPositions[3 * at + 1] = y;
    textPositions[3 * at + 2] = z;
    at++;
}

// The quads gathered so far as one draw, with their colours when coloured;
// leaves none gathered.
static void drawTextBatch(int& vertexCount, bool coloured)
{
    drawQuadArrays(textPositions, textTexCoords, coloured ? textColours : nullptr, vertexCount);
    vertexCount = 0;
}

float drawBitmapText(BitmapFont& font, float x, float y, float z, float sizeX, float sizeY,
                     const std::string& text, float style)
{
    if (font.sheetWidth == 0 || font.sheetHeight == 0) return 0.0f;
    OverlayState noted;
    noteOverlayState(noted);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font.sheetTexture);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    loadSheetTextureMatrix(font);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const TextStyle& textStyle = font.styles[styleIndex(style)];
    const bool gradient = textStyle.topColour != 0 || textStyle.bottomColour != 0;
    if (gradient) glShadeModel(GL_SMOOTH);

    const bool pixelSizes = sizeX == PIXEL_SIZE;
    const bool pixelAdvance = sizeY == PIXEL_SIZE;
    glColor4f(noted.draw.colour[0], noted.draw.colour[1], noted.draw.colour[2], bitmapTextAlpha);
    int at = 0;
    float pen = x;
    for (char byte : text) {
        if (byte == ' ') {
            pen += spaceAdvance(font, sizeX);
            continue;
        }
        const GlyphBox& glyph = font.glyphs[static_cast<unsigned char>(byte)];
        if (!hasGlyph(glyph) || (!pixelSizes && !canScale(font))) continue;
        float w = float(difference(glyph.rightColumn, glyph.leftColumn));
        float h = float(difference(glyph.bottomRow, glyph.topRow));
        if (!pixelSizes) {
            w = sizeX * w / float(font.maxGlyphWidth);
            h = sizeY * h / float(font.maxLineHeight);
        }
        const float y0 = y - h * float(difference(glyph.bottomRow, glyph.baseRow)) /
                                 float(difference(glyph.bottomRow, glyph.topRow));
        const float y1 = y0 + h;
        const float left = float(glyph.leftColumn);
        const float right = float(glyph.rightColumn);
        const float topRow = float(glyph.topRow);
        const float bottomRow = float(glyph.bottomRow);
        const int32_t bottomColour = textStyle.bottomColour, topColour = textStyle.topColour;
        if (gradient) gradientColour(bottomColour, noted.draw.colour, at);
        textVertex(left, bottomRow, pen, y0, z, at);
        if (gradient) gradientColour(topColour, noted.draw.colour, at);
        textVertex(left, topRow, pen, y1, z, at);
        if (gradient) gradientColour(topColour, noted.draw.colour, at);
        textVertex(right, topRow, pen + w, y1, z, at);
        if (gradient) gradientColour(bottomColour, noted.draw.colour, at);
        textVertex(right, bottomRow, pen + w, y0, z, at);
        if (at == TEXT_BATCH_GLYPHS * 4) drawTextBatch(at, gradient);
        if (pixelAdvance) pen += glyph.pixelAdvance;
        else pen += w + GLYPH_GAP_FACTOR * sizeX;
    }
    drawTextBatch(at, gradient);

    glDisable(GL_ALPHA_TEST);
    restoreOverlayState(noted);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return pen - x;
}

float drawBitmapTextCentred(BitmapFont& font, float x, float y, float z, float sizeX, float sizeY,
                            const std::string& text, float style)
{
    // The width includes the gap after the last glyph. A text 40 wide centred on x = 100 starts at
    // 80.
    const float width = textAdvance(font, sizeX, sizeY, text);
    return drawBitmapText(font, x - 0.5f * width, y, z, sizeX, sizeY, text, style);
}

void drawBitmapTextEcho(BitmapFont& font, float x, float y, float z, float sizeX, float sizeY,
                        const std::string& text, float style, float echoAlpha, float dx, float dy)
{
    bitmapTextAlpha = 1.0f;
    drawBitmapText(font, x, y, z, sizeX, sizeY, text, style);
    bitmapTextAlpha = echoAlpha;
    // The shift grows with the text size, so dx and dy keep the echo in the same relation to the
    // letters at every scale.
    drawBitmapText(font, x + sizeX * dx * ECHO_OFFSET_FACTOR, y + sizeY * dy * ECHO_OFFSET_FACTOR, z, sizeX, sizeY,
                   text, style);
    bitmapTextAlpha = 1.0f;
}

float measureBitmapTextPixels(const BitmapFont& font, const std::string& text)
{
    int64_t pen = 0;  // in 64 bits, as drawBitmapTextPixels counts
    for (char byte : text) {
        if (byte == ' ') {
            pen += PIXEL_SPACE_WIDTH;
            continue;
        }
        const GlyphBox& glyph = font.glyphs[static_cast<unsigned char>(byte)];
        // Column 0 marks a character without a box. The rows are not looked at, so a box of no
        // height still moves the pen, as it does in drawBitmapTextPixels.
        if (glyph.leftColumn == 0) continue;
        pen += difference(glyph.rightColumn, glyph.leftColumn) + PIXEL_GLYPH_GAP;
    }
    return float(pen);
}

float drawBitmapTextPixels(BitmapFont& font, float x, float y, const std::string& text)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    loadSheetTextureMatrix(font);
    glMatrixMode(GL_MODELVIEW);
    setOrtho2D(windowWidth, windowHeight, false);

    OverlayState noted;
    noteOverlayState(noted);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font.sheetTexture);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // In 64 bits and doubles: glyph boxes may lie anywhere in int32.
    int at = 0;
    int64_t pen = int64_t(std::trunc(double(x)));
    for (char byte : text) {
        if (byte == ' ') {
            pen += PIXEL_SPACE_WIDTH;
            continue;
        }
        const GlyphBox& glyph = font.glyphs[static_cast<unsigned char>(byte)];
        if (glyph.leftColumn == 0) continue;
        const int64_t w = difference(glyph.rightColumn, glyph.leftColumn);
        const int64_t h = difference(glyph.bottomRow, glyph.topRow);
        const double y0 = std::trunc(double(y) - double(difference(glyph.bottomRow, glyph.baseRow)));
        const double left = double(pen);
        const double right = double(pen + w);
        const double lowRow = double(glyph.bottomRow) + 1.0;
        textVertex(float(glyph.leftColumn), float(lowRow), float(left), float(y0), 0.0f, at);
        textVertex(float(glyph.leftColumn), float(glyph.topRow), float(left), float(y0 + double(h)), 0.0f, at);
        textVertex(float(glyph.rightColumn), float(glyph.topRow), float(right), float(y0 + double(h)), 0.0f, at);
        textVertex(float(glyph.rightColumn), float(lowRow), float(right), float(y0), 0.0f, at);
        if (at == TEXT_BATCH_GLYPHS * 4) drawTextBatch(at, false);
        pen += w + PIXEL_GLYPH_GAP;
    }
    drawTextBatch(at, false);

    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    restoreOverlayState(noted);
    glDisable(GL_ALPHA_TEST);
    return float(double(pen) - double(x));
}
