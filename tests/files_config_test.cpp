// Configuration files: cutting into lines, entry rules, queries and the rewrite.
#include "toolkit/files/config_file.h"
#include "toolkit/files/text_routines.h"

#include "files_temp_dir.h"

#include <sys/resource.h>  // Required for: setrlimit(), RLIMIT_FSIZE
#include <sys/wait.h>      // Required for: waitpid(), WIFEXITED, WIFSIGNALED
#include <unistd.h>        // Required for: fork(), _exit()

#include <csignal>  // Required for: signal(), SIGXFSZ

using Strings = std::vector<std::string>;
using Entries = std::map<std::string, std::string>;

TEST(FilesConfig, CuttingIntoLines)
{
    struct Case { std::string text; Strings lines; };
    // CR LF makes one cut, as does 0x01 0x0E, while four LFs make four, with three empty lines
    // between them. A leading line end gives an empty first line, but a trailing one adds nothing.
    // A tab cuts too, 0x0F does not, and a zero byte ends the text: of the seven bytes given, only
    // "a" and "b" come out.
    const Case cases[] = {
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n", {"a"}},
        {"\nabc", {"", "abc"}},
        {"key\t= value", {"key", "= value"}},
        {"a\n\n\n\nb", {"a", "", "", "", "b"}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {"caf\xE9=cr\xE8me", {"caf\xE9=cr\xE8me"}},
        {"a\x01\x0E" "b\x0F", {"a", "b\x0F"}},
    };
    for (const Case& c : cases) {
        ConfigFile config;
        // The old line must be gone after the load, which replaces the lines and does not append
        // to them.
        config.lines = {"stale"};
        loadConfigText(config, c.text, false);
        EXPECT_EQ(config.lines, c.lines) << "text \"" << c.text << "\"";
    }
}

TEST(FilesConfig, EntryRules)
{
    struct Case { std::string text; Entries entries; };
    const Case cases[] = {
        {"width = 1024 // screen", {{"width", "1024"}}},
        {"url = http://x", {{"url", "http:"}}},
        {"key =", {{"key", ""}}},
        {"key  = ", {{"key", " "}}},
        {"a==b", {{"a", "b"}}},
        {"=5", {}},
        {"a=b=c", {}},
        {"no equals", {}},
        {"key\t= value", {}},
        {"k=1\r\nk=2", {{"k", "2"}}},
        {"// only a comment\r\n\r\n  x = y  ", {{"x", "y"}}},
        {"Key=1\r\nkey=2", {{"Key", "1"}, {"key", "2"}}},
    };
    for (const Case& c : cases) {
        ConfigFile config;
        loadConfigText(config, c.text, true);
        EXPECT_EQ(config.entries, c.entries) << "text \"" << c.text << "\"";
    }
}

TEST(FilesConfig, StripLineComment)
{
    // The cut is at the first pair of slashes, so "x///" leaves "x"; a single slash is ordinary
    // text.
    const std::pair<std::string, std::string> cases[] = {
        {"a // b // c", "a "}, {"//", ""}, {"/", "/"}, {"a/b", "a/b"}, {"x///", "x"},
    };
    for (const auto& c : cases) {
        std::string text = c.first;
        stripLineComment(text);
        EXPECT_EQ(text, c.second) << c.first;
    }
}

// A suite name apart from FilesConfig is needed, since GoogleTest does not let TEST and TEST_F
// share one.
class FilesConfigFile : public FilesTempDir {};

TEST_F(FilesConfigFile, QueriesReadTheFileEachTime)
{
    // The comma in 1,5 is a decimal point to getConfigFloat(), while getConfigInts() takes comma,
    // semicolon and space as separators.
    writeBytes("game.cfg", "width = 1024 // screen\r\nscale=1,5\r\nlist = 3, -4 ;5\r\n");
    EXPECT_EQ(getConfigValue("game.cfg", "width"), "1024");
    EXPECT_EQ(getConfigInt("game.cfg", "width"), 1024);
    EXPECT_FLOAT_EQ(getConfigFloat("game.cfg", "scale"), 1.5f);
    std::vector<int32_t> values;
    getConfigInts("game.cfg", "list", values);
    EXPECT_EQ(values, (std::vector<int32_t>{3, -4, 5}));

    EXPECT_EQ(getConfigValue("game.cfg", "missing"), "");
    EXPECT_EQ(getConfigInt("game.cfg", "missing"), 0);
    EXPECT_FLOAT_EQ(getConfigFloat("game.cfg", "missing"), 0.0f);
    // The vector still holds three numbers from the call above. A missing key replaces them with a
    // single 0.
    getConfigInts("game.cfg", "missing", values);
    EXPECT_EQ(values, (std::vector<int32_t>{0}));

    // The same name with new contents: an answer kept from the earlier reads would still be 1024.
    writeBytes("game.cfg", "width=640");
    EXPECT_EQ(getConfigInt("game.cfg", "width"), 640);

    // Numbers past the int32 range stop at its limits instead of wrapping.
    writeBytes("game.cfg", "big = 3000000000\r\nsmall = -3000000000\r\nboth = 4294967297 -2147483649\r\n");
    EXPECT_EQ(getConfigInt("game.cfg", "big"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(getConfigInt("game.cfg", "small"), -2147483647 - 1);
    // 4294967297 is 2^32 + 1, which wrapping would turn into a believable 1.
    getConfigInts("game.cfg", "both", values);
    EXPECT_EQ(values, (std::vector<int32_t>{2147483647, -2147483647 - 1}));

    // Every digit of a float's integer part counts.
    writeBytes("game.cfg", "far = 340000000000000000000000000000000000000\r\nnear = 0,25\r\n");
    // The number has 39 digits and lies just under the largest float, about 3.4028e38. The
    // comparison is exact, not EXPECT_FLOAT_EQ.
    EXPECT_EQ(getConfigFloat("game.cfg", "far"), 3.4e38f);
    EXPECT_EQ(getConfigFloat("game.cfg", "near"), 0.25f);
}

TEST_F(FilesConfigFile, SetValueRewritesEveryLineOfTheKey)
{
    writeBytes("game.cfg",
               "// screen settings\n"
               "width=1024\n"
               "\n"
               "width = 1024 // again\n"
               "height = 768\r\n"
               "widthx = 1\n"
               "absent key line\n");
    // Both lines of the key change, each keeping its own text before the equals sign, hence
    // "width=" beside "width =". The comments and the empty line are lost, every line end becomes
    // CR LF, and widthx is left alone because the whole key must match.
    setConfigValue("game.cfg", "width", "800");
    EXPECT_EQ(readBytes("game.cfg"),
              "width= 800\r\n"
              "width = 800\r\n"
              "height = 768\r\n"
              "widthx = 1\r\n"
              "absent key line\r\n");
    setConfigValue("game.cfg", "depth", "32");  // not added
    EXPECT_EQ(getConfigValue("game.cfg", "depth"), "");
    EXPECT_EQ(getConfigInt("game.cfg", "width"), 800);
}

TEST_F(FilesConfigFile, SetValueKeepsAKeyAfterALeadingEquals)
{
    // Equals signs at the start of a line are skipped when the key is looked for, so "==m=w" holds
    // the key m. The rewrite must keep them in the line and change only what follows the key's own
    // equals sign.
    writeBytes("game.cfg", "a=1\r\n=k=v\r\n==m=w\r\nb=2\r\n");
    EXPECT_TRUE(setConfigValue("game.cfg", "k", "9"));
    EXPECT_TRUE(setConfigValue("game.cfg", "m", "8"));
    EXPECT_EQ(readBytes("game.cfg"), "a=1\r\n=k= 9\r\n==m= 8\r\nb=2\r\n");
    EXPECT_EQ(getConfigValue("game.cfg", "k"), "9");
    EXPECT_EQ(getConfigValue("game.cfg", "m"), "8");
}

TEST_F(FilesConfigFile, SetValueRefusesAValueThatWouldCutTheLine)
{
    // LF line ends and a comment: any rewrite would show as CR LF without it.
    const std::string original = "a=1 // first\nb=2\n";
    // Each value holds a byte at which loadConfigText() would cut. Written as it is, "x\nevil=1"
    // would become a line of its own and add the key evil. The count 8 keeps the text after the
    // zero byte.
    const std::string values[] = {
        "x\r\nevil=1", "x\nevil=1", "x\revil=1", "x\tevil=1", std::string("x\0evil=1", 8), "\x0E",
    };
    for (const std::string& value : values) {
        writeBytes("game.cfg", original);
        EXPECT_FALSE(setConfigValue("game.cfg", "a", value)) << value;
        EXPECT_EQ(readBytes("game.cfg"), original) << value;
    }
    // 0x0F is the first control byte that does not cut, and bytes above 0x7F are plain text, so
    // this value is accepted.
    EXPECT_TRUE(setConfigValue("game.cfg", "a", "x\x0F\xE9 y"));
    EXPECT_EQ(readBytes("game.cfg"), "a= x\x0F\xE9 y\r\nb=2\r\n");
}

// Every pair is set, then read back: either it comes back whole (without the
// spaces at either end of the value, which the reader trims), or the set is
// refused and the file keeps every byte.
TEST_F(FilesConfigFile, SetValueTakesOnlyWhatReadsBackWhole)
{
    // The third line has a key of two spaces, which is why that key can be set below while the
    // empty key is refused.
    const std::string original = "a=1 // first\nb = 2\n  =3\n";
    struct Case { std::string key, value; bool taken; std::string stored; };
    // The refusals follow from how a line is read: a second equals sign makes it no entry, "//"
    // starts a comment, control bytes cut it, and a key with spaces around a name would be found
    // without them. "http:/x" passes with its single slash.
    const Case cases[] = {
        {"a", "x y", true, "x y"},
        {"a", "", true, ""},
        {"a", "\xE9t\xE9 \x0F", true, "\xE9t\xE9 \x0F"},
        {"a", "-/x/", true, "-/x/"},
        {"a", "http:/x", true, "http:/x"},
        {"a", " x", true, "x"},
        {"a", "x ", true, "x"},
        {"a", "  x  y  ", true, "x  y"},
        {"a", " ", true, ""},
        {"b", "7 ", true, "7"},
        {"a", "a=b", false, ""},
        {"a", "=", false, ""},
        {"a", "x=", false, ""},
        {"a", "http://host/x", false, ""},
        {"a", "x//", false, ""},
        {"a", "x\ty", false, ""},
        {"a", "x\t", false, ""},
        {"a", "x \r\n", false, ""},
        {"b", "7", true, "7"},
        {"  ", "v", true, "v"},
        {"", "v", false, ""},
        {" a", "v", false, ""},
        {"a ", "v", false, ""},
        {"a=b", "v", false, ""},
        {"a//", "v", false, ""},
        {"a\tb", "v", false, ""},
        {std::string("a\0", 2), "v", false, ""},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so that a change made by one cannot hide or cause a failure
        // in the next.
        writeBytes("game.cfg", original);
        bool taken = setConfigValue("game.cfg", c.key, c.value);
        EXPECT_EQ(taken, c.taken) << "key \"" << c.key << "\" value \"" << c.value << "\"";
        if (taken) {
            EXPECT_EQ(getConfigValue("game.cfg", c.key), c.stored) << "key \"" << c.key << "\" value \"" << c.value << "\"";
        } else {
            // Compared byte for byte: the comment and the LF line ends would not survive even a
            // rewrite that left the values the same.
            EXPECT_EQ(readBytes("game.cfg"), original) << "key \"" << c.key << "\" value \"" << c.value << "\"";
        }
    }
    writeBytes("game.cfg", "a=1\r\n");
    EXPECT_TRUE(setConfigValue("game.cfg", "a", "  two words "));
    // The spaces around the value are dropped before writing; the one after the equals sign is the
    // writer's own.
    EXPECT_EQ(readBytes("game.cfg"), "a= two words\r\n");
    // A value cleared is written without the space after the '='.
    writeBytes("game.cfg", "a = 1\r\n");
    EXPECT_TRUE(setConfigValue("game.cfg", "a", ""));
    // The missing space matters: in EntryRules "key  = " reads back as one space, whereas "key ="
    // reads back as empty.
    EXPECT_EQ(readBytes("game.cfg"), "a =\r\n");
    // A key set twice keeps its line an entry.
    EXPECT_TRUE(setConfigValue("game.cfg", "a", "x"));
    EXPECT_TRUE(setConfigValue("game.cfg", "a", "y"));
    EXPECT_EQ(readBytes("game.cfg"), "a = y\r\n");
}

// A write stopped by a 1 KiB file-size limit, in a child: the file keeps all
// its keys, whether the limit's signal is ignored (the write fails) or ends the
// child in the middle of the write; with the signal ignored no temporary file
// is left behind.
TEST_F(FilesConfigFile, FailedRewriteLeavesTheOldFileWhole)
{
    // The 200 lines come to 5180 bytes, well past the limit of 1024, so a rewrite cannot finish.
    std::string original;
    for (int i = 0; i < 200; ++i) original += "key" + std::to_string(i) + " = value number " + std::to_string(i) + "\r\n";
    // The ignored signal goes first: its count of files would otherwise include whatever a killed
    // child had left in the folder.
    for (bool ignoreSignal : {true, false}) {
        writeBytes("game.cfg", original);
        // The limit and the signal setting belong to the child alone, so the parent can go on
        // writing files of full size.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // By default SIGXFSZ ends the process; when it is ignored, the write fails with an
            // error that setConfigValue() can report.
            if (ignoreSignal) std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{1024, 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The result travels as the exit code, 3 for a refused rewrite. The child leaves
            // through _exit() so that it does not run the test program's own exit handlers.
            bool ok = setConfigValue("game.cfg", "key7", "changed");
            ::_exit(ok ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (ignoreSignal) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the failed write was not reported";
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        }
        EXPECT_EQ(readBytes("game.cfg"), original) << (ignoreSignal ? "signal ignored" : "signal not ignored");
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            (void)entry;
            ++files;
        }
        // A child ended by the signal has no chance to remove its temporary file, so the count is
        // checked only for the other one.
        if (ignoreSignal) {
            EXPECT_EQ(files, 1u) << "a temporary file was left";
        }
    }
    // Without the limit the same rewrite goes through, keeping the file's mode.
    std::filesystem::permissions("game.cfg", std::filesystem::perms(0640));
    EXPECT_TRUE(setConfigValue("game.cfg", "key7", "changed"));
    EXPECT_EQ(getConfigValue("game.cfg", "key7"), "changed");
    EXPECT_EQ(getConfigValue("game.cfg", "key199"), "value number 199");
    // A rewrite that puts a new file in place of the old one has to carry the mode over, or 0640
    // would turn into the default for new files.
    EXPECT_EQ(std::filesystem::status("game.cfg").permissions(), std::filesystem::perms(0640));
}

TEST_F(FilesConfigFile, MissingFileEndsTheProgramWithItsPath)
{
    // EXPECT_EXIT runs the call in a child process, which shares the folder, so the ERROR.txt it
    // writes can be read here afterwards. The empty pattern accepts whatever goes to stderr.
    EXPECT_EXIT(getConfigValue("none.cfg", "k"), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readBytes("ERROR.txt"), "none.cfg");
    std::filesystem::create_directory("folder.cfg");
    EXPECT_EXIT(getConfigValue("folder.cfg", "k"), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readBytes("ERROR.txt"), "folder.cfg");
}

// A rewrite of a file that is not there is refused, and makes nothing.
TEST_F(FilesConfigFile, SetValueWithoutAFileIsFalse)
{
    // Opening this link for writing would create its target, which is why gone.cfg is looked for
    // below.
    std::filesystem::create_symlink("gone.cfg", "dangling.cfg");
    std::filesystem::create_directory("folder.cfg");
    for (const char* path : {"other.cfg", "dangling.cfg", "folder.cfg", "no_folder/x.cfg"}) {
        EXPECT_FALSE(setConfigValue(path, "k", "v")) << path;
    }
    EXPECT_FALSE(exists("other.cfg"));
    EXPECT_FALSE(exists("gone.cfg"));
    // The refusal is the false result alone; the fatal error that a missing file brings in
    // getConfigValue() must not happen here.
    EXPECT_FALSE(exists("ERROR.txt"));
    // The link itself must still be there, not replaced by an ordinary file.
    EXPECT_TRUE(std::filesystem::is_symlink("dangling.cfg"));
    EXPECT_TRUE(std::filesystem::is_empty("folder.cfg"));
}

// Two processes add one to a key of their own, many times each, while a third
// reads the file: no increment is lost, and every read sees both keys.
TEST_F(FilesConfigFile, ConcurrentRewritesLoseNoUpdate)
{
    const int INCREMENTS = 150;
    // Nobody writes the key "other", so any change to it comes from a rewrite that damaged the
    // rest of the file.
    writeBytes("shared.cfg", "// counters\r\nfirst = 0\r\nsecond = 0\r\nother = kept\r\n");
    std::vector<pid_t> children;
    for (const char* key : {"first", "second"}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < INCREMENTS; ++i) {
                // Reading and setting are two separate calls, but no other process changes this
                // child's key, so the value cannot grow old in between. What is put to the test is
                // the rewrite of the whole file, which also carries the other child's key.
                int32_t value = getConfigInt("shared.cfg", key);
                if (!setConfigValue("shared.cfg", key, std::to_string(value + 1))) ::_exit(3);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        int32_t lastFirst = 0;
        for (int i = 0; i < 4 * INCREMENTS; ++i) {
            ConfigFile config;
            loadConfigFile(config, "shared.cfg", true);
            // A read that met a half-written file would lack entries. The size is tested first
            // because operator[] would add a missing key. The comment line is no entry, so three
            // is right before and after the first rewrite drops it.
            if (config.entries.size() != 3 || config.entries["other"] != "kept") ::_exit(4);
            int32_t first = toInt(config.entries["first"]);
            // A counter that goes down means a rewrite put older contents back over newer ones.
            if (first < lastFirst) ::_exit(5);
            lastFirst = first;
        }
        ::_exit(0);
    }
    children.push_back(reader);
    for (pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    // Had one writer saved a copy taken before the other's change, the other's counter would have
    // fallen back and ended below 150.
    EXPECT_EQ(getConfigInt("shared.cfg", "first"), INCREMENTS);
    EXPECT_EQ(getConfigInt("shared.cfg", "second"), INCREMENTS);
    EXPECT_EQ(getConfigValue("shared.cfg", "other"), "kept");
}
