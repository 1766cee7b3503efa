// TrueType glyph fonts. FreeType is used only while a font is loaded: every code
// becomes a luminance-alpha texture of power-of-two size and a display list that
// draws it and moves the pen. Drawing is one glCallLists over the text's bytes.
#include "media/glyph_font.h"

#include <algorithm>  // Required for: std::min(), std::max()
#include <cmath>      // Required for: std::isfinite(), INFINITY
#include <cstdio>     // Required for: std::snprintf()
#include <cstring>    // Required for: std::memcmp(), std::memcpy()
#include <stdexcept>  // Required for: std::runtime_error
#include <thread>     // Required for: std::thread (fonts rasterised ahead)
#include <vector>     // Required for: std::vector (texel buffer)

#include <GL/gl.h>   // Required for: textures, display lists, matrices, attribute stacks
#include <GL/glu.h>  // Required for: gluOrtho2D()
#include FT_GLYPH_H  // Required for: FT_Get_Glyph(), FT_Glyph_To_Bitmap(), FT_Done_Glyph()

#include "media/fatal_error.h"  // Required for: fatalError()
#include "platform/thread_priority.h"

static_assert(sizeof(GLuint) == sizeof(uint32_t), "texture names are stored as uint32_t");
static_assert(GLYPH_LAST_CODE < GLYPH_TEXTURE_COUNT, "every built code needs a texture name");
static_assert(GLYPH_TEXTURE_COUNT < GLYPH_LIST_COUNT && GLYPH_LIST_COUNT == GLYPH_CODE_COUNT,
              "every byte value needs a display list of its own font");

constexpr float GLYPH_LINE_SPACING = 1.3f;  // line height as a multiple of the point size
constexpr int GLYPH_DPI = 96;               // resolution handed to FT_Set_Char_Size

struct AheadFont;  // a font rasterised ahead, defined with buildGlyph below
static AheadFont* takeAheadFont(const std::string& path, int pointSize);
static void deleteAheadFont(AheadFont* font);
static bool aheadFontDone(const AheadFont* font);
static const AheadFont* buildingFrom = nullptr;  // the glyphs buildGlyph takes while one font is built
static void noteGlyphInk(uint32_t listBase, uint8_t code, bool ink);
// What a list made by makeGlyph does: the pen moves by left, then by advance; the
// quad spans 0 to right across and bottom to top up, from the pen after left.
struct GlyphShape {
    float left, advance;
    float right, bottom, top;
};
static void noteGlyphShape(uint32_t listBase, uint8_t code, const GlyphShape& shape);

// The records hold a std::string, which has a run-time constructor. The
// program's static initialiser calls initGlyphFonts from another file, so the
// table must be constructed before any ordinary static initialiser runs.
GlyphFont fonts[FONT_COUNT] __attribute__((init_priority(101)));

void initGlyphFonts()
{
    for (GlyphFont& font : fonts) {
        font.charset = GLYPH_CHARSET;
        font.glyphTextures = nullptr;
        font.glyphsBuilt = false;
        font.loaded = false;
        font.lineSpacing = GLYPH_LINE_SPACING;
    }
}

// The first character of GLYPH_CHARSET whose glyph the face has but that loads
// without any outline or pixels, or -1. FreeType opens a file whose glyph table
// runs past its end (a truncated copy) and then gives every glyph empty: the text
// would be invisible. Every character of the set has ink in any real font.
static int firstEmptyCharsetGlyph(FT_Face face)
{
    for (int i = 0; i < GLYPH_CHARSET_LENGTH; ++i) {
        const unsigned char code = static_cast<unsigned char>(GLYPH_CHARSET[i]);
        const FT_UInt glyphIndex = FT_Get_Char_Index(face, code);
        if (glyphIndex == 0) continue;  // no glyph at all: drawn as nothing, as designed
        if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT) != 0) {
            throw std::runtime_error("FT_Load_Glyph failed");
        }
        const FT_GlyphSlot slot = face->glyph;
        bool empty = false;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            empty = slot->outline.n_points == 0;
        } else if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
            empty = slot->bitmap.width == 0 || slot->bitmap.rows == 0;
        }
        if (empty) return code;
    }
    return -1;
}

void loadGlyphFont(GlyphFont& font, const std::string& path, int pointSize)
{
    // FreeType's step is kept word for word, after the font's path.
    try {
        if (FT_Init_FreeType(&font.ftLibrary) != 0) {
            throw std::runtime_error("FT_Init_FreeType failed");
        }
        if (FT_New_Face(font.ftLibrary, path.c_str(), 0, &font.ftFace) != 0) {
            throw std::runtime_error("FT_New_Face failed (there is probably a problem with your font file)");
        }
        FT_Set_Char_Size(font.ftFace, pointSize * 64, pointSize * 64, GLYPH_DPI, GLYPH_DPI);
        const int emptyCode = firstEmptyCharsetGlyph(font.ftFace);
        if (emptyCode >= 0) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned int>(emptyCode));
            throw std::runtime_error(std::string("the glyph of byte ") + code +
                                     " is empty (the font file is probably truncated or damaged)");
        }
        font.loaded = true;
        font.pointSize = pointSize;
        // The same face and size rasterised ahead gives the same glyphs: only
        // their textures and lists are made here.
        AheadFont* ahead = takeAheadFont(path, pointSize);
        buildingFrom = aheadFontDone(ahead) ? ahead : nullptr;
        try {
            buildGlyphs(font);
        } catch (...) {
            buildingFrom = nullptr;
            deleteAheadFont(ahead);
            throw;
        }
        buildingFrom = nullptr;
        deleteAheadFont(ahead);
    } catch (const std::runtime_error& error) {
        fatalError(path + ": " + error.what());
    }
}

void buildGlyphs(GlyphFont& font)
{
    font.glyphsBuilt = true;
    font.listBase = glGenLists(GLYPH_LIST_COUNT);
    font.glyphTextures = new uint32_t[GLYPH_TEXTURE_COUNT];
    glGenTextures(GLYPH_TEXTURE_COUNT, font.glyphTextures);
    for (int code = GLYPH_FIRST_CODE; code <= GLYPH_LAST_CODE; ++code) {
        font.advance[code] = buildGlyph(font.ftFace, static_cast<uint8_t>(code), font.listBase, font.glyphTextures);
    }
}

// Smallest power of two not below the size; sizes 0 and 1 give 1.
static int glyphTextureSide(unsigned int sizePx)
{
    int side = 1;
    while (static_cast<unsigned int>(side) < sizePx) {
        side *= 2;
    }
    return side;
}

// Coverage 0-255 of pixel (column, row), row 0 at the top, of an 8-bit grey or
// 1-bit bitmap; the pitch says how far apart rows are and whether they run upward.
static uint8_t bitmapCoverage(const FT_Bitmap& bitmap, unsigned int column, unsigned int row)
{
    const int pitch = bitmap.pitch;
    const unsigned int rowBytes = static_cast<unsigned int>(pitch < 0 ? -pitch : pitch);
    const unsigned int storedRow = pitch < 0 ? bitmap.rows - 1 - row : row;
    const unsigned char* line = bitmap.buffer + static_cast<size_t>(storedRow) * rowBytes;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        return (line[column / 8] & (0x80 >> (column % 8))) != 0 ? 255 : 0;
    }
    return line[column];
}

// One code's glyph as FreeType gives it: what its texture and list are made of.
struct RasterGlyph {
    bool made;                   // false: the code makes nothing and advances 0
    int left;
    int top;
    unsigned int width;
    unsigned int rows;
    int texW;
    int texH;
    long adv;
    std::vector<uint8_t> texels; // texW x texH (coverage, coverage) pairs
};

// The FreeType half of buildGlyph. Throws std::runtime_error on a FreeType failure.
static void rasterizeGlyph(FT_Face face, uint8_t code, RasterGlyph& raster)
{
    raster.made = false;
    if (code <= GLYPH_FIRST_CODE) {
        return;
    }
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, code);
    if (glyphIndex == 0) {
        // No glyph for this character: the face's "missing" box is not drawn.
        return;
    }
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT) != 0) {
        throw std::runtime_error("FT_Load_Glyph failed");
    }
    FT_Glyph glyph;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
        throw std::runtime_error("FT_Get_Glyph failed");
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        throw std::runtime_error("FT_Glyph_To_Bitmap failed");
    }
    const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        FT_Done_Glyph(glyph);
        throw std::runtime_error("FT_Glyph_To_Bitmap gave a bitmap that is neither 8-bit grey nor 1-bit");
    }
    raster.left = bitmapGlyph->left;
    raster.top = bitmapGlyph->top;
    raster.width = bitmap.width;
    raster.rows = bitmap.rows;

    // Texels (coverage, coverage) as luminance and alpha, transparent beyond the glyph.
    raster.texW = glyphTextureSide(raster.width);
    raster.texH = glyphTextureSide(raster.rows);
    raster.texels.assign(2 * static_cast<size_t>(raster.texW) * raster.texH, 0);
    for (unsigned int j = 0; j < raster.rows; ++j) {
        for (unsigned int i = 0; i < raster.width; ++i) {
            const uint8_t coverage = bitmapCoverage(bitmap, i, j);
            const size_t at = 2 * (i + static_cast<size_t>(raster.texW) * j);
            raster.texels[at] = coverage;
            raster.texels[at + 1] = coverage;
        }
    }
    FT_Done_Glyph(glyph);
    // 26.6 fixed point to whole pixels, rounding toward minus infinity.
    raster.adv = face->glyph->advance.x >> 6;
    raster.made = true;
}

// The GL half of buildGlyph: the code's texture and display list; returns the advance.
static float makeGlyph(const RasterGlyph& raster, uint8_t code, uint32_t listBase, uint32_t* glyphTextures)
{
    if (!raster.made) {
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, glyphTextures[code]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Rows of a 1-texel-wide texture are 2 bytes: upload without row padding.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, raster.texW, raster.texH, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                 raster.texels.data());
    glPopClientAttrib();
    bool ink = false;
    for (size_t i = 1; i < raster.texels.size() && !ink; i += 2) ink = raster.texels[i] != 0;
    noteGlyphInk(listBase, code, ink);

    const float widthPx = static_cast<float>(raster.width);
    const float rowsPx = static_cast<float>(raster.rows);
    noteGlyphShape(listBase, code, GlyphShape{float(raster.left), float(raster.adv), widthPx,
                                              float(raster.top) - rowsPx, float(raster.top)});
    const double sx = static_cast<double>(raster.width) / raster.texW;
    const double ty = static_cast<double>(raster.rows) / raster.texH;

    // The bearing is applied outside the pushed matrix: the pen moves by left + adv.
    glNewList(listBase + code, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, glyphTextures[code]);
    glTranslatef(static_cast<float>(raster.left), 0, 0);
    glPushMatrix();
    glTranslatef(0, static_cast<float>(raster.top) - rowsPx, 0);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex2f(0, rowsPx);
    glTexCoord2d(0, ty);
    glVertex2f(0, 0);
    glTexCoord2d(sx, ty);
    glVertex2f(widthPx, 0);
    glTexCoord2d(sx, 0);
    glVertex2f(widthPx, rowsPx);
    glEnd();
    glPopMatrix();
    glTranslatef(static_cast<float>(raster.adv), 0, 0);
    glEndList();

    return static_cast<float>(raster.adv);
}

// A font rasterised on a thread of its own with a FreeType library of its own,
// waiting for the loadGlyphFont of its file and size.
struct AheadFont {
    std::string path;
    int pointSize;
    std::thread* rasterizing;  // null once joined
    bool done;                 // every code 0 to GLYPH_LAST_CODE rasterised without failure
    RasterGlyph glyphs[GLYPH_LAST_CODE + 1];
};

// Made with new and never destroyed: a fatal exit may come while threads run.
static std::vector<AheadFont*>* aheadFonts = nullptr;

static void rasterizeAhead(AheadFont* font)
{
    lowerThisThreadPriority();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    if (FT_New_Face(library, font->path.c_str(), 0, &face) == 0) {
        FT_Set_Char_Size(face, font->pointSize * 64, font->pointSize * 64, GLYPH_DPI, GLYPH_DPI);
        try {
            for (int code = 0; code <= GLYPH_LAST_CODE; ++code) rasterizeGlyph(face, uint8_t(code), font->glyphs[code]);
            font->done = true;
        } catch (const std::exception&) {
            // Left to loadGlyphFont, which meets the same failure and reports it.
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

void rasterizeGlyphFontsAhead(const std::vector<std::string>& paths, int pointSize)
{
    if (!aheadFonts) aheadFonts = new std::vector<AheadFont*>();
    for (const std::string& path : paths) {
        AheadFont* font = new AheadFont();
        font->path = path;
        font->pointSize = pointSize;
        font->rasterizing = new std::thread(rasterizeAhead, font);
        aheadFonts->push_back(font);
    }
}

static void finishRasterizing(AheadFont& font)
{
    if (!font.rasterizing) return;
    font.rasterizing->join();
    delete font.rasterizing;
    font.rasterizing = nullptr;
}

// The font rasterised ahead for this file and size, taken out of the list, or null.
static AheadFont* takeAheadFont(const std::string& path, int pointSize)
{
    if (!aheadFonts) return nullptr;
    for (size_t i = 0; i < aheadFonts->size(); i++) {
        AheadFont* font = (*aheadFonts)[i];
        if (font->path != path || font->pointSize != pointSize) continue;
        aheadFonts->erase(aheadFonts->begin() + long(i));
        finishRasterizing(*font);
        return font;
    }
    return nullptr;
}

static void deleteAheadFont(AheadFont* font) { delete font; }
static bool aheadFontDone(const AheadFont* font) { return font && font->done; }

void dropGlyphFontsAhead()
{
    if (!aheadFonts) return;
    for (AheadFont* font : *aheadFonts) {
        finishRasterizing(*font);
        delete font;
    }
    aheadFonts->clear();
}

float buildGlyph(FT_Face face, uint8_t code, uint32_t listBase, uint32_t* glyphTextures)
{
    if (buildingFrom) return makeGlyph(buildingFrom->glyphs[code], code, listBase, glyphTextures);
    RasterGlyph raster;
    rasterizeGlyph(face, code, raster);
    return makeGlyph(raster, code, listBase, glyphTextures);
}

float textWidth(const GlyphFont& font, const std::string& text, float scale)
{
    float sum = 0;
    for (char byte : text) {
        sum += font.advance[static_cast<unsigned char>(byte)];
    }
    return sum * scale;
}

float textAreaWidth = 0;
float textAreaHeight = 0;

bool textSkipsBlankGlyphs = true;

// What the display list of each code does, found out once per font: nothing at
// all, move the pen only (its glyph texture has no texel of alpha above 0, so the
// alpha test drops every pixel of its quad), or draw. Whether a texture has ink
// was noted when it was made; a texture made otherwise is read back. A blank
// list is replaced by its two pen moves, with the same arguments.
enum GlyphListKind : uint8_t { LIST_EMPTY, LIST_BLANK, LIST_DRAWS };

struct GlyphListTable {
    uint32_t listBase;                  // the font's lists; 0 for a free entry
    GlyphListKind kind[GLYPH_LIST_COUNT];
    float bearing[GLYPH_LIST_COUNT];    // the first pen move of a blank list
    uint32_t texture[GLYPH_LIST_COUNT]; // the texture a list binds
};

const int GLYPH_LIST_TABLE_COUNT = 16;
static GlyphListTable glyphListTables[GLYPH_LIST_TABLE_COUNT];

// Whether each glyph texture has a texel of alpha above 0, noted from its texels
// as it is made, so that classifying a font reads no texture back.
enum GlyphInk : uint8_t { INK_UNKNOWN, INK_NONE, INK_SOME };
struct GlyphInkRecord {
    uint32_t listBase;  // 0 for a free entry
    GlyphInk ink[GLYPH_LIST_COUNT];
    GlyphShape shape[GLYPH_LIST_COUNT];  // noted with the ink
};
static GlyphInkRecord glyphInkRecords[GLYPH_LIST_TABLE_COUNT];

// The record of the font's lists, taking a free one; nullptr when all are taken.
static GlyphInkRecord* glyphInkRecordToNote(uint32_t listBase)
{
    for (GlyphInkRecord& record : glyphInkRecords) {
        if (record.listBase != listBase && record.listBase != 0) continue;
        if (record.listBase == 0) record = GlyphInkRecord{listBase, {}, {}};
        return &record;
    }
    return nullptr;
}

static void noteGlyphInk(uint32_t listBase, uint8_t code, bool ink)
{
    if (GlyphInkRecord* record = glyphInkRecordToNote(listBase)) record->ink[code] = ink ? INK_SOME : INK_NONE;
}

static void noteGlyphShape(uint32_t listBase, uint8_t code, const GlyphShape& shape)
{
    if (GlyphInkRecord* record = glyphInkRecordToNote(listBase)) record->shape[code] = shape;
}

// The notes of the font's lists; nullptr when none were taken.
static const GlyphInkRecord* glyphInkRecordOf(uint32_t listBase)
{
    for (const GlyphInkRecord& record : glyphInkRecords)
        if (record.listBase == listBase) return &record;
    return nullptr;
}

static GlyphInk notedGlyphInk(uint32_t listBase, int code)
{
    const GlyphInkRecord* record = glyphInkRecordOf(listBase);
    return record ? record->ink[code] : INK_UNKNOWN;
}

// True when no texel of the bound texture has alpha above 0. The texels are read
// in the texture's own format, so the read is a plain copy.
static bool boundTextureIsBlank()
{
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> texels(size_t(width) * size_t(height) * 4);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glPopClientAttrib();
    for (size_t i = 3; i < texels.size(); i += 4)
        if (texels[i] != 0) return false;
    return true;
}

// A code whose glyph texture was never made has an empty list; one whose texture
// has a visible texel draws. The few others are blank: their lists are run once
// on an identity matrix, which shows where they leave the pen.
static void classifyGlyphLists(const GlyphFont& font, GlyphListTable& table)
{
    table.listBase = font.listBase;
    GLint boundBefore = 0, matrixModeBefore = GL_MODELVIEW;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundBefore);
    // The matrix mode is put back by hand: drawText has pushed attributes already,
    // and each further level of the attribute stack costs the renderer memory.
    glGetIntegerv(GL_MATRIX_MODE, &matrixModeBefore);
    glMatrixMode(GL_MODELVIEW);
    for (int code = 0; code < GLYPH_LIST_COUNT; code++) {
        table.kind[code] = LIST_EMPTY;
        table.texture[code] = 0;
        table.bearing[code] = 0;
        uint32_t name = code < GLYPH_TEXTURE_COUNT && font.glyphTextures ? font.glyphTextures[code] : 0;
        if (name == 0 || !glIsTexture(name)) continue;
        table.texture[code] = name;
        glBindTexture(GL_TEXTURE_2D, name);
        const GlyphInk ink = notedGlyphInk(font.listBase, code);
        if (ink == INK_SOME || (ink == INK_UNKNOWN && !boundTextureIsBlank())) {
            table.kind[code] = LIST_DRAWS;
            continue;
        }
        // Every texel is dropped by the alpha test, so running the list shows nothing.
        glPushMatrix();
        glLoadIdentity();
        glCallList(font.listBase + code);
        GLfloat pen[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, pen);
        glPopMatrix();
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        table.bearing[code] = pen[12] - font.advance[code];
        // The two pen moves must land where the list does, and the list must bind
        // this texture; otherwise the list keeps being called.
        bool sameMoves = table.bearing[code] + font.advance[code] == pen[12] && pen[13] == 0;
        table.kind[code] = sameMoves && uint32_t(bound) == name ? LIST_BLANK : LIST_DRAWS;
    }
    glMatrixMode(GLenum(matrixModeBefore));
    glBindTexture(GL_TEXTURE_2D, GLuint(boundBefore));
}

// The font's table, classified on first use; nullptr when every entry is taken.
static const GlyphListTable* glyphListTable(const GlyphFont& font)
{
    for (GlyphListTable& table : glyphListTables) {
        if (table.listBase == font.listBase) return &table;
        if (table.listBase == 0) {
            classifyGlyphLists(font, table);
            return &table;
        }
    }
    return nullptr;
}

// The text's lists with the blank ones replaced by their pen moves: runs of
// drawing lists still go through one glCallLists each.
static void callGlyphLists(const GlyphFont& font, const GlyphListTable& table, const std::string& text)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t runStart = 0;
    uint32_t lastTexture = 0;
    bool lastSkipped = false;
    for (size_t i = 0; i <= text.size(); i++) {
        bool blank = i < text.size() && table.kind[bytes[i]] != LIST_DRAWS;
        if (i == text.size() || blank) {
            if (i > runStart) glCallLists(GLsizei(i - runStart), GL_UNSIGNED_BYTE, bytes + runStart);
            runStart = i + 1;
        }
        if (i == text.size()) break;
        const unsigned char code = bytes[i];
        if (table.kind[code] == LIST_BLANK) {
            glTranslatef(table.bearing[code], 0, 0);
            glTranslatef(font.advance[code], 0, 0);
        }
        if (table.kind[code] != LIST_EMPTY) {
            lastTexture = table.texture[code];
            lastSkipped = table.kind[code] == LIST_BLANK;
        }
    }
    // The texture of the last character stays bound, as the plain lists leave it.
    if (lastSkipped) glBindTexture(GL_TEXTURE_2D, lastTexture);
}

// The pixel area drawText maps onto the viewport: left, right, bottom, top of
// the viewport's own pixels, or of the text area when one is set.
static void textProjectionBounds(const GLint viewport[4], float areaWidth, float areaHeight, double bounds[4])
{
    const bool area = areaWidth > 0 && areaHeight > 0;
    bounds[0] = area ? 0 : viewport[0];
    bounds[1] = area ? areaWidth : viewport[2];
    bounds[2] = area ? 0 : viewport[1];
    bounds[3] = area ? areaHeight : viewport[3];
}

static void loadTextProjection(const GLint viewport[4], float areaWidth, float areaHeight)
{
    double bounds[4];
    textProjectionBounds(viewport, areaWidth, areaHeight, bounds);
    glLoadIdentity();
    gluOrtho2D(bounds[0], bounds[1], bounds[2], bounds[3]);
}

// The state every glyph is drawn in, inside drawText's pushed attributes.
static void enableGlyphDrawing()
{
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Glyph points go through the scale, then the caller's model-view, then (x, y):
// makes that the model-view matrix. Leaves one more matrix pushed.
static void pushTextModelView(float x, float y, float scale)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(scale, scale, 1);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glMultMatrixf(modelView);
}

bool textsBatched = true;

// A glyph of a batched text: its list, the model-view matrix the list starts
// from, the text's colour, and the window area its quad can touch.
struct BatchGlyph {
    uint32_t list;
    uint32_t texture;
    GLfloat modelView[16];
    GLfloat colour[4];
    double box[4];  // left, bottom, right, top in window pixels, one pixel wider all round
};

static bool batchOpen = false;
static std::vector<BatchGlyph> batchGlyphs;
static GLint batchViewport[4];
static float batchAreaWidth = 0, batchAreaHeight = 0;
static uint32_t batchLastTexture = 0;  // what the last text left bound
static bool batchBound = false;        // some text has bound a glyph texture

static bool boxesOverlap(const double a[4], const double b[4])
{
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

// Where the glyph's quad can touch the window: its corners through the matrix
// and the text projection, widened by a pixel for rounding. A matrix that is not
// affine, or a corner that is not finite, may touch anything.
static void glyphWindowBox(const GlyphShape& shape, const GLfloat m[16], const GLint viewport[4], double box[4])
{
    double bounds[4];
    textProjectionBounds(viewport, textAreaWidth, textAreaHeight, bounds);
    const double left = bounds[0], right = bounds[1], bottom = bounds[2], top = bounds[3];
    box[0] = box[1] = INFINITY;
    box[2] = box[3] = -INFINITY;
    const bool affine = m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1;
    for (int corner = 0; corner < 4; corner++) {
        const double u = shape.left + (corner & 1 ? shape.right : 0);
        const double v = corner & 2 ? shape.top : shape.bottom;
        const double eyeX = m[0] * u + m[4] * v + m[12], eyeY = m[1] * u + m[5] * v + m[13];
        const double windowX = viewport[0] + (eyeX - left) / (right - left) * viewport[2];
        const double windowY = viewport[1] + (eyeY - bottom) / (top - bottom) * viewport[3];
        if (!affine || !std::isfinite(windowX) || !std::isfinite(windowY)) {
            box[0] = box[1] = -INFINITY;
            box[2] = box[3] = INFINITY;
            return;
        }
        box[0] = std::min(box[0], windowX - 1);
        box[1] = std::min(box[1], windowY - 1);
        box[2] = std::max(box[2], windowX + 1);
        box[3] = std::max(box[3], windowY + 1);
    }
}

// The glyphs in drawing order: each joins the earliest run of its texture such
// that it overlaps no glyph of that run or the runs after it, which it then moves
// before; otherwise it starts a run. Glyphs that may share a pixel keep their order.
static std::vector<size_t> batchDrawingOrder()
{
    std::vector<std::vector<size_t>> runs;
    for (size_t i = 0; i < batchGlyphs.size(); i++) {
        const BatchGlyph& glyph = batchGlyphs[i];
        size_t joined = runs.size();
        for (size_t r = runs.size(); r-- > 0;) {
            if (batchGlyphs[runs[r][0]].texture == glyph.texture) joined = r;
            bool overlaps = false;
            for (size_t other : runs[r]) overlaps = overlaps || boxesOverlap(batchGlyphs[other].box, glyph.box);
            if (overlaps) break;
        }
        if (joined == runs.size()) runs.emplace_back();
        runs[joined].push_back(i);
    }
    std::vector<size_t> order;
    for (const std::vector<size_t>& run : runs) order.insert(order.end(), run.begin(), run.end());
    return order;
}

// Draws the noted glyphs as drawText would have, and empties the batch.
static void drawTextBatch()
{
    if (batchGlyphs.empty()) return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const bool viewportMoved = std::memcmp(viewport, batchViewport, sizeof viewport) != 0;
    if (viewportMoved) glViewport(batchViewport[0], batchViewport[1], batchViewport[2], batchViewport[3]);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    loadTextProjection(batchViewport, batchAreaWidth, batchAreaHeight);

    glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    enableGlyphDrawing();
    const GLfloat* colour = nullptr;
    for (size_t i : batchDrawingOrder()) {
        const BatchGlyph& glyph = batchGlyphs[i];
        if (!colour || std::memcmp(colour, glyph.colour, sizeof glyph.colour) != 0) glColor4fv(glyph.colour);
        colour = glyph.colour;
        glLoadMatrixf(glyph.modelView);
        glCallList(glyph.list);
    }
    glPopMatrix();
    glPopAttrib();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glDisable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    if (batchBound) glBindTexture(GL_TEXTURE_2D, batchLastTexture);
    if (viewportMoved) glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    batchGlyphs.clear();
}

void beginTextBatch() { batchOpen = true; }

void endTextBatch()
{
    drawTextBatch();
    batchOpen = false;
    batchBound = false;
}

// Notes the text's glyphs in the batch and leaves the state drawText leaves, but
// for the pixels; false, with nothing done, for a text with a list whose quad
// was not noted as it was made.
static bool noteBatchedText(const GlyphFont& font, const GlyphListTable& table, float x, float y,
                            const std::string& text, float scale)
{
    const GlyphInkRecord* record = glyphInkRecordOf(font.listBase);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size(); i++)
        if (table.kind[bytes[i]] == LIST_DRAWS && (!record || record->ink[bytes[i]] == INK_UNKNOWN)) return false;

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!batchGlyphs.empty() && (std::memcmp(viewport, batchViewport, sizeof viewport) != 0 ||
                                 textAreaWidth != batchAreaWidth || textAreaHeight != batchAreaHeight))
        drawTextBatch();
    std::memcpy(batchViewport, viewport, sizeof viewport);
    batchAreaWidth = textAreaWidth;
    batchAreaHeight = textAreaHeight;
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);

    // The pen moves of the lists, run on the matrix so that every glyph starts
    // from the very matrix its list would.
    pushTextModelView(x, y, scale);
    for (size_t i = 0; i < text.size(); i++) {
        const unsigned char code = bytes[i];
        if (table.kind[code] == LIST_EMPTY) continue;
        batchLastTexture = table.texture[code];
        batchBound = true;
        if (table.kind[code] == LIST_BLANK) {
            glTranslatef(table.bearing[code], 0, 0);
            glTranslatef(font.advance[code], 0, 0);
            continue;
        }
        BatchGlyph glyph;
        glyph.list = font.listBase + code;
        glyph.texture = table.texture[code];
        glGetFloatv(GL_MODELVIEW_MATRIX, glyph.modelView);
        std::memcpy(glyph.colour, colour, sizeof colour);
        const GlyphShape& shape = record->shape[code];
        glyphWindowBox(shape, glyph.modelView, viewport, glyph.box);
        batchGlyphs.push_back(glyph);
        glTranslatef(shape.left, 0, 0);
        glTranslatef(shape.advance, 0, 0);
    }
    glPopMatrix();

    // What drawing leaves behind: blending off, the last glyph's texture bound,
    // alpha and blend functions set.
    glAlphaFunc(GL_GREATER, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    if (batchBound) glBindTexture(GL_TEXTURE_2D, batchLastTexture);
    return true;
}

void drawText(const GlyphFont& font, float x, float y, const std::string& text, float scale)
{
    const GlyphListTable* table = textSkipsBlankGlyphs ? glyphListTable(font) : nullptr;
    if (batchOpen && textsBatched && table && noteBatchedText(font, *table, x, y, text, scale)) return;
    if (batchOpen) drawTextBatch();  // what comes after a noted text is drawn after it

    glPushAttrib(GL_TRANSFORM_BIT);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    loadTextProjection(viewport, textAreaWidth, textAreaHeight);
    glPopAttrib();

    glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    enableGlyphDrawing();
    glListBase(font.listBase);
    pushTextModelView(x, y, scale);
    glPushMatrix();
    if (table)
        callGlyphLists(font, *table, text);
    else
        glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopMatrix();
    glPopAttrib();

    glPushAttrib(GL_TRANSFORM_BIT);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();

    glDisable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void drawTextCentered(const GlyphFont& font, float x, float y, const std::string& text, float scale)
{
    const float widthPx = textWidth(font, text, scale);
    const float heightPx = scale * static_cast<float>(font.pointSize);
    drawText(font, x - 0.5f * widthPx, y - 0.5f * heightPx, text, scale);
}
