// The command line of the programs: the option reader on a table of cases, the
// 32-bit number reader, and what the game's options set and answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "game/computer_player.h"
#include "ground/helpers/program_options.h"

namespace {

// Feeds argument lists to the command line code and compares what comes back. readProgramOptions
// matches arguments against a table like this one and returns either a problem text or the options
// found, as table indexes with their values. readUnsigned32 checks number texts, and
// readGameOptions turns a whole command line into GameOptions or an exit status, printing to the
// standard streams that the tests capture. A null second member marks an option without a value;
// otherwise it is the name used in the message when the value is missing.
const ProgramOption OPTIONS[] = {{"--fullscreen", nullptr}, {"--seed", "N"}, {"--help", nullptr}};

struct OptionCase {
    std::vector<const char*> arguments;  // after the program name
    std::string problem;                 // "" when they read
    // These are indexes into OPTIONS: {1, 0} means --seed, then --fullscreen.
    std::vector<int> options;            // the options read, in order
    // Runs parallel to options, with "" for an option that takes no value.
    std::vector<std::string> values;
};

TEST(ProgramOptions, ReadsTheTableAndNamesEveryProblem)
{
    // Names must match in full: --full is not short for --fullscreen, and an unknown name is
    // reported without its "=3". One bad argument spoils the line even after a good one, as --help
    // --version shows.
    const OptionCase cases[] = {
        {{}, "", {}, {}},
        {{"--fullscreen"}, "", {0}, {""}},
        {{"--seed", "42", "--fullscreen"}, "", {1, 0}, {"42", ""}},
        {{"--seed=7"}, "", {1}, {"7"}},
        {{"--seed="}, "", {1}, {""}},  // an empty value is the caller's to refuse
        {{"--seed"}, "--seed needs a value N", {}, {}},
        {{"--fullscreen=yes"}, "--fullscreen takes no value", {}, {}},
        {{"--full"}, "unknown option '--full'", {}, {}},
        {{"--seeds=3"}, "unknown option '--seeds'", {}, {}},
        {{"--help", "--version"}, "unknown option '--version'", {}, {}},
        {{"-h"}, "unexpected argument '-h'", {}, {}},
        {{"--"}, "unexpected argument '--'", {}, {}},
        {{"game"}, "unexpected argument 'game'", {}, {}},
    };
    for (const OptionCase& c : cases) {
        // Argument 0 is the program's name; the reader must skip it, or each case would report an
        // unexpected argument.
        std::vector<const char*> arguments = {"program"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::vector<GivenOption> given;
        // The 3 is the number of entries in OPTIONS and has to change with the table.
        std::string problem = readProgramOptions(int(arguments.size()), arguments.data(), OPTIONS, 3, given);
        std::string shown;
        for (const char* a : c.arguments) shown += std::string(a) + " ";
        EXPECT_EQ(problem, c.problem) << shown;
        // What the list holds after a problem is left unchecked, so callers should not rely on it.
        if (!c.problem.empty()) continue;
        ASSERT_EQ(given.size(), c.options.size()) << shown;
        for (size_t i = 0; i < given.size(); i++) {
            EXPECT_EQ(given[i].option, c.options[i]) << shown;
            EXPECT_EQ(given[i].value, c.values[i]) << shown;
        }
    }
}

TEST(ProgramOptions, Unsigned32AcceptsDigitsUpToItsLargestOnly)
{
    struct Case { const char* text; bool read; unsigned long value; };
    // Where unsigned long has 64 bits, 4294967296 would fit it, so the reader has to enforce the
    // 32-bit limit itself. Leading zeros stay decimal: 007 is 7.
    const Case cases[] = {
        {"0", true, 0},          {"1", true, 1},           {"007", true, 7},
        {"4294967295", true, 4294967295ul},                {"4294967296", false, 0},
        {"99999999999", false, 0}, {"", false, 0},         {"-1", false, 0},
        {"+1", false, 0},        {"12a", false, 0},        {" 1", false, 0},
        {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects 12345, so a reader that reports success without storing a number is
        // caught.
        unsigned long value = 12345;
        EXPECT_EQ(readUnsigned32(c.text, value), c.read) << "'" << c.text << "'";
        if (c.read) {
            EXPECT_EQ(value, c.value) << "'" << c.text << "'";
        }
    }
}

TEST(GameOptions, SetTheOptionsOrAnswerWithAnExitStatus)
{
    struct Case {
        std::vector<const char*> arguments;
        int status;
        bool fullScreen, seedGiven;
        unsigned seed;
    };
    // Status -1 means the options were read and the program goes on; 0 and 2 are exit statuses,
    // for an answered question and a refused line. The last three columns are compared only for
    // -1, so in the other rows they have no effect.
    const Case cases[] = {
        {{}, -1, false, false, 0},
        {{"--fullscreen"}, -1, true, false, 0},
        {{"--seed", "1"}, -1, false, true, 1},
        {{"--seed", "4294967295", "--fullscreen"}, -1, true, true, 4294967295u},
        {{"--seed", "-3"}, 2, false, true, 0},
        {{"--seed", "4294967296"}, 2, false, true, 0},
        {{"--speed"}, 2, false, false, 0},
        {{"--version"}, 0, false, false, 0},
        {{"--help", "--fullscreen"}, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<const char*> arguments = {"vorlak"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        GameOptions options;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = readGameOptions(int(arguments.size()), arguments.data(), options);
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(status, c.status) << shown;
        if (status == 2) {
            EXPECT_TRUE(out.empty()) << shown;
            EXPECT_EQ(err.find("vorlak: "), 0u) << err;
            // The first line break must be the last character. An empty text would pass here,
            // since npos equals 0 - 1 in size_t; the prefix check above catches that.
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
        }
        if (status != -1) continue;
        EXPECT_TRUE(out.empty() && err.empty()) << shown;
        EXPECT_EQ(options.fullScreen, c.fullScreen) << shown;
        EXPECT_EQ(options.seedGiven, c.seedGiven) << shown;
        EXPECT_EQ(options.seed, c.seed) << shown;
    }
}

TEST(GameOptions, HelpNamesEveryOptionAndTheUnseededDeal)
{
    const std::string help = gameHelpText();
    for (const char* word : {"--fullscreen", "--seed N", "--computer LIST", "--help", "--version", "--seed 1 deals what",
                             "player2 = computer"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(GameOptions, ClockSeedsDifferFromCallToCall)
{
    // The clocks move between two calls (nanoseconds), so two launches differ.
    unsigned first = seedFromClock();
    bool differs = false;
    // A coarse clock may repeat a value on neighbouring calls, so up to 1000 calls get the chance
    // to differ from the first.
    for (int i = 0; i < 1000 && !differs; i++) differs = seedFromClock() != first;
    EXPECT_TRUE(differs);
}

// --computer: seats 1 to 3 by number, each with an optional level; anything
// else is one line naming the value and exit status 2.
TEST(GameOptions, ComputerSeatsFromTheCommandLine)
{
    // Entry p belongs to seat p + 1, and -1 means that no computer plays there.
    struct Case { const char* list; int status; int levels[PLAYER_COUNT_MAX]; };
    // Seats may come in any order, and one without a level gets COMPUTER_NORMAL: "3:hard,1:easy"
    // fills entries 2 and 0. The empty list passes the option reader as an empty value, so
    // refusing it falls to the game's own check.
    const Case cases[] = {
        {"2,3", -1, {-1, COMPUTER_NORMAL, COMPUTER_NORMAL}},
        {"1", -1, {COMPUTER_NORMAL, -1, -1}},
        {"3:hard,1:easy", -1, {COMPUTER_EASY, -1, COMPUTER_HARD}},
        {"2:normal", -1, {-1, COMPUTER_NORMAL, -1}},
        {"", 2, {-1, -1, -1}},       {"4", 2, {-1, -1, -1}},      {"0", 2, {-1, -1, -1}},
        {"2,", 2, {-1, -1, -1}},     {",2", 2, {-1, -1, -1}},     {"2:expert", 2, {-1, -1, -1}},
        {"2:", 2, {-1, -1, -1}},     {"12", 2, {-1, -1, -1}},     {"2 3", 2, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        const char* arguments[] = {"vorlak", "--computer", c.list};
        GameOptions options;
        testing::internal::CaptureStderr();
        const int status = readGameOptions(3, arguments, options);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << "'" << c.list << "'";
        if (status == 2) {
            EXPECT_NE(err.find("--computer wants seats 1 to 3"), std::string::npos) << err;
            EXPECT_NE(err.find("not '" + std::string(c.list) + "'"), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
            // For a refused list the levels are not compared, so those columns are only filler.
            continue;
        }
        EXPECT_EQ(err, "") << "'" << c.list << "'";
        for (int p = 0; p < PLAYER_COUNT_MAX; p++)
            EXPECT_EQ(options.computerLevels[p], c.levels[p]) << "'" << c.list << "' seat " << p + 1;
    }
}

}  // namespace
