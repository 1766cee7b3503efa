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

#include "media/fonts/glyph_font.h"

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
        EXPECT_EQ(font.advance[uint8_t('A')], 0.0f);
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

// A copy of a TrueType file whose glyph table is said to run past the end of the
// file, as in a truncated copy: FreeType opens it and gives every glyph empty.
static void writeFontWithGlyphTablePastTheEnd(const std::string& source, const std::string& target)
{
    std::string bytes = readWholeFile(source);
    ASSERT_GT(bytes.size(), 12u) << source;
    auto byteAt = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(at))); };
    const uint32_t tableCount = byteAt(4) << 8 | byteAt(5);
    bool found = false;
    for (uint32_t i = 0; i < tableCount; ++i) {
        const size_t record = 12 + 16 * size_t(i);
        if (bytes.compare(record, 4, "glyf") != 0) continue;
        const uint32_t length = static_cast<uint32_t>(bytes.size());
        for (int b = 0; b < 4; ++b) bytes[record + 12 + b] = static_cast<char>(length >> (24 - 8 * b));
        found = true;
    }
    ASSERT_TRUE(found) << source << " has no glyf table";
    std::ofstream(target, std::ios::binary) << bytes;
}

// The text as a regular expression that matches it alone.
static std::string asRegex(const std::string& text)
{
    std::string regex;
    for (char c : text) {
        if (std::string(".[](){}*+?|^$\\").find(c) != std::string::npos) regex += '\\';
        regex += c;
    }
    return regex;
}

// A font that cannot be opened, or whose glyphs come out empty, ends the process
// with status 1 and leaves its path and then the failure in ERROR.txt, FreeType's
// step word for word, and the same words on the terminal. It fails before any GL
// call.
TEST(FontsLoadDeathTest, UnreadableFontFileEndsThroughFatalErrorWithItsPath)
{
    const std::filesystem::path startFolder = std::filesystem::current_path();
    char folderPattern[] = "/tmp/vorlak_fonts_XXXXXX";
    ASSERT_NE(mkdtemp(folderPattern), nullptr);
    const std::filesystem::path folder = folderPattern;
    writeFontWithGlyphTablePastTheEnd("Images/lego.ttf", (folder / "truncated.ttf").string());
    std::filesystem::current_path(folder);
    std::ofstream("notafont.ttf") << "this is not a TrueType file\n";
    std::ofstream("empty.ttf");

    std::filesystem::create_directory("folder.ttf");
    const std::string openFailure = "FT_New_Face failed (there is probably a problem with your font file)";
    const struct {
        const char* path;
        std::string message;
    } cases[] = {
        {"Images/missing.ttf", "Images/missing.ttf: " + openFailure + ": missing"},
        {"folder.ttf", "folder.ttf: " + openFailure + ": not a regular file"},
        {"notafont.ttf", "notafont.ttf: " + openFailure},
        {"empty.ttf", "empty.ttf: " + openFailure},
        // '!' is the first character of the set.
        {"truncated.ttf", "truncated.ttf: the glyph of byte 0x21 is empty (the font file is probably truncated or damaged)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::filesystem::remove("ERROR.txt");
        // The terminal says what ERROR.txt keeps, word for word.
        EXPECT_EXIT(loadGlyphFont(fonts[FONT_COUNT - 1], c.path, 21), ::testing::ExitedWithCode(1),
                    "Vorlak: fatal error: " + asRegex(c.message) + "\n");
        EXPECT_EQ(readWholeFile("ERROR.txt"), c.message);
    }

    std::filesystem::current_path(startFolder);
    std::filesystem::remove_all(folder);
}
