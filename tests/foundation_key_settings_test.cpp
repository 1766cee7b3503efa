// Keys of one's own: key names, the settings file's path, and the file read over
// the built-in keys, as a table of texts, the keys they give and the lines they
// complain about.
#include <gtest/gtest.h>

#include <sys/resource.h>  // Required for: setrlimit()
#include <sys/stat.h>      // Required for: mkdir()
#include <unistd.h>        // Required for: sysconf(), rmdir()

#include <cstdio>   // Required for: fopen(), fwrite(), remove()
#include <cstdlib>  // Required for: setenv(), unsetenv(), mkdtemp()
#include <string>
#include <vector>

#include "app/key_settings.h"
#include "game/computer_player.h"
#include "game/player.h"
#include "ground/state/key_codes.h"
#include "ground/state/key_names.h"
#include "files_temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
// A compiler that defines this macro under the sanitizer needs no further question; the branch
// below serves compilers that answer through __has_feature instead.
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in its own nested #if because a preprocessor without __has_feature could
// not parse the call, even behind a defined() check in the same condition.
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef UNDER_ADDRESS_SANITIZER
// Defined as 0 rather than left undefined, so a plain #if can test the macro in either build.
#define UNDER_ADDRESS_SANITIZER 0
#endif

namespace {

using namespace std::string_literals;

// Each row is checked from name to code and then from code to label. The label need not be the
// name that was looked up: KP_4 and KP_Left share one code and both come back as "4", and Page_Up
// comes back as "Prior".
TEST(KeyNames, X11NamesToCodesAndLabelsBack)
{
    struct Case { const char* name; int32_t code; const char* label; };
    // The rows with KEY_NONE mark the edges of what counts as a name: F12 is known but F13 and F0
    // are not, F01 shows that a leading zero is refused, and "left" that case matters although
    // "Left" is a key.
    const Case cases[] = {
        {"a", KEY_A, "A"},           {"Q", KEY_Q, "Q"},          {"z", KEY_Z, "Z"},
        {"7", KEY_7, "7"},           {"KP_4", KEY_NUMPAD_4, "4"}, {"KP_Left", KEY_NUMPAD_4, "4"},
        {"Left", KEY_LEFT, "Left"},  {"space", KEY_SPACE, "space"}, {"F1", KEY_F1, "F1"},
        {"F12", KEY_F12, "F12"},     {"Prior", KEY_PAGE_UP, "Prior"}, {"Page_Up", KEY_PAGE_UP, "Prior"},
        {"comma", KEY_COMMA, "comma"}, {"Shift_L", KEY_LEFT_SHIFT, "Shift_L"},
        {"F13", KEY_NONE, nullptr},  {"F0", KEY_NONE, nullptr},   {"F01", KEY_NONE, nullptr},
        {"left", KEY_NONE, nullptr}, {"aa", KEY_NONE, nullptr},   {"", KEY_NONE, nullptr},
        {"é", KEY_NONE, nullptr},    {"KP_10", KEY_NONE, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyCodeOfName(c.name), c.code) << "'" << c.name << "'";
        // Rows for unknown names carry a null label, so nothing is asked about a label for
        // KEY_NONE.
        if (c.label) {
            EXPECT_EQ(keyLabel(c.code), c.label) << "'" << c.name << "'";
        }
    }
}

// The path is worked out from the process environment, so each row puts both variables into a
// known state before asking. The last row leaves both unset; a later test that depends on one has
// to set it itself, as the loading test does with XDG_CONFIG_HOME.
TEST(KeySettings, PathFollowsXdgConfigHomeThenHome)
{
    // A null config or home stands for a variable that is not set at all, which is a different
    // state from one set to a text without characters.
    struct Case { const char* config; const char* home; const char* path; };
    const Case cases[] = {
        {"/x/config", "/home/u", "/x/config/vorlak/keys.conf"},
        {nullptr, "/home/u", "/home/u/.config/vorlak/keys.conf"},
        {"", "/home/u", "/home/u/.config/vorlak/keys.conf"},
        {"relative", "/home/u", "/home/u/.config/vorlak/keys.conf"},  // not absolute: ignored
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // setenv needs a real string, so a null entry has to go through unsetenv. Skipping it
        // instead would leave the value of the row before in place.
        if (c.config)
            setenv("XDG_CONFIG_HOME", c.config, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(keySettingsPath(), c.path) << (c.config ? c.config : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// One change from the built-in keys: player (0 to 2), role, key.
struct KeyChange { int player, role; int32_t key; };

struct SettingsCase {
    const char* name;
    // A std::string and not a char pointer, because one text holds a NUL byte: with the s suffix
    // on its literal the length is kept, while a pointer would end the text at that byte and lose
    // the lines after it.
    std::string text;
    std::vector<KeyChange> changes;      // every key that differs from PLAYER_KEY_SETS
    bool byPosition;
    // Compared as a whole list, so the number of complaints, their wording and their order all
    // count.
    std::vector<std::string> problems;   // after "keys.conf:"
};

TEST(KeySettings, FileTextsGiveTheirKeysAndNameEveryBadLine)
{
    // Clashes are judged by what the whole file ends up with, not by the built-in keys alone.
    // "player1.left = G" by itself is refused, since G is player 2's left. With "player2.left = Q"
    // after it, G is given up and both lines hold; a third line asking G for player3.turn then
    // loses and keeps keypad 8. Line numbers count line feeds: a vertical tab or form feed
    // separates entries but leaves the number as it was. When one line holds several entries,
    // their complaints need not follow the order of the text, as the case with key A three times
    // shows.
    const SettingsCase cases[] = {
        {"empty", "", {}, false, {}},
        {"one key", "player1.left = a\n", {{0, ROLE_LEFT, KEY_A}}, false, {}},
        {"every action", "player2.turn=Up\nplayer2.left=Left\nplayer2.hard_drop=space\nplayer2.right=Right\nplayer2.soft_drop=Down",
         {{1, ROLE_ROTATE, KEY_UP}, {1, ROLE_LEFT, KEY_LEFT}, {1, ROLE_DROP, KEY_SPACE}, {1, ROLE_RIGHT, KEY_RIGHT},
          {1, ROLE_SOFT_DROP, KEY_DOWN}}, false, {}},
        {"a swap in two lines", "player1.left = D\nplayer1.right = Q\n",
         {{0, ROLE_LEFT, KEY_D}, {0, ROLE_RIGHT, KEY_Q}}, false, {}},
        {"comments, blank lines, tabs and CR LF keep line numbers",
         "// my keys\r\n\r\n\tplayer3.turn\t=\tKP_Up // the same key\r\nplayer3.left = Nope\r\n",
         {}, false, {"4: unknown key name 'Nope' (X11 names: a, KP_4, Left, space; names are case-sensitive); player3.left keeps keypad 4"}},
        {"one key for two players", "player1.left = a\nplayer2.turn = a\n", {{0, ROLE_LEFT, KEY_A}}, false,
         {"2: key A is already player 1's left; player2.turn keeps Y"}},
        {"one key for two actions", "player1.turn = Left\nplayer1.left = Left\n", {{0, ROLE_ROTATE, KEY_LEFT}}, false,
         {"2: key Left is already player 1's turn; player1.left keeps Q"}},
        {"another player's built-in key", "player1.left = G\n", {}, false,
         {"1: key G is already player 2's left; player1.left keeps Q"}},
        {"the later line loses, and its entry's key comes back free",
         "player1.left = G\nplayer2.left = Q\nplayer3.turn = G\n",
         {{0, ROLE_LEFT, KEY_G}, {1, ROLE_LEFT, KEY_Q}}, false,
         {"3: key G is already player 1's left; player3.turn keeps keypad 8"}},
        {"the game's own keys", "player1.turn = Escape\nplayer1.left = p\nplayer1.right = F11\n", {}, false,
         {"1: key Escape belongs to the game (Escape, P, F11); player1.turn keeps Z",
          "2: key P belongs to the game (Escape, P, F11); player1.left keeps Q",
          "3: key F11 belongs to the game (Escape, P, F11); player1.right keeps D"}},
        {"unknown players, actions and settings", "player4.left = a\nplayer1.jump = a\nplayer1 = a\nspeed = 2\nplayer1.left = \n",
         {}, false,
         {"1: unknown setting or player 'player4' (player1 to player3, keys_by_position or scores; names are case-sensitive)",
          "2: unknown action 'jump' (turn, hard_drop, left, right or soft_drop; names are case-sensitive)",
          "3: player1 is 'computer', 'computer easy', 'computer normal' or 'computer hard', not 'a'",
          "4: unknown setting or player 'speed' (player1 to player3, keys_by_position or scores; names are case-sensitive)",
          "5: unknown key name '' (X11 names: a, KP_4, Left, space; names are case-sensitive); player1.left keeps Q"}},
        {"lines that are no entries", "player1.left a\n= a\nplayer1.left = a = b\n", {}, false,
         {"1: not a line 'name = value': 'player1.left a'", "2: not a line 'name = value': '= a'",
          "3: not a line 'name = value': 'player1.left = a = b'"}},
        {"by position", "keys_by_position = yes\n", {}, true, {}},
        {"a line of blanks only", "   \n \t \r\nplayer1.left = a\n", {{0, ROLE_LEFT, KEY_A}}, false, {}},
        {"by position, then not", "keys_by_position = yes\nkeys_by_position = no\n", {}, false, {}},
        {"by position, badly", "keys_by_position = maybe\n", {}, false,
         {"1: keys_by_position is yes or no, not 'maybe'"}},
        {"keypad keys are named so", "player1.left = KP_8\nplayer2.left = KP_6\nplayer3.soft_drop = KP_Add\n",
         {{2, ROLE_SOFT_DROP, KEY_NUMPAD_ADD}}, false,
         {"1: keypad 8 is already player 3's turn; player1.left keeps Q",
          "2: keypad 6 is already player 3's right; player2.left keeps G"}},
        {"names in the wrong case", "player1.left = left\nPlayer1.left = a\nplayer1.Left = a\n", {}, false,
         {"1: unknown key name 'left' (X11 names: a, KP_4, Left, space; names are case-sensitive); player1.left keeps Q",
          "2: unknown setting or player 'Player1' (player1 to player3, keys_by_position or scores; names are case-sensitive)",
          "3: unknown action 'Left' (turn, hard_drop, left, right or soft_drop; names are case-sensitive)"}},
        {"a NUL byte: its line is named and skipped, the later lines read",
         "player1.left = a\nplayer1.right = b\0c\nplayer2.left = k\n"s, {{0, ROLE_LEFT, KEY_A}, {1, ROLE_LEFT, KEY_K}},
         false, {"2: a NUL byte in the line; the line is skipped"}},
        {"control bytes cut a line, numbered as the editor shows it",
         "player1.left = a\x0bplayer1.right = Nope\f\nplayer2.left = Nope\n\v\nplayer2.turn = Nope\n",
         {{0, ROLE_LEFT, KEY_A}}, false,
         {"1: unknown key name 'Nope' (X11 names: a, KP_4, Left, space; names are case-sensitive); player1.right keeps D",
          "2: unknown key name 'Nope' (X11 names: a, KP_4, Left, space; names are case-sensitive); player2.left keeps G",
          "4: unknown key name 'Nope' (X11 names: a, KP_4, Left, space; names are case-sensitive); player2.turn keeps Y"}},
        {"one key twice in one line cut by control bytes: the later entry loses",
         "player1.left = a\x07player2.turn = a\x0bplayer3.turn = a\n", {{0, ROLE_LEFT, KEY_A}}, false,
         {"1: key A is already player 1's left; player3.turn keeps keypad 8",
          "1: key A is already player 1's left; player2.turn keeps Y"}},
        {"the file's bytes shown escaped", "player1.left = \x1b[2J\x1b]0;owned\x1b\\\x9b\x7f\xc3\xa9\n", {}, false,
         {"1: unknown key name '\\x1b[2J\\x1b]0;owned\\x1b\\\\\\x9b\\x7f\\xc3\\xa9' (X11 names: a, KP_4, Left, space; "
          "names are case-sensitive); player1.left keeps Q"}},
    };
    for (const SettingsCase& c : cases) {
        KeySettings settings;
        readKeySettings("keys.conf", c.text, settings);
        // The expected table starts as a copy of the built-in keys and then takes the case's
        // changes, so a key that moved without being listed fails the case too. For "one key",
        // just player 1's left becomes A and the rest must still equal PLAYER_KEY_SETS.
        int32_t expected[PLAYER_COUNT_MAX][KEYS_PER_PLAYER];
        for (int p = 0; p < PLAYER_COUNT_MAX; p++)
            for (int r = 0; r < KEYS_PER_PLAYER; r++) expected[p][r] = PLAYER_KEY_SETS[p][r];
        for (const KeyChange& change : c.changes) expected[change.player][change.role] = change.key;
        for (int p = 0; p < PLAYER_COUNT_MAX; p++)
            for (int r = 0; r < KEYS_PER_PLAYER; r++)
                EXPECT_EQ(settings.keySets[p][r], expected[p][r]) << c.name << ": player " << p + 1 << ", role " << r;
        EXPECT_EQ(settings.lettersByPosition, c.byPosition) << c.name;
        std::vector<std::string> problems;
        // The table leaves out the file name that was passed to readKeySettings, so it is put back
        // here: "2: key A ..." becomes "keys.conf:2: key A ...".
        for (const std::string& problem : c.problems) problems.push_back("keys.conf:" + problem);
        EXPECT_EQ(settings.problems, problems) << c.name;
    }
}

// A file of 25 bad lines: the first 20 are told, then how many more.
TEST(KeySettings, ManyBadLinesAreToldUpToTwentyThenCounted)
{
    std::string text;
    for (int i = 0; i < 25; i++) text += "nonsense\n";
    KeySettings settings;
    readKeySettings("keys.conf", text, settings);
    // Twenty complaints and one closing line make 21. This has to be an ASSERT, since the checks
    // below index up to 20 and would run past the end of a shorter list.
    ASSERT_EQ(settings.problems.size(), 21u);
    EXPECT_EQ(settings.problems[0], "keys.conf:1: not a line 'name = value': 'nonsense'");
    EXPECT_EQ(settings.problems[19], "keys.conf:20: not a line 'name = value': 'nonsense'");
    // The closing line belongs to no single line, so it has no line number; its count is 25 - 20 =
    // 5.
    EXPECT_EQ(settings.problems[20], "keys.conf: 5 more problems not shown");
    // "nonsense" and its line feed are 9 bytes, so cutting at 180 keeps exactly 20 whole lines,
    // the largest number that needs no closing count.
    text.resize(20 * 9);
    // The same settings object still holds the 21 problems of the first reading. Getting 20
    // therefore also checks that a new reading replaces the old problems and does not append to
    // them.
    readKeySettings("keys.conf", text, settings);
    EXPECT_EQ(settings.problems.size(), 20u) << "twenty bad lines are all told, with no count after them";
}

// A path from the environment is shown escaped like the file's bytes.
TEST(KeySettings, ThePathIsShownEscaped)
{
    KeySettings settings;
    readKeySettings("/tmp/\x1b[31m/keys.conf", "nonsense", settings);
    ASSERT_EQ(settings.problems.size(), 1u);
    EXPECT_EQ(settings.problems[0], "/tmp/\\x1b[31m/keys.conf:1: not a line 'name = value': 'nonsense'");
}

// Tests on this fixture name their files without a folder, so the files land in whatever working
// directory is current while the test runs.
class KeySettingsFile : public FilesTempDir {};

// Files by their size: up to 64 KiB read, larger ones refused with one line
// before anything is read (a sparse 100 MB file among them).
TEST_F(KeySettingsFile, FilesOver64KiBAreRefusedWithOneLine)
{
    struct Case { const char* name; long sizeBytes; bool read; };
    // The limit itself is still accepted: 64 * 1024 = 65536 bytes are read, 65537 are refused.
    const Case cases[] = {
        {"exact.conf", 64 * 1024, true},
        {"over.conf", 64 * 1024 + 1, false},
        {"huge.conf", 100L * 1024 * 1024, false},
    };
    for (const Case& c : cases) {
        // An entry, then blanks up to the size (sparse beyond the first bytes).
        const std::string entry = "player1.left = a\n";
        FILE* file = std::fopen(c.name, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(entry.data(), 1, entry.size(), file);
        std::fclose(file);
        // Growing a file this way fills the new part with zero bytes, which a file system with
        // sparse files need not store, so the 100 MB case costs little disk space and time.
        std::filesystem::resize_file(c.name, uintmax_t(c.sizeBytes));
        // A file that will be read must not keep those zero bytes, because a NUL byte in a line is
        // itself a complaint and the test expects none. They are overwritten with blanks: the
        // entry takes 17 bytes, leaving 65536 - 17 = 65519.
        if (c.sizeBytes <= 64 * 1024) {
            std::string blanks(size_t(c.sizeBytes) - entry.size(), ' ');
            // Opened with "r+b" because "wb" would cut the file to nothing and lose the entry
            // already written.
            file = std::fopen(c.name, "r+b");
            std::fseek(file, long(entry.size()), SEEK_SET);
            std::fwrite(blanks.data(), 1, blanks.size(), file);
            std::fclose(file);
        }
        KeySettings settings;
        EXPECT_EQ(readKeySettingsFile(c.name, settings), c.read) << c.name;
        if (c.read) {
            EXPECT_EQ(settings.keySets[0][ROLE_LEFT], KEY_A) << c.name;
            // The message is evaluated only when the check fails, that is when there is a first
            // problem, so front() is not called on an empty list.
            EXPECT_TRUE(settings.problems.empty()) << c.name << ": " << settings.problems.front();
        } else {
            // The refused files begin with the same valid entry for player1.left, so finding the
            // built-in key here shows that not even their first line was applied.
            EXPECT_EQ(settings.keySets[0][ROLE_LEFT], PLAYER_KEY_SETS[0][ROLE_LEFT]) << c.name;
            ASSERT_EQ(settings.problems.size(), 1u) << c.name;
            EXPECT_EQ(settings.problems[0],
                      std::string(c.name) + ": larger than 64 KiB, too large for a keys file; the built-in keys are used");
        }
    }
}

// A huge file is refused before it is read: with the address space held to
// 32 MB above what the test uses, reading a 100 MB file into memory would fail.
TEST_F(KeySettingsFile, AHugeFileIsNotReadIntoMemory)
{
#if UNDER_ADDRESS_SANITIZER
    // The skip returns from the test at once, so the code below is compiled in this build too but
    // does not run.
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    { FILE* file = std::fopen("huge.conf", "wb"); ASSERT_NE(file, nullptr); std::fclose(file); }
    std::filesystem::resize_file("huge.conf", 100u * 1024 * 1024);
    // The block runs in a child process, so the lowered limit ends with it and later tests keep
    // their address space. The first number in statm is the process's total size in pages; 10000
    // pages of 4096 bytes, for instance, would give a limit of 40960000 + 33554432 = 74514432
    // bytes, less than the file's 104857600. Code 0 means refused, 1 that the file was accepted, 3
    // that the size could not be read and 4 that the limit could not be set, so a failed
    // preparation cannot pass for a refusal.
    EXPECT_EXIT(
        {
            long pages = 0;
            FILE* statm = std::fopen("/proc/self/statm", "r");
            if (!statm || std::fscanf(statm, "%ld", &pages) != 1) std::_Exit(3);
            std::fclose(statm);
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + 32u * 1024 * 1024;
            if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(4);
            KeySettings settings;
            std::_Exit(readKeySettingsFile("huge.conf", settings) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// "playerN = computer [level]" gives the seat to the computer and leaves its keys.
TEST(KeySettings, ComputerSeatsAndTheirLevels)
{
    // The levels are indexed from player 1 at 0, and -1 means that the file gave this seat to no
    // computer.
    struct Case { const char* text; int levels[PLAYER_COUNT_MAX]; std::vector<std::string> problems; };
    // A line without a level means normal and does not keep an earlier one: "computer hard"
    // followed by "computer" ends as COMPUTER_NORMAL. A bad line changes nothing, so after "robot"
    // the seat keeps what the line before gave it. Several blanks between the words count as one,
    // but "computerhard" without a blank is refused.
    const Case cases[] = {
        {"", {-1, -1, -1}, {}},
        {"player2 = computer\n", {-1, COMPUTER_NORMAL, -1}, {}},
        {"player1 = computer easy\nplayer3 = computer hard\n", {COMPUTER_EASY, -1, COMPUTER_HARD}, {}},
        {"player3 =  computer   normal \nplayer3.left = a\n", {-1, -1, COMPUTER_NORMAL}, {}},
        {"player2 = computer hard\nplayer2 = computer\n", {-1, COMPUTER_NORMAL, -1}, {}},  // the last line holds
        {"player2 = computer\nplayer2 = robot\n", {-1, COMPUTER_NORMAL, -1},
         {"keys.conf:2: player2 is 'computer', 'computer easy', 'computer normal' or 'computer hard', not 'robot'"}},
        {"player1 = computerhard\nplayer1 = computer expert\nplayer1 = Computer\nplayer4 = computer\n",
         {-1, -1, -1},
         {"keys.conf:1: player1 is 'computer', 'computer easy', 'computer normal' or 'computer hard', not 'computerhard'",
          "keys.conf:2: player1 is 'computer', 'computer easy', 'computer normal' or 'computer hard', not 'computer expert'",
          "keys.conf:3: player1 is 'computer', 'computer easy', 'computer normal' or 'computer hard', not 'Computer'",
          "keys.conf:4: unknown setting or player 'player4' (player1 to player3, keys_by_position or scores; "
          "names are case-sensitive)"}},
    };
    for (const Case& c : cases) {
        KeySettings settings;
        readKeySettings("keys.conf", c.text, settings);
        for (int p = 0; p < PLAYER_COUNT_MAX; p++)
            EXPECT_EQ(settings.computerLevels[p], c.levels[p]) << "'" << c.text << "' player " << p + 1;
        EXPECT_EQ(settings.problems, c.problems) << "'" << c.text << "'";
        // Player 2's turn key can be checked after each row because no text in the table assigns
        // it, including those that hand that seat to the computer.
        EXPECT_EQ(settings.keySets[1][ROLE_ROTATE], PLAYER_KEY_SETS[1][ROLE_ROTATE]) << "a computer seat keeps its keys";
    }
}

// The file's computer seats at start-up, but for a seat the command line gave
// the computer first, which keeps the command line's level.
TEST(KeySettings, LoadingGivesTheFilesComputerSeatsButTheCommandLinesStay)
{
    // A writable array and not a pointer to a literal, since mkdtemp replaces the six X characters
    // in place; the name is then used for the rest of the test.
    char folder[] = "/tmp/vorlak-keys-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The folder and file names have to match what keySettingsPath adds to XDG_CONFIG_HOME, or the
    // loading below would not find the file.
    const std::string dir = std::string(folder) + "/vorlak";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    const std::string path = dir + "/keys.conf";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("player2 = computer hard\nplayer3 = computer easy\n", file);
    std::fclose(file);
    // Must come before loadKeySettings, which takes no path. The folder starts with a slash, as it
    // has to, because a relative value is ignored in favour of HOME.
    setenv("XDG_CONFIG_HOME", folder, 1);
    // The seats are global and outlive a test, so they are cleared first; otherwise a seat left
    // playing would look like one the command line had given.
    for (int p = 0; p < PLAYER_COUNT_MAX; p++) setComputerSeat(p, false, COMPUTER_NORMAL);
    setComputerSeat(2, true, COMPUTER_NORMAL);  // as --computer 3 does before the file is read
    loadKeySettings();
    EXPECT_FALSE(computerSeats[0].playing);
    EXPECT_TRUE(computerSeats[1].playing);
    EXPECT_EQ(computerSeats[1].level, COMPUTER_HARD);
    EXPECT_TRUE(computerSeats[2].playing);
    // The file asks for easy here, so normal can only be the level set before loading. Player 2,
    // who had no computer beforehand, takes the file's hard level.
    EXPECT_EQ(computerSeats[2].level, COMPUTER_NORMAL);
    // Hands the global seats back empty, so that tests running later in this process do not start
    // with computer players.
    for (int p = 0; p < PLAYER_COUNT_MAX; p++) setComputerSeat(p, false, COMPUTER_NORMAL);
    unsetenv("XDG_CONFIG_HOME");
    // From the inside out, since rmdir removes only empty folders: the file, then its folder, then
    // the temporary one.
    std::remove(path.c_str());
    rmdir(dir.c_str());
    rmdir(folder);
}

}  // namespace
