// TrueType glyph fonts. FreeType is used only while a font is loaded: every code
// becomes a luminance-alpha texture of power-of-two size and a display list that
// draws it and moves the pen. Drawing is one glCallLists over the text's bytes.
#include "media/glyph_font.h"

#include <cstdio>     // Required for: std::snprintf()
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
};
static GlyphInkRecord glyphInkRecords[GLYPH_LIST_TABLE_COUNT];

static void noteGlyphInk(uint32_t listBase, uint8_t code, bool ink)
{
    for (GlyphInkRecord& record : glyphInkRecords) {
        if (record.listBase != listBase && record.listBase != 0) continue;
        if (record.listBase == 0) record = GlyphInkRecord{listBase, {}};
        record.ink[code] = ink ? INK_SOME : INK_NONE;
        return;
    }
}

static GlyphInk notedGlyphInk(uint32_t listBase, int code)
{
    for (const GlyphInkRecord& record : glyphInkRecords)
        if (record.listBase == listBase) return record.ink[code];
    return INK_UNKNOWN;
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

void drawText(const GlyphFont& font, float x, float y, const std::string& text, float scale)
{
    // A projection in the viewport's own pixels, or in the text area's.
    glPushAttrib(GL_TRANSFORM_BIT);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    if (textAreaWidth > 0 && textAreaHeight > 0)
        gluOrtho2D(0, textAreaWidth, 0, textAreaHeight);
    else
        gluOrtho2D(viewport[0], viewport[2], viewport[1], viewport[3]);
    glPopAttrib();

    glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glListBase(font.listBase);

    // Glyph points go through the scale, then the caller's model-view, then (x, y).
    glScalef(scale, scale, 1);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glMultMatrixf(modelView);
    const GlyphListTable* table = textSkipsBlankGlyphs ? glyphListTable(font) : nullptr;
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
