// The text cursor reader over texts in memory and one file on disk.
#include "toolkit/files/text_cursor.h"

#include "files_temp_dir.h"

// Runs the text cursor readers in sequence over short texts and checks both what a call returns
// and where it leaves the cursor. cursorOn loads a text into a TextCursor of its own, and the
// calls that follow share that object, so an expectation depends on the moves before it. Between
// reads, peekLine or the cursor field shows where reading stopped. The last tests load from disk
// instead, where a missing file ends the program.
static TextCursor cursorOn(const std::string& text)
{
    TextCursor reader;
    loadTextCursorFromText(reader, text);
    return reader;
}

TEST(FilesCursor, ValuesAfterEqualSigns)
{
    TextCursor reader = cursorOn("a=12\r\nb = x y");
    EXPECT_EQ(readValueInt(reader), 12);
    EXPECT_EQ(readValueWord(reader), "x");
    EXPECT_EQ(peekLine(reader), "y");

    reader = cursorOn("name = two words\r\n\r\nsize=2,5 rest\nnext");
    EXPECT_EQ(readValueLine(reader), "two words");
    EXPECT_FLOAT_EQ(readValueFloat(reader), 2.5f);
    EXPECT_EQ(readToken(reader), "");  // on the blank after 2,5: skips it
    // readToken takes a word and then passes the blanks and line breaks behind it. That is why
    // readWord, which does not skip leading blanks, can start on "next" right after this call.
    EXPECT_EQ(readToken(reader), "rest");
    EXPECT_EQ(readWord(reader), "next");

    // No '=' left: the cursor goes to the end and values read empty or 0.
    reader = cursorOn("no value here");
    EXPECT_EQ(readValueInt(reader), 0);
    EXPECT_EQ(reader.cursor, reader.length);
    EXPECT_EQ(readValueWord(reader), "");
    EXPECT_FLOAT_EQ(readValueFloat(reader), 0.0f);
    EXPECT_EQ(readValueLine(reader), "");
    EXPECT_EQ(reader.cursor, reader.length);

    // An '=' as the very last byte.
    reader = cursorOn("k=");
    EXPECT_EQ(readValueWord(reader), "");
    EXPECT_EQ(reader.cursor, reader.length);
}

TEST(FilesCursor, LinesWordsAndBlanks)
{
    TextCursor reader = cursorOn("first line\r\n\r\n\n\r\nsecond\tx");
    EXPECT_EQ(peekLine(reader), "first line");
    EXPECT_EQ(peekLine(reader), "first line");
    EXPECT_EQ(reader.cursor, 0);
    EXPECT_EQ(readLine(reader), "first line");
    EXPECT_EQ(peekLine(reader), "second\tx");  // three empty lines passed over
    // readWord stays put on a blank or line break, so getting "second" proves that the line calls
    // above really moved the cursor over the empty lines.
    EXPECT_EQ(readWord(reader), "second");
    EXPECT_EQ(readWord(reader), "");  // at the tab: no move
    EXPECT_EQ(readWord(reader), "");
    EXPECT_EQ(readToken(reader), "");  // skips the tab
    EXPECT_EQ(readToken(reader), "x");
    EXPECT_EQ(readLine(reader), "");
    EXPECT_EQ(peekLine(reader), "");
    EXPECT_EQ(reader.cursor, reader.length);
}

TEST(FilesCursor, LongWordsComeInPiecesAndLongLinesAreCut)
{
    const std::string word(2500, 'w');
    TextCursor reader = cursorOn(word + " z");
    EXPECT_EQ(readToken(reader), std::string(1000, 'w'));
    EXPECT_EQ(readToken(reader), std::string(1000, 'w'));
    EXPECT_EQ(readToken(reader), std::string(500, 'w'));
    EXPECT_EQ(readToken(reader), "z");

    reader = cursorOn(word + "\nnext");
    EXPECT_EQ(peekLine(reader), std::string(1000, 'w'));
    // Only the returned text is cut to 1000 characters. The whole line of 2500 is consumed, or the
    // next readLine would return more of the 'w's.
    EXPECT_EQ(readLine(reader), std::string(1000, 'w'));
    EXPECT_EQ(readLine(reader), "next");
}

TEST(FilesCursor, NumberTokens)
{
    TextCursor reader = cursorOn("+-12a");
    // All of "+-12" is taken as number characters, but a second sign before the digits makes it no
    // number: the value is 0 and the cursor still moves on to 'a'.
    EXPECT_EQ(readIntToken(reader), 0);
    EXPECT_EQ(peekLine(reader), "a");
    EXPECT_EQ(readIntToken(reader), 0);  // no number characters: no move
    EXPECT_EQ(peekLine(reader), "a");

    reader = cursorOn("3.25   7 -4.5x");
    EXPECT_FLOAT_EQ(readFloatToken(reader), 3.25f);
    EXPECT_EQ(peekLine(reader), "7 -4.5x");
    EXPECT_EQ(readIntToken(reader), 7);
    EXPECT_EQ(peekLine(reader), " -4.5x");
    reader.cursor += 1;
    EXPECT_FLOAT_EQ(readFloatDigits(reader), -4.5f);
    EXPECT_EQ(peekLine(reader), "x");

    // A number longer than its 100 characters is read as one.
    reader = cursorOn(std::string(300, '1') + " 5");
    EXPECT_EQ(readIntToken(reader), 2147483647);  // and stops at the int32 limit
    EXPECT_EQ(peekLine(reader), " 5");

    reader = cursorOn("low=-3000000000 high=4294967296");
    EXPECT_EQ(readValueInt(reader), -2147483647 - 1);
    // 4294967296 is 2^32, which would wrap to 0 in 32 bits, so this result shows that the value is
    // clamped. Likewise -3000000000 would wrap to 1294967296.
    EXPECT_EQ(readValueInt(reader), 2147483647);
}

TEST(FilesCursor, EmptyTextsAndFreshRecords)
{
    TextCursor fresh;
    EXPECT_EQ(peekLine(fresh), "");
    EXPECT_EQ(readToken(fresh), "");
    EXPECT_EQ(readLine(fresh), "");
    EXPECT_EQ(readValueInt(fresh), 0);
    EXPECT_FLOAT_EQ(readFloatToken(fresh), 0.0f);

    TextCursor empty = cursorOn("");
    EXPECT_EQ(readValueLine(empty), "");
    EXPECT_EQ(empty.cursor, 0);
    ASSERT_EQ(empty.buffer.size(), 1u);
    EXPECT_EQ(empty.buffer[0], '\0');
}

class FilesCursorFile : public FilesTempDir {};

TEST_F(FilesCursorFile, LoadsAFileWhole)
{
    // The zero byte inside the text is why the length is given explicitly: sizeof less the
    // literal's own terminator is 16 bytes for the first line plus 19 for the rest, 35 in all. The
    // buffer holds one more, a closing zero.
    const char bytes[] = "chars count=95\r\nchar id=32 x=0\0tail";
    writeBytes("font.txt", std::string(bytes, sizeof bytes - 1));
    TextCursor reader;
    ASSERT_TRUE(loadTextCursor(reader, "font.txt"));
    EXPECT_EQ(reader.length, 35);
    ASSERT_EQ(reader.buffer.size(), 36u);
    EXPECT_EQ(reader.buffer[35], '\0');
    EXPECT_EQ(reader.file, nullptr);
    EXPECT_EQ(readToken(reader), "chars");
    EXPECT_EQ(readValueInt(reader), 95);
    EXPECT_EQ(readValueInt(reader), 32);
    EXPECT_EQ(readValueInt(reader), 0);
    EXPECT_EQ(readWord(reader), "");  // stuck on the zero byte, as a word end
}

TEST_F(FilesCursorFile, LoadsAFileOfSizeZeroThatHoldsText)
{
    TextCursor reader;
    ASSERT_TRUE(loadTextCursor(reader, "/proc/self/status"));
    EXPECT_GT(reader.length, 20);
    EXPECT_EQ(reader.buffer.size(), size_t(reader.length) + 1);
    EXPECT_EQ(readToken(reader), "Name:");
}

TEST_F(FilesCursorFile, MissingFileEndsTheProgramWithItsPath)
{
    TextCursor reader;
    // The exit happens in a child process, so the test goes on and can read the ERROR.txt the
    // child left in the shared directory.
    EXPECT_EXIT(loadTextCursor(reader, "dir\\missing.txt"), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readBytes("ERROR.txt"), "dir\\missing.txt");
}
