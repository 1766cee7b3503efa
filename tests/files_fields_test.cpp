// File routines: exact bytes of the field writers and their readers, whole files,
// listings, wildcard searches and deletions in a temporary tree.
#include "ground/helpers/file_names.h"
#include "platform/file_system.h"
#include "toolkit/files/config_file.h"
#include "toolkit/files/file_routines.h"
#include "toolkit/files/text_cursor.h"

#include "files_temp_dir.h"

#include <fcntl.h>     // Required for: open()
#include <sys/stat.h>  // Required for: mkfifo()
#include <unistd.h>    // Required for: close()

#include <algorithm>  // Required for: sort()

using Strings = std::vector<std::string>;

// Directory order is not fixed, so listings are sorted before they are compared. The order is by
// byte value: dot names first, then capitals, then small letters, as in "B.TMP" before "a.tmp".
// Expected lists must be written in that order.
static Strings sorted(Strings names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class FilesFields : public FilesTempDir {};

TEST_F(FilesFields, WritersProduceExactBytes)
{
    FILE* file = nullptr;
    ASSERT_TRUE(openForWriting(file, "out.bin"));
    EXPECT_TRUE(writeCountedString(file, "abc"));
    EXPECT_TRUE(writeFixedString(file, "abc"));
    // A count of 0 succeeds and writes nothing; the expected bytes hold just the two line ends of
    // the next call.
    EXPECT_TRUE(writeNewlines(file, 0));
    EXPECT_TRUE(writeNewlines(file, 2));
    EXPECT_TRUE(writeText(file, "t", false));
    EXPECT_TRUE(writeText(file, "u", true));
    EXPECT_TRUE(writeLines(file, {"l1", "", "l3"}));
    EXPECT_TRUE(writeIntText(file, -12, true));
    const float values[] = {1.0f, 2.5f};
    // The first flag picks the number format, the second the line end: false gives two decimals
    // ("1.00 2.50"), true gives six. No blank follows the last value.
    EXPECT_TRUE(writeFloats(file, values, 2, false, true));
    EXPECT_TRUE(writeFloats(file, values, 2, true, false));
    closeFile(file);
    EXPECT_EQ(file, nullptr);

    // A counted string is a 4-byte count, lowest byte first, then the text without a terminator.
    // The literal is split before "abc" because those letters are hex digits and would join the
    // \x00 escape; the length 7 keeps the zero bytes.
    std::string expected("\x03\x00\x00\x00" "abc", 7);
    expected += "abc" + std::string(97, '\0');
    expected += "\r\n\r\n" "tu\r\n" "l1\r\n\r\nl3\r\n" "-12\r\n" "1.00 2.50\r\n" "1.000000 2.500000";
    EXPECT_EQ(readBytes("out.bin"), expected);
}

TEST_F(FilesFields, FieldsReadBackAndKeepTheirSize)
{
    const std::string long1500(1500, 'x');
    const std::string long150(150, 'y');
    FILE* file = nullptr;
    ASSERT_TRUE(openForWriting(file, "fields.bin"));
    writeCountedString(file, "abc");
    writeCountedString(file, std::string(999, 'n'));
    writeCountedString(file, long1500);
    writeFixedString(file, long150);
    // The count covers all 3 bytes, but the text read back ends at the zero and is just "a". The
    // reader must still consume the 'b', or the next count would be read from the wrong place.
    writeCountedString(file, std::string("a\0b", 3));
    writeCountedString(file, "");
    writeFixedString(file, "end");
    closeFile(file);
    // 4+3, 4+999, 4+1500, 100, 4+3, 4, 100
    EXPECT_EQ(fileSize("fields.bin"), 7 + 1003 + 1504 + 100 + 7 + 4 + 100);

    FileBuffer reader;
    ASSERT_TRUE(openForReading(reader, "fields.bin"));
    std::string text;
    EXPECT_TRUE(readCountedString(reader.file, text));
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(readCountedString(reader.file, text));
    EXPECT_EQ(text, std::string(999, 'n'));
    EXPECT_TRUE(readCountedString(reader.file, text));
    EXPECT_EQ(text, std::string(999, 'x'));  // the text is cut, the field is consumed whole
    EXPECT_TRUE(readFixedString(reader.file, text));
    // The writer cuts 150 characters to 99 and closes the 100-byte field with a zero. The cut is
    // the writer's work: the reader would return all 100 bytes if no zero were there.
    EXPECT_EQ(text, std::string(99, 'y'));
    EXPECT_TRUE(readCountedString(reader.file, text));
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(readCountedString(reader.file, text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(readFixedString(reader.file, text));
    EXPECT_EQ(text, "end");
    EXPECT_FALSE(readFixedString(reader.file, text));  // nothing left
    closeFile(reader);
}

TEST_F(FilesFields, NegativeCountReadsEmptyAndConsumesOnlyTheCount)
{
    // The first count is -1 in 32 bits, with no text behind it. Reading must go on at the very
    // next byte, where a count of 2 and "ok" follow.
    writeBytes("neg.bin", std::string("\xFF\xFF\xFF\xFF\x02\x00\x00\x00" "ok", 10));
    FileBuffer reader;
    ASSERT_TRUE(openForReading(reader, "neg.bin"));
    // Old text in the target shows that the reader clears it even when the field brings no
    // characters.
    std::string text = "stale";
    EXPECT_TRUE(readCountedString(reader.file, text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(readCountedString(reader.file, text));
    EXPECT_EQ(text, "ok");
    closeFile(reader);
}

TEST_F(FilesFields, TruncatedFieldsReportFailure)
{
    writeBytes("cut.bin", std::string("\x05\x00\x00\x00" "ab", 6));
    FileBuffer reader;
    ASSERT_TRUE(openForReading(reader, "cut.bin"));
    std::string text;
    EXPECT_FALSE(readCountedString(reader.file, text));
    // A failed read still hands over what it got: 2 of the 5 bytes promised. Callers must go by
    // the return value, not by whether the text is empty.
    EXPECT_EQ(text, "ab");
    closeFile(reader);

    // A long field (count 1200) that ends after 1100 of its bytes: the kept 999
    // are there, the rest is cut short.
    writeBytes("cutlong.bin", std::string("\xB0\x04\x00\x00", 4) + std::string(1100, 'q'));
    ASSERT_TRUE(openForReading(reader, "cutlong.bin"));
    // The failure comes from the part that is skipped: after the 999 kept bytes, 201 more should
    // be passed over and only 101 are there.
    EXPECT_FALSE(readCountedString(reader.file, text));
    EXPECT_EQ(text, std::string(999, 'q'));
    closeFile(reader);

    // A fixed field whose zero byte is missing gives its 100 bytes, no more.
    writeBytes("nozero.bin", std::string(100, 'z') + "next");
    ASSERT_TRUE(openForReading(reader, "nozero.bin"));
    EXPECT_TRUE(readFixedString(reader.file, text));
    EXPECT_EQ(text, std::string(100, 'z'));
    // Only 4 of the 100 bytes are left, so the read fails, yet the text holds those 4.
    EXPECT_FALSE(readFixedString(reader.file, text));
    EXPECT_EQ(text, "next");
    closeFile(reader);
}

TEST_F(FilesFields, EmptyHolderWritesAndReadsNothing)
{
    FILE* none = nullptr;
    const float values[] = {1.0f};
    EXPECT_FALSE(writeNewlines(none, 1));
    EXPECT_FALSE(writeText(none, "x", true));
    EXPECT_FALSE(writeLines(none, {"x"}));
    EXPECT_FALSE(writeIntText(none, 1, false));
    EXPECT_FALSE(writeCountedString(none, "x"));
    EXPECT_FALSE(writeFixedString(none, "x"));
    EXPECT_FALSE(writeFloats(none, values, 1, true, true));
    std::string text = "stale";
    EXPECT_FALSE(readCountedString(none, text));
    // Without a file the readers still empty the target, so a caller that ignores the result does
    // not go on with the previous field's text.
    EXPECT_EQ(text, "");
    text = "stale";
    EXPECT_FALSE(readFixedString(none, text));
    EXPECT_EQ(text, "");
    closeFile(none);  // harmless
}

TEST_F(FilesFields, WholeFilesSizesAndCopies)
{
    const std::string bytes("one\0two\r\nthree", 14);
    writeBytes("source.bin", bytes);
    EXPECT_EQ(fileSize("source.bin"), 14);
    // A missing file and an empty one both give 0, so the size alone cannot tell whether a file
    // exists.
    EXPECT_EQ(fileSize("missing.bin"), 0);

    FileBuffer whole;
    ASSERT_TRUE(readWholeFile(whole, "source.bin"));
    EXPECT_EQ(std::string(whole.data.begin(), whole.data.end()), bytes);
    EXPECT_EQ(whole.file, nullptr);
    EXPECT_FALSE(readWholeFile(whole, "missing.bin"));

    ASSERT_TRUE(createDirectory("sub"));
    EXPECT_EQ(fileSize("sub"), 0);  // a directory has no size
    EXPECT_TRUE(copyFile("source.bin", "sub\\copy.bin"));  // either separator
    EXPECT_EQ(readBytes("sub/copy.bin"), bytes);

    // A failed copy must leave no target behind, neither for a missing source nor, below, for a
    // directory as source.
    EXPECT_FALSE(copyFile("missing.bin", "never.bin"));
    EXPECT_FALSE(exists("never.bin"));
    EXPECT_FALSE(copyFile("source.bin", "no_such_dir/copy.bin"));
    EXPECT_FALSE(copyFile("sub", "dir_copy.bin"));
    EXPECT_FALSE(exists("dir_copy.bin"));
}

// Files of /proc report a size of 0 and hold text: they are read to their end.
TEST_F(FilesFields, WholeFilesOfSizeZeroThatHoldData)
{
    // The point of the test rests on this size being 0, so it stops here if the system reports
    // another one.
    ASSERT_EQ(fileSize("/proc/self/status"), 0);
    FileBuffer whole;
    ASSERT_TRUE(readWholeFile(whole, "/proc/self/status"));
    const std::string text(whole.data.begin(), whole.data.end());
    EXPECT_EQ(text.compare(0, 5, "Name:"), 0) << text;
    // The line break in front ties the match to the start of a line; "PPid:" and "TracerPid:" also
    // contain "Pid:".
    EXPECT_NE(text.find("\nPid:"), std::string::npos) << text;
    EXPECT_TRUE(copyFile("/proc/self/status", "status.txt"));
    EXPECT_EQ(readBytes("status.txt").compare(0, 5, "Name:"), 0);

    // Bigger than one read: every byte comes back.
    std::string big;
    // Gives 168890 bytes: 30000 letters and 138890 digits. The running number makes each stretch
    // different, so a lost, repeated or swapped block would show. The char cast matters, as 'a' +
    // i % 26 is an int and cannot be joined to a string.
    for (int i = 0; i < 30000; ++i) big += char('a' + i % 26) + std::to_string(i);
    writeBytes("big.txt", big);
    ASSERT_TRUE(readWholeFile(whole, "big.txt"));
    EXPECT_EQ(std::string(whole.data.begin(), whole.data.end()), big);
}

TEST_F(FilesFields, DirectoriesCreateRemoveAndCurrent)
{
    EXPECT_TRUE(createDirectory("d1"));
    EXPECT_FALSE(createDirectory("d1"));
    EXPECT_TRUE(createDirectory("d1\\d2"));
    EXPECT_FALSE(removeDirectory("d1"));  // not empty
    EXPECT_TRUE(removeDirectory("d1/d2"));
    EXPECT_TRUE(removeDirectory("d1"));
    EXPECT_FALSE(exists("d1"));
    EXPECT_EQ(std::filesystem::path(currentDirectory()), std::filesystem::current_path());
}

class FilesTree : public FilesTempDir {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so that one has to be called by hand, and before
        // the relative paths below are created.
        FilesTempDir::SetUp();
        std::filesystem::create_directories("tree/sub");
        std::filesystem::create_directories("tree/.hidden");
        // The names are picked to tell rules apart: extensions that differ only in case, one with
        // two dots, one with none, one that begins with a dot, and a .tmp file one level down that
        // no search of "tree" may reach.
        for (const char* name : {"tree/a.tmp", "tree/B.TMP", "tree/c.txt", "tree/A.TXT", "tree/readme",
                                 "tree/.profile", "tree/sub/inner.tmp", "tree/x.tmp.bak"}) {
            writeBytes(name, "data");
        }
    }
};

TEST_F(FilesTree, ListDirectoryGivesNamesWithoutExtension)
{
    Strings names;
    listDirectory("tree", names, false);
    EXPECT_EQ(sorted(names), (Strings{"readme", "sub"}));
    names.clear();
    listDirectory("tree\\", names, true);
    // The flag adds the names that begin with a dot, "." and ".." among them. Names with a later
    // dot, such as "c.txt", stay out either way.
    EXPECT_EQ(sorted(names), (Strings{".", "..", ".hidden", ".profile", "readme", "sub"}));
    names = {"kept"};
    listDirectory("no_such_dir", names, true);
    // A directory that cannot be listed leaves the caller's list as it was, without an error.
    EXPECT_EQ(names, (Strings{"kept"}));
}

TEST_F(FilesTree, ListFilesFiltersByExactExtension)
{
    struct Case { std::string extension; bool withoutExtension; Strings names; };
    // The extension is given without its dot, compared with case, and taken after the last dot:
    // "txt" misses "A.TXT", and "x.tmp.bak" counts as "bak". An empty extension accepts any of
    // them. Only then does the flag matter, adding the names without an extension, directories
    // included; with "bak" it adds nothing.
    const Case cases[] = {
        {"txt", false, {"c.txt"}},
        {"TMP", false, {"B.TMP"}},
        {"", false, {"A.TXT", "B.TMP", "a.tmp", "c.txt", "x.tmp.bak"}},
        {"", true, {".", "..", ".hidden", ".profile", "A.TXT", "B.TMP", "a.tmp", "c.txt", "readme", "sub", "x.tmp.bak"}},
        {"bak", true, {"x.tmp.bak"}},
    };
    for (const Case& c : cases) {
        Strings names;
        listFiles("tree", names, c.extension, c.withoutExtension);
        EXPECT_EQ(sorted(names), c.names) << "extension \"" << c.extension << "\"";
    }
}

TEST(FilesWildcard, MatchesLikeWindows)
{
    struct Case { const char* pattern; const char* name; bool matches; };
    // Case is ignored and the pattern must cover the whole name. A star may stand for nothing, as
    // in "*.tmp" on ".tmp", while '?' takes exactly one character. A final ".*" also accepts a
    // name without a dot. In "a*b*c" on "axxbyyc" the stars take "xx" and "yy"; "axxbyy" fails
    // because no 'c' is left.
    const Case cases[] = {
        {"*.tmp", "a.tmp", true},   {"*.tmp", "A.TMP", true},    {"*.tmp", "a.tmp.bak", false},
        {"*.tmp", ".tmp", true},    {"?.txt", "c.txt", true},    {"?.txt", "cc.txt", false},
        {"*", ".", true},           {"*", "..", true},           {"*.*", "readme", true},
        {"*.*", "..", true},        {"read*", "readme", true},   {"*me", "readme", true},
        {"a*b*c", "axxbyyc", true}, {"a*b*c", "axxbyy", false},  {"file.*", "file", true},
        {"*.tmp", "..", false},     {"", "a", false},            {"a", "a", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wildcardMatches(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
    }
}

TEST_F(FilesTree, FindFilesTakesEitherSeparator)
{
    Strings names;
    findFiles("tree\\*.tmp", names, false, false);
    EXPECT_EQ(sorted(names), (Strings{"B.TMP", "a.tmp"}));

    names.clear();
    // The last flag puts the folder in front of each name, and the separator comes out as a
    // backslash even though the pattern was given with a slash.
    findFiles("tree/*.tmp", names, false, true);
    EXPECT_EQ(sorted(names), (Strings{"tree\\B.TMP", "tree\\a.tmp"}));

    names.clear();
    findFiles("tree\\*", names, true, false);
    EXPECT_EQ(sorted(names), (Strings{".", "..", ".hidden", ".profile", "A.TXT", "B.TMP", "a.tmp", "c.txt",
                                      "readme", "sub", "x.tmp.bak"}));

    names.clear();
    // Without the directory flag, ".", "..", ".hidden" and "sub" drop out, but ".profile" stays
    // because it is a file: the choice goes by kind, not by the leading dot.
    findFiles("tree\\*", names, false, false);
    EXPECT_EQ(sorted(names), (Strings{".profile", "A.TXT", "B.TMP", "a.tmp", "c.txt", "readme", "x.tmp.bak"}));

    names.clear();
    // These three searches share one list without clearing it, so the single check below covers
    // them all: no pattern after the separator, no such directory, and no name that matches.
    findFiles("tree\\", names, true, true);
    findFiles("no_such_dir\\*", names, true, true);
    findFiles("tree\\*.none", names, true, true);
    EXPECT_TRUE(names.empty());
}

TEST_F(FilesTree, DeleteMatchingFilesLeavesSubDirectories)
{
    // The pattern ignores case here too, so "B.TMP" goes as well, while "x.tmp.bak" stays because
    // the pattern has to reach the end of the name.
    deleteMatchingFiles("tree", "*.tmp");
    EXPECT_FALSE(exists("tree/a.tmp"));
    EXPECT_FALSE(exists("tree/B.TMP"));
    EXPECT_TRUE(exists("tree/x.tmp.bak"));
    EXPECT_TRUE(exists("tree/c.txt"));
    EXPECT_TRUE(exists("tree/sub/inner.tmp"));
    EXPECT_TRUE(exists("tree/sub"));
}

TEST_F(FilesTree, RenameAndDelete)
{
    renameFile("tree\\c.txt", "tree/renamed.txt");
    EXPECT_FALSE(exists("tree/c.txt"));
    EXPECT_EQ(readBytes("tree/renamed.txt"), "data");
    deleteFile("tree\\renamed.txt");
    EXPECT_FALSE(exists("tree/renamed.txt"));
}

TEST_F(FilesTree, MissingFileEndsTheProgramWithItsName)
{
    struct Case { void (*action)(); const char* message; };
    const Case cases[] = {
        {[] { renameFile("tree\\gone.txt", "x"); }, "Error renaming tree\\gone.txt"},
        {[] { deleteFile("gone.txt"); }, "Error deleting gone.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(c.action(), ::testing::ExitedWithCode(1), "");
        // Both cases write to the same ERROR.txt, so the exact match in the second round also
        // shows that the file is replaced, not appended to.
        EXPECT_EQ(readBytes("ERROR.txt"), c.message);
    }
}

// A regular file, a link to it, a directory and a FIFO. The test holds the FIFO
// open for reading and writing, so that a routine that opens it does not wait for
// ever but goes on and reads nothing.
class FilesSpecial : public FilesTempDir {
protected:
    void SetUp() override
    {
        FilesTempDir::SetUp();
        writeBytes("plain.txt", "key = value\r\n");
        std::filesystem::create_symlink("plain.txt", "link.txt");
        std::filesystem::create_directory("folder");
        ASSERT_EQ(mkfifo("pipe", 0600), 0);
        fifo = open("pipe", O_RDWR);
        ASSERT_GE(fifo, 0);
    }
    void TearDown() override
    {
        close(fifo);
        FilesTempDir::TearDown();
    }
    // Stays -1 until the FIFO is open. TearDown runs even after a failed SetUp, and close(-1) then
    // merely returns an error.
    int fifo = -1;
};

TEST_F(FilesSpecial, OnlyRegularFilesExist)
{
    // Links are followed, so one to a regular file counts as regular; a directory, a FIFO and a
    // device do not.
    struct Case { const char* path; bool regular; } cases[] = {
        {"plain.txt", true}, {"link.txt", true}, {"folder", false}, {"pipe", false}, {"/dev/null", false},
        {"missing.txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileExists(c.path), c.regular) << c.path;
        EXPECT_EQ(canReadFile(c.path), c.regular) << c.path;
        FileBuffer whole;
        EXPECT_EQ(readWholeFile(whole, c.path), c.regular) << c.path;
        EXPECT_EQ(whole.file, nullptr) << c.path;
        // "key = value" and its two line-end bytes make 13. The buffer is new in each round, so a
        // size of 0 means that a refused path put nothing in it.
        EXPECT_EQ(whole.data.size(), c.regular ? 13u : 0u) << c.path;
        EXPECT_EQ(fileSize(c.path), c.regular ? 13 : 0) << c.path;
    }
}

TEST_F(FilesSpecial, DirectoriesAndFifosReadAsMissingFiles)
{
    // Deleting and renaming report a phrase with the path, while the config and cursor loaders
    // report the bare path.
    struct Case { void (*action)(); const char* message; } cases[] = {
        {[] { deleteFile("folder"); }, "Error deleting folder"},
        {[] { deleteFile("pipe"); }, "Error deleting pipe"},
        {[] { renameFile("folder", "moved"); }, "Error renaming folder"},
        {[] { renameFile("pipe", "moved"); }, "Error renaming pipe"},
        {[] { getConfigValue("pipe", "key"); }, "pipe"},
        {[] { getConfigValue("folder", "key"); }, "folder"},
        {[] { TextCursor reader; loadTextCursor(reader, "pipe"); }, "pipe"},
        {[] { TextCursor reader; loadTextCursor(reader, "folder"); }, "folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(c.action(), ::testing::ExitedWithCode(1), "") << c.message;
        EXPECT_EQ(readBytes("ERROR.txt"), c.message);
    }
    // The actions ran in child processes but on this same directory, so a deletion or move made
    // before the exit would be seen here.
    EXPECT_TRUE(exists("folder"));
    EXPECT_TRUE(exists("pipe"));
    EXPECT_FALSE(exists("moved"));
    EXPECT_EQ(getConfigValue("link.txt", "key"), "value");
}
