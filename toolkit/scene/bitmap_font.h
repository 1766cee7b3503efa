/// @file
/// Bitmap fonts: glyphs cut from one prepared picture, the glyph sheet, which a
/// description text lays out box by box. Text is drawn as textured quads in the
/// scene, scaled and coloured with a vertical two-colour gradient, or in window
/// pixels at the sheet's own size. Texts are Latin-1 bytes, one glyph per byte.
///
/// A font is two files with one base name: "<name>.txt", the description, and
/// "<name>.bmp", the sheet, an uncompressed 24-bit BMP of light glyphs on black
/// (its brightness becomes the alpha). The description holds one block per line
/// of glyphs on the sheet:
///
///     %%%%%%%%% LIGNE 1 %%%%%%%%
///     yup    =10        the line's upper edge (sheet row)
///     yalign =40        its base line
///     ydown  =50        its lower edge
///     A 5 25            a glyph: the character, its left and right column,
///     B 30 48 21.5      and optionally its pen advance in pixels
///
/// Rows and columns are pixel positions on the sheet counted from its top-left
/// corner: a glyph covers columns left .. right - 1 and rows yup .. ydown - 1.
/// Only the numbers after '=' are read, not the labels. A header line is any
/// line whose second byte is '%'; a glyph line for '%' itself ("% 7 12") is a
/// glyph. tools/make_bitmap_font.py makes both files from a TrueType font.
#pragma once
#include <cstdint>
#include <string>

const int BITMAP_FONT_COUNT = 100;       ///< fonts in the table bitmapFonts
const int TEXT_STYLE_COUNT = 10;         ///< colour styles per font
const int GLYPH_COUNT = 256;             ///< one glyph box per byte
const float PIXEL_SIZE = -1.0f;          ///< as sizeX (and sizeY): draw at the sheet's pixel sizes
const float SPACE_WIDTH_FACTOR = 0.3f;   ///< a space advances 0.3 x size
const float GLYPH_GAP_FACTOR = 0.07f;    ///< gap after a glyph, 0.07 x size
const float ECHO_OFFSET_FACTOR = 0.1f;   ///< echo offset per unit of dx, dy, times the size
const int PIXEL_SPACE_WIDTH = 6;         ///< a space in drawBitmapTextPixels, pixels
const int PIXEL_GLYPH_GAP = 3;           ///< gap after a glyph in drawBitmapTextPixels, pixels

/// The colours of one text style: a vertical gradient, or none.
struct TextStyle {
    bool reserved = false;      ///< not read
    int32_t topColour = 0;      ///< 0xRRGGBB at the glyphs' upper edge
    int32_t bottomColour = 0;   ///< 0xRRGGBB at their lower edge; both 0: no gradient
    int32_t reservedInt = -1;   ///< not read
};

/// Where a glyph sits on the font's sheet.
struct GlyphBox {
    int32_t topRow = 0;         ///< sheet rows of the glyph line: upper edge,
    int32_t bottomRow = 0;      ///< lower edge,
    int32_t baseRow = 0;        ///< base line
    int32_t leftColumn = 0;     ///< sheet columns; left column 0: the byte has no glyph
    int32_t rightColumn = 0;    ///< one past the glyph's last column
    float pixelAdvance = 0.0f;  ///< pen advance in pixel mode (sizeY = PIXEL_SIZE)
};

/// A loaded bitmap font: its styles, glyph boxes, sheet texture and sizes.
struct BitmapFont {
    TextStyle styles[TEXT_STYLE_COUNT];  ///< chosen per call by the first decimal of the style number
    GlyphBox glyphs[GLYPH_COUNT];        ///< by unsigned byte
    int32_t sheetWidth = 0;              ///< sheet size in pixels; 0: not loaded
    int32_t sheetHeight = 0;             ///< sheet height in pixels
    int32_t maxGlyphWidth = 0;           ///< largest right - left of the last load
    int32_t maxLineHeight = 0;           ///< largest bottom - top of the last load
    int32_t maxDescent = 0;              ///< largest bottom - base line of the last load
    int32_t maxAscent = 0;               ///< largest base line - top of the last load
    uint32_t sheetTexture = 0;           ///< GL texture of the sheet; 0: none
};

/// The program's fonts, cleared by clearBitmapFonts before main; the toolkit
/// loads nothing into them by itself.
extern BitmapFont bitmapFonts[BITMAP_FONT_COUNT];
/// Alpha of text drawn without a gradient; 1 at start and after drawBitmapTextEcho.
extern float bitmapTextAlpha;

/// Every font of bitmapFonts back to its start: styles without colours, no
/// glyphs, no sheet texture. The texture names are forgotten, not deleted
/// (it runs before any GL context exists).
void clearBitmapFonts();

/// Loads "<name>.txt" and "<name>.bmp" into the font (needs a GL context). Ends
/// the program through fatalError with "<name>.txt non trouvé" or "<name>.bmp
/// non trouvé" when a file is missing, the description tested first; with
/// "<name>.txt" when the description is there but cannot be read; with one of
/// the BMP reader's messages (media/pictures/bmp.h, texture.h) for a sheet that
/// cannot be loaded. Glyphs the description does not list keep their boxes; a
/// previous sheet texture is deleted. Returns true; false after a handler that
/// returns (ground/helpers/fatal_error.h), with the font as it was.
bool loadBitmapFont(BitmapFont& font, const std::string& name);
/// Reads the blocks of a description into the font's glyphs and maxima (the
/// first half of loadBitmapFont, no files, no GL). A glyph line that ends the
/// text right after its right column keeps the old pixelAdvance. Numbers beyond
/// int32 read as its limits and extents are worked out in 64 bits: a block whose
/// height, ascent or descent does not fit in int32 stores no glyphs, and a glyph
/// line whose width does not fit leaves its entry (and the maxima) as they were.
void readBitmapFontDescription(BitmapFont& font, const std::string& text);

/// Width that drawBitmapText gives at sizeX = sizeY = size: 0.3 x size per
/// space, size x (right - left) / maxGlyphWidth + 0.07 x size per glyph, nothing
/// for a byte without one. Glyphs that cannot be scaled (maxGlyphWidth or
/// maxLineHeight 0, or a box with no height) count as no glyph. At PIXEL_SIZE it
/// is the pen travel in window pixels: each glyph's pixelAdvance and, per space,
/// the font's own space width (pixelSpaceWidth).
float measureBitmapText(const BitmapFont& font, float size, const std::string& text);
/// A space of the font at its sheet's pixel sizes: 0.3 x maxGlyphWidth pixels,
/// as a scaled space is 0.3 of the size that the widest glyph fills.
float pixelSpaceWidth(const BitmapFont& font);
/// Draws the text with its base line at y, from x, at depth z. Each glyph is
/// sizeX x (its width / maxGlyphWidth) wide and sizeY x (its height /
/// maxLineHeight) high, and a space advances 0.3 x sizeX; sizeX = PIXEL_SIZE
/// draws the sheet's pixel sizes with spaces of pixelSpaceWidth, and sizeY =
/// PIXEL_SIZE advances by each glyph's pixelAdvance. The first
/// decimal of style picks the colour style (0.3 and 1.3 both style 3; any
/// other number, negative, huge or NaN, picks the remainder of its truncated
/// tenfold in 0 .. 9, -0.3 style 8, NaN style 0); a style with a colour draws
/// a gradient on the current colour, else the current colour with
/// bitmapTextAlpha. Leaves the enables, environment, shade model, colour and
/// viewport as they were, alpha testing off and the sheet bound. Returns the
/// pen travel; 0 and nothing drawn for a font never loaded. A glyph whose box
/// has no height (or that cannot be scaled) is drawn as nothing. The glyphs go
/// as vertex arrays of up to 512 quads (as in drawBitmapTextPixels), each one
/// draw whatever was sent before it; the caller's vertex arrays stay as they were.
float drawBitmapText(BitmapFont& font, float x, float y, float z, float sizeX, float sizeY,
                     const std::string& text, float style);
/// The same, centred on x by the width the text is drawn with at these sizes.
float drawBitmapTextCentred(BitmapFont& font, float x, float y, float z, float sizeX, float sizeY,
                            const std::string& text, float style);
/// The text at full alpha, then a copy at echoAlpha moved by (sizeX x dx,
/// sizeY x dy) x ECHO_OFFSET_FACTOR over it; bitmapTextAlpha is 1 afterwards.
void drawBitmapTextEcho(BitmapFont& font, float x, float y, float z, float sizeX, float sizeY,
                        const std::string& text, float style, float echoAlpha, float dx, float dy);
/// Draws in window pixels (windowWidth x windowHeight of ground/state/view_size.h,
/// y up, base line at y; the game's window and the toolkit's native window set
/// those two, a program with a window of its own sets them itself) at the sheet's size in the sheet's own colours, under the
/// current model-view matrix. Leaves the matrices and the noted state as they were, the viewport
/// at the whole window and alpha testing off. Returns the pen travel.
float drawBitmapTextPixels(BitmapFont& font, float x, float y, const std::string& text);
/// The pen travel drawBitmapTextPixels gives for the text from a whole-pixel x,
/// in window pixels, without drawing (no GL): PIXEL_SPACE_WIDTH per space, the
/// box's width + PIXEL_GLYPH_GAP per glyph, nothing for a byte without one. For
/// laying out window-pixel text, which measureBitmapText at PIXEL_SIZE does not
/// measure (it counts each glyph's pixelAdvance and the font's space width).
float measureBitmapTextPixels(const BitmapFont& font, const std::string& text);
