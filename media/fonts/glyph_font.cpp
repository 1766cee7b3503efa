// TrueType glyph fonts. FreeType is used only while a font is loaded: every code
// becomes a luminance-alpha texture of power-of-two size and a display list that
// draws it and moves the pen, noted for the draw list. A text is a command of the
// draw list, which draws it with one glCallLists over its bytes.
#include "media/fonts/glyph_font.h"

#include <cstdio>     // Required for: std::snprintf(), std::fopen(), std::fread(), std::fclose()
#include <memory>     // Required for: std::unique_ptr
#include <stdexcept>  // Required for: std::runtime_error
#include <vector>     // Required for: std::vector (texel buffer)

#include <sys/stat.h>  // Required for: fstat()

#include <GL/gl.h>   // Required for: glyph textures and display lists
#include FT_GLYPH_H  // Required for: FT_Get_Glyph(), FT_Glyph_To_Bitmap(), FT_Done_Glyph()

#include "ground/helpers/fatal_error.h"  // Required for: fatalError()
#include "ground/helpers/file_names.h"   // Required for: fileProblem()
#include "media/drawing/draw_list.h"     // Required for: addText(), noteGlyphList()

static_assert(sizeof(GLuint) == sizeof(uint32_t), "texture names are stored as uint32_t");
static_assert(GLYPH_LAST_CODE < GLYPH_TEXTURE_COUNT, "every built code needs a texture name");
static_assert(GLYPH_TEXTURE_COUNT < GLYPH_LIST_COUNT && GLYPH_LIST_COUNT == GLYPH_CODE_COUNT,
              "every byte value needs a display list of its own font");

constexpr float GLYPH_LINE_SPACING = 1.3f;  // line height as a multiple of the point size
constexpr int GLYPH_DPI = 96;               // resolution handed to FT_Set_Char_Size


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

// Lets go of what a failed load made: the face and library, and the lists and
// textures of glyphs built so far, so the record reads as never loaded.
static void dropFailedFont(GlyphFont& font, FT_Library library, FT_Face face, bool built)
{
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    if (!built) return;
    if (font.glyphTextures) {
        glDeleteTextures(GLYPH_TEXTURE_COUNT, font.glyphTextures);
        delete[] font.glyphTextures;
    }
    if (font.listBase) glDeleteLists(font.listBase, GLYPH_LIST_COUNT);
    font.glyphTextures = nullptr;
    font.listBase = 0;
    font.glyphsBuilt = false;
    font.loaded = false;
    font.ftLibrary = nullptr;
    font.ftFace = nullptr;
    for (float& advance : font.advance) advance = 0;
}

static std::string fileProblemMessage(const std::string& path, const std::string& problem)
{
    return path + ": FT_New_Face failed (there is probably a problem with your font file): " + problem;
}

bool checkGlyphFontFile(const std::string& path)
{
    const std::string problem = fileProblem(path);
    if (!problem.empty()) {
        fatalError(fileProblemMessage(path, problem));
        return false;
    }
    return true;
}

bool loadGlyphFont(GlyphFont& font, const std::string& path, int pointSize)
{
    return loadRasterizedGlyphFont(font, rasterizeGlyphFont(path, pointSize));
}

void buildGlyphs(GlyphFont& font)
{
    font.glyphsBuilt = true;
    font.listBase = glGenLists(GLYPH_LIST_COUNT);
    forgetGlyphLists(font.listBase);  // lists of a font that went may come back under this number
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, raster.texW, raster.texH, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                 raster.texels.data());
    glPopClientAttrib();
    bool ink = false;
    for (size_t i = 1; i < raster.texels.size() && !ink; i += 2) ink = raster.texels[i] != 0;
    noteGlyphList(listBase, code, ink ? GLYPH_INKED : GLYPH_BLANK, float(raster.left), float(raster.adv),
                  glyphTextures[code], float(raster.width), float(raster.top) - float(raster.rows), float(raster.top));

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

float buildGlyph(FT_Face face, uint8_t code, uint32_t listBase, uint32_t* glyphTextures)
{
    RasterGlyph raster;
    rasterizeGlyph(face, code, raster);
    return makeGlyph(raster, code, listBase, glyphTextures);
}

struct GlyphFontRaster {
    std::string path;
    int pointSize;
    std::string fileProblem;  // what is wrong with a path that is no regular readable file
    std::string failure;      // FreeType's failing step
    FT_Library library;
    FT_Face face;
    RasterGlyph glyphs[GLYPH_LAST_CODE + 1];
};

// A font file read by FreeType through this stream rather than mapped whole, as
// FT_New_Face maps it: the face reads the tables and glyphs it asks for into
// memory of its own, and none of the file's pages stay resident (lego.ttf is
// 4.7 MB, of which a mapping kept 0.5 MB). The stream is the record's first
// member, so FreeType's handle is the record's address.
struct FontFileStream {
    FT_StreamRec stream;
    FILE* file;
};

// FreeType's read: count bytes from offset into buffer, the bytes read; a count
// of 0 is a seek alone, 0 when it succeeded.
static unsigned long readFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                  unsigned long count)
{
    FILE* file = reinterpret_cast<FontFileStream*>(stream)->file;
    const bool placed = offset <= stream->size && fseeko(file, off_t(offset), SEEK_SET) == 0;
    if (count == 0) return placed ? 0 : 1;
    return placed ? std::fread(buffer, 1, count, file) : 0;
}

// Called once by FreeType, when the face is done with or could not be opened.
static void closeFontFile(FT_Stream stream)
{
    FontFileStream* owner = reinterpret_cast<FontFileStream*>(stream);
    std::fclose(owner->file);
    delete owner;
}

// FT_New_Face's face, from the file through a FontFileStream.
static FT_Error openFontFace(FT_Library library, const std::string& path, FT_Face* face)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return FT_Err_Cannot_Open_Resource;
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || status.st_size <= 0) {
        std::fclose(file);
        return FT_Err_Cannot_Open_Stream;
    }
    FontFileStream* owner = new FontFileStream{};
    owner->file = file;
    owner->stream.size = static_cast<unsigned long>(status.st_size);
    owner->stream.read = readFontFile;
    owner->stream.close = closeFontFile;
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = &owner->stream;
    // FreeType closes the stream itself when the face cannot be opened.
    return FT_Open_Face(library, &arguments, 0, face);
}

GlyphFontRaster* rasterizeGlyphFont(const std::string& path, int pointSize)
{
    GlyphFontRaster* raster = new GlyphFontRaster();
    raster->path = path;
    raster->pointSize = pointSize;
    // Asked first: FreeType's open of a FIFO waits for a writer for ever, and
    // its message alone blames the contents of a file that is absent or a
    // folder. The terminal and ERROR.txt get the same words: the step, then why.
    raster->fileProblem = fileProblem(path);
    if (!raster->fileProblem.empty()) return raster;
    // FreeType's step is kept word for word, reported after the font's path.
    try {
        if (FT_Init_FreeType(&raster->library) != 0) {
            raster->library = nullptr;
            throw std::runtime_error("FT_Init_FreeType failed");
        }
        if (openFontFace(raster->library, path, &raster->face) != 0) {
            raster->face = nullptr;
            throw std::runtime_error("FT_New_Face failed (there is probably a problem with your font file)");
        }
        FT_Set_Char_Size(raster->face, pointSize * 64, pointSize * 64, GLYPH_DPI, GLYPH_DPI);
        const int emptyCode = firstEmptyCharsetGlyph(raster->face);
        if (emptyCode >= 0) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned int>(emptyCode));
            throw std::runtime_error(std::string("the glyph of byte ") + code +
                                     " is empty (the font file is probably truncated or damaged)");
        }
        for (int code = GLYPH_FIRST_CODE; code <= GLYPH_LAST_CODE; ++code)
            rasterizeGlyph(raster->face, static_cast<uint8_t>(code), raster->glyphs[code]);
    } catch (const std::runtime_error& error) {
        raster->failure = error.what();
    }
    return raster;
}

bool loadRasterizedGlyphFont(GlyphFont& font, GlyphFontRaster* raster)
{
    const std::unique_ptr<GlyphFontRaster> owned(raster);
    if (!raster->fileProblem.empty()) {
        fatalError(fileProblemMessage(raster->path, raster->fileProblem));
        return false;
    }
    if (!raster->failure.empty()) {
        // The record changes only once the face is open and whole.
        dropFailedFont(font, raster->library, raster->face, false);
        fatalError(raster->path + ": " + raster->failure);
        return false;
    }
    font.ftLibrary = raster->library;
    font.ftFace = raster->face;
    font.loaded = true;
    font.pointSize = raster->pointSize;
    font.glyphsBuilt = true;
    font.listBase = glGenLists(GLYPH_LIST_COUNT);
    forgetGlyphLists(font.listBase);  // lists of a font that went may come back under this number
    font.glyphTextures = new uint32_t[GLYPH_TEXTURE_COUNT];
    glGenTextures(GLYPH_TEXTURE_COUNT, font.glyphTextures);
    for (int code = GLYPH_FIRST_CODE; code <= GLYPH_LAST_CODE; ++code)
        font.advance[code] = makeGlyph(raster->glyphs[code], static_cast<uint8_t>(code), font.listBase,
                                       font.glyphTextures);
    return true;
}

float textWidth(const GlyphFont& font, const std::string& text, float scale)
{
    float sum = 0;
    for (char byte : text) {
        sum += font.advance[static_cast<unsigned char>(byte)];
    }
    return sum * scale;
}

void drawText(const GlyphFont& font, float x, float y, const std::string& text, float scale)
{
    addText(font.listBase, x, y, text.data(), static_cast<uint32_t>(text.size()), scale);
}

void drawTextCentered(const GlyphFont& font, float x, float y, const std::string& text, float scale)
{
    const float widthPx = textWidth(font, text, scale);
    const float heightPx = scale * static_cast<float>(font.pointSize);
    drawText(font, x - 0.5f * widthPx, y - 0.5f * heightPx, text, scale);
}
