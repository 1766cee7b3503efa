// Text, path and number routines of the file toolkit, as tables of cases.
#include "toolkit/files/text_routines.h"

#include <gtest/gtest.h>

#include <cfloat>   // Required for: FLT_MAX
#include <cmath>    // Required for: isfinite()
#include <cstring>  // Required for: memcmp(), memset()

using Strings = std::vector<std::string>;

// Empty pieces are dropped except one at the very end: "a,,b" gives a and b, while "a,b," gives a,
// b and an empty piece. That is also why an empty text yields one empty piece rather than none. An
// empty separator leaves the text whole.
TEST(FilesText, SplitKeepsOnlyTheLastEmptyPiece)
{
    struct Case { std::string text, separator; Strings pieces; };
    const Case cases[] = {
        {"a,,b", ",", {"a", "b"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",a", ",", {"a"}},
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {"a=>b=>=>c", "=>", {"a", "b", "c"}},
        {"key==value", "=", {"key", "value"}},
        {"x", "", {"x"}},
    };
    for (const Case& c : cases) {
        // The list starts with an entry because split appends to what the caller passes and must
        // not clear it.
        Strings pieces = {"kept"};
        split(c.text, c.separator, pieces);
        Strings expected = {"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected) << "split of \"" << c.text << "\" at \"" << c.separator << "\"";
    }
}

// A text made only of spaces, CR or LF comes back unchanged instead of empty. Callers that test
// for an empty result after trimming depend on this.
TEST(FilesText, TrimRemovesSpacesCrLfButNotTabs)
{
    const std::pair<std::string, std::string> cases[] = {
        {"  x\r\n", "x"},    {"   ", "   "},      {"", ""},        {" \r\n", " \r\n"},
        {"\tx\t", "\tx\t"},  {" a b ", "a b"},    {"x", "x"},
    };
    for (const auto& c : cases) {
        std::string text = c.first;
        trim(text);
        EXPECT_EQ(text, c.second) << "trim of \"" << c.first << "\"";
    }
}

// The search resumes after the inserted text, so "aaa" with a->aa ends at six letters; rescanning
// would match its own output for ever. An empty search text changes nothing.
TEST(FilesText, ReplaceAllNeverRescansInsertedText)
{
    struct Case { std::string text, from, to, result; };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"abcabc", "bc", "", "aa"}, {"abc", "", "x", "abc"},
        {"aXbXc", "X", "XX", "aXXbXXc"}, {"none", "q", "r", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.result) << c.text << " " << c.from << "->" << c.to;
    }
}

TEST(FilesText, ComparingAndLowerCasing)
{
    // Only the length of the shorter text is compared, so the order of the arguments does not
    // matter and an empty text matches anything.
    EXPECT_TRUE(prefixEquals("abc", "ab"));
    EXPECT_TRUE(prefixEquals("ab", "abc"));
    EXPECT_FALSE(prefixEquals("abc", "abd"));
    EXPECT_TRUE(prefixEquals("", "anything"));
    EXPECT_TRUE(containsChar("a=b", '='));
    EXPECT_FALSE(containsChar("ab", '='));
    EXPECT_EQ(toLowerCopy("AbZ\xC9"), "abz\xC9");  // Latin-1 letters are left alone
    EXPECT_EQ(lowerChar('Q'), 'q');
    // '[' comes right after 'Z' in ASCII, so this catches an upper bound that is one too far.
    EXPECT_EQ(lowerChar('['), '[');
    // 0.125 is exact in binary, a true tie at two decimals, and goes to the even digit: 0.12. Each
    // number is followed by a space, the last one too.
    EXPECT_EQ(formatVec3(1.0f, -2.5f, 0.125f), "1.00 -2.50 0.12 ");
}

TEST(FilesText, CopyToBufferNeverPassesTheBuffer)
{
    char buffer[6];
    // The filler shows which bytes a copy has written.
    std::memset(buffer, 'Z', sizeof buffer);
    // The explicit length keeps the inner zero byte in the string; the literal alone would end at
    // "ab".
    copyToBuffer(std::string("ab\0cd", 5), buffer, sizeof buffer);
    EXPECT_EQ(std::memcmp(buffer, "ab\0", 3), 0);
    // The copy stops at the first zero byte and does not pad the rest of the buffer.
    EXPECT_EQ(buffer[3], 'Z');

    // This variant copies past the inner zero: five bytes and the terminator fill the six exactly.
    copyAllToBuffer(std::string("ab\0cd", 5), buffer, sizeof buffer);
    EXPECT_EQ(std::memcmp(buffer, "ab\0cd\0", 6), 0);

    char small[4];
    // Too long a text is cut to leave room for the terminator: three letters and a zero in four
    // bytes.
    copyAllToBuffer("abcdefgh", small, sizeof small);
    EXPECT_EQ(std::memcmp(small, "abc\0", 4), 0);
}

TEST(FilesText, PathParts)
{
    // Both slashes separate parts, but the separator put back is a backslash even for "a/b/c.txt".
    // The last dot of the whole path marks the extension, so "my.dir/readme" strips to "my"; a dot
    // in first place, as in ".profile", does not count.
    struct Case { std::string path, fileName, directory, directoryWithSeparator, stripped, base; };
    const Case cases[] = {
        {"a/b/c.txt", "c.txt", "a/b", "a/b\\", "a/b/c", "c"},
        {"dir\\file.txt", "file.txt", "dir", "dir\\", "dir\\file", "file"},
        {"a.b.c", "a.b.c", "", "", "a.b", "a.b"},
        {".profile", ".profile", "", "", ".profile", ".profile"},
        {"my.dir/readme", "readme", "my.dir", "my.dir\\", "my", "my"},
        {"dir/", "", "dir", "dir\\", "dir/", ""},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileNamePart(c.path), c.fileName) << c.path;
        EXPECT_EQ(directoryPart(c.path, false), c.directory) << c.path;
        EXPECT_EQ(directoryPart(c.path, true), c.directoryWithSeparator) << c.path;
        EXPECT_EQ(stripExtension(c.path), c.stripped) << c.path;
        EXPECT_EQ(baseName(c.path), c.base) << c.path;
    }
}

TEST(FilesText, ParseFloatTakesPointOrComma)
{
    // Leading text is skipped, a second point ends the number, and exponents are not read: "1.5e3"
    // is 1.5. In " -3" the minus is not the first character, and the result is 3.
    const std::pair<std::string, float> cases[] = {
        {"3.05", 3.05f},   {"-2,5", -2.5f},   {"12", 12.0f},     {"0.007", 0.007f},
        {"x=4.5", 4.5f},   {"1.2.3", 1.2f},   {" -3", 3.0f},     {"+7.5", 7.5f},
        {"-+1.5", -1.5f},  {"", 0.0f},        {"abc", 0.0f},     {"-", 0.0f},
        {"5.", 5.0f},      {"2.000", 2.0f},   {"0.123456789", 0.12345678f},
        {"1.5e3", 1.5f},   {"10,25 cm", 10.25f},
        // A fraction past its 8 counted characters, and an overlong integer part.
        {"1.00000000000000000000000000001", 1.0f},
        // Eight nines of fraction stay below the next whole number; integer parts
        // past the int32 range read as themselves.
        {"0.99999999", 1.0f},  {"1.99999999", 2.0f}, {"0.00000001", 1e-8f},
        {"3000000000", 3e9f},  {"-3000000000.5", -3e9f},
        {"12345678901234567890123", 1.2345679e22f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(parseFloat(c.first), c.second) << "parseFloat of \"" << c.first << "\"";
    }
    // Both parts are far past the float range, yet the result must be neither infinity nor NaN.
    EXPECT_TRUE(std::isfinite(parseFloat(std::string(200, '9') + "." + std::string(200, '9'))));
}

// Every digit of the integer part counts, however many there are; past the
// float range the value is the largest float.
TEST(FilesText, ParseFloatReadsEveryIntegerDigit)
{
    // 16777217 is 2^24 + 1, halfway between two floats, and rounds to the even one, 16777216. The
    // 39-digit case is one below the midpoint between FLT_MAX and 2^128, so it still rounds down
    // to FLT_MAX.
    const std::pair<std::string, float> cases[] = {
        {"34" + std::string(37, '0'), 3.4e38f},
        {"-34" + std::string(37, '0') + ".5", -3.4e38f},
        {"1" + std::string(30, '0'), 1e30f},
        {"123456789012345678901234567", 1.2345679e26f},
        {"00000000000000000000000000000000000000012.5", 12.5f},
        {"16777217", 16777216.0f},
        {"16777219", 16777220.0f},
        {"340282356779733661637539395458142568447", FLT_MAX},
        {"1" + std::string(39, '0'), FLT_MAX},
        {"-" + std::string(1000, '9'), -FLT_MAX},
        {"2" + std::string(100000, '0') + ",5", FLT_MAX},
        {"1-5.5", 1.5f},
        {"1.-5", -4.0f},
    };
    for (const auto& c : cases) {
        // Equality is exact here, since a tolerance of a few units would hide wrong rounding. The
        // message is cut because one input has over 100000 digits.
        EXPECT_EQ(parseFloat(c.first), c.second) << "parseFloat of \"" << c.first.substr(0, 60) << "\"";
    }
}

TEST(FilesText, ParseHexAndToInt)
{
    // Digits past the eighth push the top ones out, so "100000000" gives 0. A bad character gives
    // -1, the same value as "ffffffff", so the result alone cannot tell them apart.
    const std::pair<std::string, int32_t> cases[] = {
        {"ff", 255}, {"FF", 255}, {"1G", -1}, {"", 0}, {"10", 16}, {"7fffffff", 0x7fffffff},
        {"ffffffff", -1}, {"100000000", 0}, {" 1", -1}, {"Ab", 171},
    };
    for (const auto& c : cases) EXPECT_EQ(parseHex(c.first), c.second) << "parseHex of \"" << c.first << "\"";
    // Leading blanks and one sign are accepted, reading stops at the first other character, and
    // values out of range stick at the nearest int32 limit.
    const std::pair<std::string, int32_t> ints[] = {
        {" -42xyz", -42}, {"abc", 0}, {"\t\n+17", 17}, {"+-1", 0}, {"- 1", 0}, {"", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", 2147483647}, {"-2147483649", -2147483647 - 1},
        {"3000000000", 2147483647}, {"-99999999999999999999999", -2147483647 - 1},
        {"0000000000002147483647", 2147483647},
    };
    for (const auto& c : ints) EXPECT_EQ(toInt(c.first), c.second) << "toInt of \"" << c.first << "\"";
}

TEST(FilesText, ParseIntListBlanksOutOtherCharacters)
{
    // The text is blanked in place, keeping its length; commas stay, and "10," still reads 10. A
    // trailing space leaves a last empty piece that reads 0, hence 1, 2, 0 for "1 2 ".
    struct Case { std::string text, blanked; std::vector<int32_t> values; };
    const Case cases[] = {
        {"x=10, y=-3", "  10,   -3", {10, -3}},
        {"", "", {0}},
        {"1 2 ", "1 2 ", {1, 2, 0}},
        {"7;8;9", "7 8 9", {7, 8, 9}},
        {"3000000000;-3000000000", "3000000000 -3000000000", {2147483647, -2147483647 - 1}},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // The 99 must be gone afterwards: unlike split, this routine replaces the list.
        std::vector<int32_t> values = {99};
        parseIntList(text, values);
        EXPECT_EQ(text, c.blanked) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
    }
}

TEST(FilesText, ParseFloatListAndSplitToInts)
{
    // The comma is a decimal mark here, so only the semicolons separate and "-2,25" is one number.
    std::string text = "1.5;-2,25;3";
    std::vector<float> floats;
    parseFloatList(text, floats);
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_FLOAT_EQ(floats[0], 1.5f);
    EXPECT_FLOAT_EQ(floats[1], -2.25f);
    EXPECT_FLOAT_EQ(floats[2], 3.0f);

    std::vector<int32_t> ints = {5};
    // Values are added after the 5 already there. The empty piece between ";;" is dropped, and "
    // 3x" reads 3.
    splitToInts(" 1 ;;  2;  ; 3x", ";", ints);
    // A piece of spaces alone survives trim, so it is not empty and reads 0.
    EXPECT_EQ(ints, (std::vector<int32_t>{5, 1, 2, 0, 3}));
}
