// Font records before any GL exists: their start-up values, the staged font files'
// coverage of the character set, and the fatal end of an unreadable font file.
#include <gtest/gtest.h>

#include <cstdint>     // Required for: uint32_t
#include <cstdio>      // Required for: std::snprintf()
#include <cstdlib>     // Required for: mkdtemp()
#include <cstring>     // Required for: std::memcpy()
#include <filesystem>  // Required for: temporary folders, current_path()
#include <fstream>     // Required for: writing and reading small files
#include <set>         // Required for: distinct bytes
#include <string>

#include "media/glyph_font.h"

// The program calls initGlyphFonts from its own static initialiser, in another
// file than the one defining `fonts`. This does the same: the table must already
// be constructed, or its construction would wipe what this wrote.
static const bool fontsInitialisedEarly = (initGlyphFonts(), true);

TEST(FontsRecords, StaticInitialiserPreparesAllTenRecords)
{
    ASSERT_TRUE(fontsInitialisedEarly);
    for (int index = 0; index < FONT_COUNT; ++index) {
        SCOPED_TRACE("record " + std::to_string(index));
        const GlyphFont& font = fonts[index];
        EXPECT_EQ(font.charset, std::string(GLYPH_CHARSET, GLYPH_CHARSET_LENGTH));
        uint32_t spacingBits;
        std::memcpy(&spacingBits, &font.lineSpacing, sizeof spacingBits);
        EXPECT_EQ(spacingBits, 0x3FA66666u);
        EXPECT_EQ(font.glyphTextures, nullptr);
        EXPECT_FALSE(font.loaded);
        EXPECT_FALSE(font.glyphsBuilt);
        EXPECT_EQ(font.listBase, 0u);
        EXPECT_EQ(font.advance['A'], 0.0f);
    }
}

TEST(FontsCharset, HoldsDistinctBytesEndingWithQuoteAndBackslash)
{
    const std::string charset(GLYPH_CHARSET, GLYPH_CHARSET_LENGTH);
    EXPECT_EQ(std::set<char>(charset.begin(), charset.end()).size(), 106u);
    EXPECT_EQ(charset.substr(0, 23), "!?#$%&'()*+,-./:;<=>[]@");
    EXPECT_EQ(charset.substr(85, 11), "\xE9\xE8\xEE\xEA\xF4\xFB\xE2\xE0\xEF\xF9\xE7");
    EXPECT_EQ(charset.substr(96), "|{}\xB2\xA3_\xA7\xB5\"\\");
}

// Every byte of the character set, read as Latin-1 (= its Unicode code point),
// must have a glyph in both game fonts.
TEST(FontsCharset, BothGameFontsHaveAGlyphForEveryCharacter)
{
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const char* path : {"Images/lego.ttf", "Images/bebas.ttf"}) {
        SCOPED_TRACE(path);
        FT_Face face;
        ASSERT_EQ(FT_New_Face(library, path, 0, &face), 0) << "build the stage_fonts target first";
        for (int i = 0; i < GLYPH_CHARSET_LENGTH; ++i) {
            const unsigned char code = static_cast<unsigned char>(GLYPH_CHARSET[i]);
            char label[32];
            std::snprintf(label, sizeof label, "byte 0x%02X", code);
            EXPECT_NE(FT_Get_Char_Index(face, code), 0u) << label;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

static std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A font that cannot be opened ends the process with status 1 and leaves
// FreeType's step, alone, in ERROR.txt. It fails before any GL call.
TEST(FontsLoadDeathTest, UnreadableFontFileEndsThroughFatalError)
{
    const std::filesystem::path startFolder = std::filesystem::current_path();
    char folderPattern[] = "/tmp/vorlak_fonts_XXXXXX";
    ASSERT_NE(mkdtemp(folderPattern), nullptr);
    const std::filesystem::path folder = folderPattern;
    std::filesystem::current_path(folder);
    std::ofstream("notafont.ttf") << "this is not a TrueType file\n";
    std::ofstream("empty.ttf");

    const std::string expected = "FT_New_Face failed (there is probably a problem with your font file)";
    for (const char* path : {"Images/missing.ttf", "notafont.ttf", "empty.ttf"}) {
        SCOPED_TRACE(path);
        std::filesystem::remove("ERROR.txt");
        EXPECT_EXIT(loadGlyphFont(fonts[FONT_COUNT - 1], path, 21), ::testing::ExitedWithCode(1),
                    "FT_New_Face failed");
        EXPECT_EQ(readWholeFile("ERROR.txt"), expected);
    }

    std::filesystem::current_path(startFolder);
    std::filesystem::remove_all(folder);
}
