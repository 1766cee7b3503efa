// TrueType glyph fonts: each font is rasterised once by FreeType into one small
// texture and one display list per character code, then a Latin-1 byte string is
// drawn, as a command of the draw list, with a single glCallLists in window
// pixels. Owns the font table `fonts`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H  // Required for: FT_Library, FT_Face

#include "media/drawing/draw_list.h"  // Required for: textAreaWidth, textAreaHeight, setDrawColour()

constexpr int FONT_COUNT = 10;  // records in the table `fonts`

constexpr int GLYPH_CODE_COUNT = 256;     // byte values, the size of `advance`
constexpr int GLYPH_TEXTURE_COUNT = 255;  // texture names, for codes 0 to 254
// Display lists per font: one for every byte value, so byte 255 calls an empty
// list of this font and never a list that belongs to someone else.
constexpr int GLYPH_LIST_COUNT = 256;
constexpr int GLYPH_FIRST_CODE = 10;   // codes up to this one make nothing
constexpr int GLYPH_LAST_CODE = 254;   // the last code that gets a glyph

// The characters every font is expected to have, as Latin-1 bytes: punctuation,
// the at sign, A-Z, a-z, 0-9, the French accented letters, then |{} ² £ _ § µ " \.
constexpr int GLYPH_CHARSET_LENGTH = 106;
constexpr char GLYPH_CHARSET[] =
    "!?#$%&'()*+,-./:;<=>[]@"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "0123456789"
    "\xE9\xE8\xEE\xEA\xF4\xFB\xE2\xE0\xEF\xF9\xE7"
    "|{}\xB2\xA3_\xA7\xB5\"\\";
static_assert(sizeof(GLYPH_CHARSET) == GLYPH_CHARSET_LENGTH + 1, "GLYPH_CHARSET must hold 106 bytes");

// One font at one size; lives in `fonts` and is never copied.
struct GlyphFont {
    bool loaded;                       // the face has been opened and sized
    int32_t pointSize;                 // character size in points; also the height used by vertical centring
    float advance[GLYPH_CODE_COUNT];   // pen advance in whole pixels by byte value; 0 for codes without a glyph
    uint32_t* glyphTextures;           // GLYPH_TEXTURE_COUNT GL texture names, made by buildGlyphs, never freed
    uint32_t listBase;                 // first of GLYPH_LIST_COUNT display lists; listBase + code draws code
    bool glyphsBuilt;                  // set when buildGlyphs starts
    float lineSpacing;                 // line height as a multiple of pointSize (1.3); read by no drawing
    std::string charset;               // GLYPH_CHARSET; read by no drawing
    FT_Library ftLibrary;              // one FreeType library per loaded font, kept until exit
    FT_Face ftFace;                    // the opened face, kept until exit
};

// The ten font records; initGlyphFonts prepares them before main, and a program
// loads the ones it uses once the GL context exists.
extern GlyphFont fonts[FONT_COUNT];

// Gives every record the charset and line spacing 1.3, no textures, nothing built
// or loaded. Called once from the program's static initialiser; needs no GL.
void initGlyphFonts();

// Opens the TrueType file, sizes it (pointSize points at 96 dpi) and builds all
// glyphs; needs a current GL context. A FreeType failure ends the process through
// fatalError with the path, ": " and the failing step's text, e.g. "Images/x.ttf:
// FT_New_Face failed (there is probably a problem with your font file)" for a
// missing or unreadable file. So does a face that opens but gives an empty glyph
// for a character of GLYPH_CHARSET (a truncated file), before any GL work. A path
// that is no regular readable file (missing, a FIFO) is never opened: ERROR.txt
// gets the same text, standard error what is wrong with it. True when loaded.
// After a handler that returns (ground/helpers/fatal_error.h) false, the record
// as it was; a failure while the glyphs are built leaves it not loaded, with no
// lists, textures or advances. The messages, each after "<path>: ":
//   "FT_Init_FreeType failed"
//   "FT_New_Face failed (there is probably a problem with your font file)"
//   "the glyph of byte 0xNN is empty (the font file is probably truncated or damaged)"
//   "FT_Load_Glyph failed", "FT_Get_Glyph failed", "FT_Glyph_To_Bitmap failed",
//   "FT_Glyph_To_Bitmap gave a bitmap that is neither 8-bit grey nor 1-bit"
bool loadGlyphFont(GlyphFont& font, const std::string& path, int pointSize);
// The first test loadGlyphFont makes: a path that is no regular readable file
// ends the program with the message loadGlyphFont would give; true when it is
// one. Lets a program find a missing font before it needs it.
bool checkGlyphFontFile(const std::string& path);

// A font rasterised into memory, from rasterizeGlyphFont to loadRasterizedGlyphFont.
struct GlyphFontRaster;
// The FreeType half of loadGlyphFont, on any thread and with no GL: the file
// looked at, the face opened and sized and every glyph rasterised into memory,
// or the first failure kept, not reported. For loadRasterizedGlyphFont.
GlyphFontRaster* rasterizeGlyphFont(const std::string& path, int pointSize);
// The GL half, on the GL thread: what loadGlyphFont does from the raster, with
// the same messages, glyphs and record. Deletes the raster.
bool loadRasterizedGlyphFont(GlyphFont& font, GlyphFontRaster* raster);

// Makes the display lists and textures and fills `advance` for codes 10 to 254.
// Throws std::runtime_error with FreeType's step on failure; the codes already
// done keep their lists and advances.
void buildGlyphs(GlyphFont& font);

// Makes the texture and display list of one code and returns its advance in
// pixels. Codes up to 10, and codes the face has no glyph for, make nothing and
// return 0. Throws std::runtime_error on a FreeType failure.
float buildGlyph(FT_Face face, uint8_t code, uint32_t listBase, uint32_t* glyphTextures);

// Scale times the sum of the advances of the text's bytes; 0 for "".
float textWidth(const GlyphFont& font, const std::string& text, float scale);

// Draws the text with its pen starting at (x, y), the left end of the baseline,
// in pixels of the current viewport (or of the text area, textAreaWidth and
// textAreaHeight of draw_list.h, when one is set), glyphs scaled by scale: a
// command of the open draw list in its colour (setDrawColour), or drawn at once
// in the current GL colour when no list is open. A character whose glyph has no
// visible texel (the space) only moves the pen. Once drawn, blending is off, the matrix mode is GL_MODELVIEW, the alpha function
// is "greater than 0", the blend function source alpha, the texture of the last
// character bound, and everything else (colour, lighting, texturing, alpha test,
// matrices) as before.
void drawText(const GlyphFont& font, float x, float y, const std::string& text, float scale);

// drawText at (x - textWidth / 2, y - scale * pointSize / 2).
void drawTextCentered(const GlyphFont& font, float x, float y, const std::string& text, float scale);
