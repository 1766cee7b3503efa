// Glyph fonts after a fatal-error handler that returns: each failure comes back
// with false, the record as it was (nothing opened, nothing built), the message
// the default would write, and no ERROR.txt. The failures are all found before
// any GL call.
#include <gtest/gtest.h>

#include <sys/stat.h>  // Required for: mkdir()

#include <filesystem>  // Required for: std::filesystem::directory_iterator (open files)

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/fonts/glyph_font.h"
#include "tests/returning_handler.h"

namespace {

using returning::FailureCase;

class FontFailures : public returning::InTempFolder {};

// A copy of a TrueType file whose glyph table is said to run past its end, as in
// a truncated copy: FreeType opens it and gives every glyph empty.
void writeTruncatedFont(const std::string& source, const std::string& target)
{
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 12u) << source;
    auto byteAt = [&](size_t at) { return uint32_t(static_cast<unsigned char>(bytes.at(at))); };
    const uint32_t tableCount = byteAt(4) << 8 | byteAt(5);
    for (uint32_t i = 0; i < tableCount; ++i) {
        const size_t record = 12 + 16 * size_t(i);
        if (bytes.compare(record, 4, "glyf") != 0) continue;
        const uint32_t length = uint32_t(bytes.size());
        for (int b = 0; b < 4; ++b) bytes[record + 12 + b] = char(length >> (24 - 8 * b));
    }
    std::ofstream(target, std::ios::binary) << bytes;
}

bool loadKeepsRecord(const std::string& path)
{
    GlyphFont& font = fonts[FONT_COUNT - 1];
    bool refused = !loadGlyphFont(font, path, 21);
    return refused && !font.loaded && !font.glyphsBuilt && font.ftLibrary == nullptr && font.ftFace == nullptr &&
           font.glyphTextures == nullptr && font.advance[int('A')] == 0;
}

TEST_F(FontFailures, EveryFailureReturnsFalseWithNothingLoaded)
{
    initGlyphFonts();
    writeTruncatedFont(VORLAK_TEST_FONT, "truncated.ttf");
    writeBytes("notafont.ttf", "this is not a TrueType file\n");
    ASSERT_EQ(mkdir("folder.ttf", 0700), 0);
    const std::string openFailure = ": FT_New_Face failed (there is probably a problem with your font file)";
    const std::vector<FailureCase> cases = {
        {"a missing font", [] { return loadKeepsRecord("missing.ttf"); }, {"missing.ttf" + openFailure + ": missing"}},
        {"a folder", [] { return loadKeepsRecord("folder.ttf"); }, {"folder.ttf" + openFailure + ": not a regular file"}},
        {"no TrueType file", [] { return loadKeepsRecord("notafont.ttf"); }, {"notafont.ttf" + openFailure}},
        {"a truncated font", [] { return loadKeepsRecord("truncated.ttf"); },
         {"truncated.ttf: the glyph of byte 0x21 is empty (the font file is probably truncated or damaged)"}},
    };
    returning::expectFailuresReturn(cases);
}

int openFileCount()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) count += entry.exists() ? 1 : 0;
    return count;
}

// A font that FreeType cannot open, and one it opens and then refuses, leave no
// file of theirs open, however often they are tried.
TEST_F(FontFailures, FailuresLeaveNoFileOpen)
{
    initGlyphFonts();
    writeTruncatedFont(VORLAK_TEST_FONT, "truncated.ttf");
    writeBytes("notafont.ttf", "this is not a TrueType file\n");
    const int before = openFileCount();
    const std::vector<FailureCase> cases = {
        {"no TrueType file", [] { return loadKeepsRecord("notafont.ttf"); },
         {"notafont.ttf: FT_New_Face failed (there is probably a problem with your font file)"}},
        {"a truncated font", [] { return loadKeepsRecord("truncated.ttf"); },
         {"truncated.ttf: the glyph of byte 0x21 is empty (the font file is probably truncated or damaged)"}},
    };
    for (int round = 0; round < 3; round++) returning::expectFailuresReturn(cases);
    EXPECT_EQ(openFileCount(), before);
}

}  // namespace
