// Bitmap fonts and marker frames after a fatal-error handler that returns: each
// failure comes back with its failure value, the font as it was, the frames
// that failed empty, the message the default would write, and no ERROR.txt.
// No GL context: every failure is found before a texture is made.
#include <gtest/gtest.h>

#include <sys/stat.h>  // Required for: mkdir()

#include <string>
#include <vector>

#include "media/pictures/texture.h"  // Required for: NO_TEXTURE
#include "tests/returning_handler.h"
#include "toolkit/scene/bitmap_font.h"
#include "toolkit/scene/markers.h"

namespace {

using returning::FailureCase;

class SceneBitmapFailures : public returning::InTempFolder {};

// A font that holds a glyph for 'A' and a sheet, as an earlier load left it.
BitmapFont heldFont()
{
    BitmapFont font;
    font.glyphs[int('A')].leftColumn = 5;
    font.glyphs[int('A')].rightColumn = 25;
    font.glyphs[int('A')].bottomRow = 50;
    font.sheetWidth = 64;
    font.sheetHeight = 32;
    font.maxGlyphWidth = 20;
    font.sheetTexture = 77;
    return font;
}
bool held(const BitmapFont& font)
{
    const GlyphBox& a = font.glyphs[int('A')];
    const GlyphBox& b = font.glyphs[int('B')];
    return a.leftColumn == 5 && a.rightColumn == 25 && a.bottomRow == 50 && b.leftColumn == 0 &&
           font.sheetWidth == 64 && font.sheetHeight == 32 && font.maxGlyphWidth == 20 && font.sheetTexture == 77 &&
           font.maxLineHeight == 0;
}
bool loadKeepsFont(const std::string& name)
{
    BitmapFont font = heldFont();
    return !loadBitmapFont(font, name) && held(font);
}

const char* const DESCRIPTION = "%%%% LIGNE 1 %%%%\nyup =0\nyalign =8\nydown =10\nB 30 48\n";

TEST_F(SceneBitmapFailures, EveryFailureReturnsItsValue)
{
    writeBytes("sheetless.txt", DESCRIPTION);
    writeBytes("bad.txt", DESCRIPTION);
    writeBytes("bad.bmp", "BM short");
    writeBytes("zero.txt", DESCRIPTION);
    writeBytes("zero.bmp", std::string("BM") + std::string(52, '\0'));
    ASSERT_EQ(mkdir("folder.txt", 0700), 0);
    const std::vector<FailureCase> cases = {
        {"no description", [] { return loadKeepsFont("none"); }, {"none.txt non trouv\xE9"}},
        {"a description that is a folder", [] { return loadKeepsFont("folder"); }, {"folder.txt non trouv\xE9"}},
        {"no sheet", [] { return loadKeepsFont("sheetless"); }, {"sheetless.bmp non trouv\xE9"}},
        // The description read well; the font must not take its glyphs without the sheet.
        {"a sheet shorter than its header", [] { return loadKeepsFont("bad"); },
         {"Oups ! BMP != 54... I did it again!"}},
        {"a sheet of no pixels", [] { return loadKeepsFont("zero"); }, {"FOUTAGE DE GUEULE !!!!!"}},
        {"marker frames that are missing",
         [] {
             StemMarker marker{};
             for (uint32_t& frame : marker.frameTextures) frame = 9;
             bool refused = !setMarkerFrameCount(marker, "frame", 3);
             return refused && marker.frameCount == 3 && marker.frameTextures[0] == NO_TEXTURE &&
                    marker.frameTextures[2] == NO_TEXTURE && marker.frameTextures[3] == 9;
         },
         {"frame1.bmp", "frame2.bmp", "frame3.bmp"}},
    };
    returning::expectFailuresReturn(cases);
}

}  // namespace
