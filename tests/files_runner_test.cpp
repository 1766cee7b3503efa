// The command runner: the exact bytes of "LastCommand.bat", the shell reading of
// batch lines (run by the shell here), the key wait, and real runs in a working
// directory.
#include "platform/process.h"
#include "toolkit/files/command_runner.h"

#include "files_temp_dir.h"

#include <fcntl.h>     // Required for: open(), O_RDONLY
#include <pty.h>       // Required for: openpty()
#include <sys/wait.h>  // Required for: waitpid() (checking that no child is left)
#include <termios.h>   // Required for: tcgetattr(), ICANON, ECHO
#include <unistd.h>    // Required for: fork(), pipe(), dup(), dup2(), execl()

#include <algorithm>  // Required for: is_sorted()
#include <cctype>     // Required for: toupper()
#include <cerrno>   // Required for: errno, ECHILD
#include <csignal>  // Required for: kill(), SIGKILL
#include <chrono>  // Required for: milliseconds
#include <thread>  // Required for: sleep_for()

class FilesRunner : public FilesTempDir {
protected:
    // The programs started here read no terminal: a paused batch file must not
    // wait for a key of whoever runs the tests.
    void SetUp() override
    {
        FilesTempDir::SetUp();
        savedInput = ::dup(0);
        int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, 0);
        ::close(nothing);
    }
    void TearDown() override
    {
        ::dup2(savedInput, 0);
        ::close(savedInput);
        FilesTempDir::TearDown();
    }
    int savedInput = -1;

    // The program runs on its own; give it a generous while to leave its file.
    std::string waitForFile(const std::string& path, const std::string& expected)
    {
        std::string bytes;
        for (int attempt = 0; attempt < 1000; ++attempt) {
            bytes = readBytes(path);
            if (exists(path) && bytes == expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return bytes;
    }
};

TEST(FilesOem, LettersAndPercentSigns)
{
    EXPECT_EQ(toOemText("\xE9\xC9"), "\x82\xC9");
    EXPECT_EQ(toOemText("100% %PATH%"), "100%% %%PATH%%");
    EXPECT_EQ(toOemText("\xFC\xE9\xE2\xE4\xE0\xE7\xEA\xEB\xE8\xEF\xEE\xF4\xF6\xFB\xF9"),
              "\x81\x82\x83\x84\x85\x87\x88\x89\x8A\x8B\x8C\x93\x94\x96\x97");
    const std::string manyPercents(25000, '%');
    EXPECT_EQ(toOemText(manyPercents), std::string(50000, '%'));
}

TEST(FilesOem, ProcessDirectory)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "./"}, {"work", "work\\"}, {"work\\", "work\\"}, {"work/", "work/"},
    };
    for (const auto& c : cases) EXPECT_EQ(processDirectory(c.first), c.second) << c.first;
}

TEST(FilesOem, BatchLinesAsShellLines)
{
    const std::pair<std::string, std::string> cases[] = {
        {"echo hi > out.txt\r\n", "printf '%s\\n' 'hi' >'out.txt'\n"},
        {"@echo off\r\n@dir\r\n", "\n( exec 'dir' )\n"},
        {"  @@ls\r\n", "( exec 'ls' )\n"},
        {"echo 100%%\r\n", "printf '%s\\n' '100%'\n"},
        {"echo %%%%x\r\n", "printf '%s\\n' '%%x'\n"},
        {"REM note\r\n:: note\r\nremove\r\n", "\n\n( exec 'remove' )\n"},
        {"a\nb", "( exec 'a' )\n( exec 'b' )\n"},
        {"", ""},
        {"echo $HOME `id` a^&b & dir\r\n", "printf '%s\\n' '$HOME `id` a&b' ; ( exec 'dir' )\n"},
        {"cmd 2>&1 >>log.txt <in", "( exec 'cmd' ) 2>&1 >>'log.txt' <'in'\n"},
        {"echo \"a ^ $b\" it's", "printf '%s\\n' 'a ^ $b it'\\''s'\n"},
        {"a | b || c && d", "( exec 'a' ) | ( exec 'b' ) || ( exec 'c' ) && ( exec 'd' )\n"},
        {"cd \"my dir\" & type x", "cd 'my dir' ; ( exec 'type' 'x' )\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(batchToShellScript(c.first), c.second) << c.first;
}

// The shell running a translated batch text in a folder ("" for the working
// directory), with the given bytes on its standard input; gives what it wrote
// on standard output, and its exit status in status when asked.
static std::string runBatchText(const std::string& batchText, const std::string& input = "",
                                const std::string& folder = "", int* status = nullptr)
{
    std::string script = batchToShellScript(batchText);
    int toShell[2], fromShell[2];
    if (::pipe(toShell) != 0 || ::pipe(fromShell) != 0) return "pipe failed";
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(toShell[0], 0);
        ::dup2(fromShell[1], 1);
        ::close(toShell[0]);
        ::close(toShell[1]);
        ::close(fromShell[0]);
        ::close(fromShell[1]);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toShell[0]);
    ::close(fromShell[1]);
    (void)!::write(toShell[1], input.data(), input.size());
    ::close(toShell[1]);
    std::string output;
    char chunk[256];
    ssize_t got;
    while ((got = ::read(fromShell[0], chunk, sizeof chunk)) > 0) output.append(chunk, size_t(got));
    ::close(fromShell[0]);
    int ended = -1;
    ::waitpid(child, &ended, 0);
    if (status) *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
    return output;
}

TEST_F(FilesRunner, ShellSyntaxInABatchLineIsPlainText)
{
    struct Case { const char* batch; const char* output; };
    const Case cases[] = {
        {"echo $HOME $(touch made1) `touch made2`", "$HOME $(touch made1) `touch made2`\n"},
        {"echo a ^& touch made3", "a & touch made3\n"},
        {"echo a;touch made4 * ? [x] ~ #c {y} (z) !w 'q' x=1", "a;touch made4 * ? [x] ~ #c {y} (z) !w 'q' x=1\n"},
        {"printf [%%s] C:\\dir \"two  words\" \"it's\" \"\" a\"b c\"d \"^&$x|", "[C:\\dir][two  words][it's][][ab cd][^&$x|]"},
        {"echo caret^^ ^\"quote end^", "caret^ \"quote end\n"},
        {"printf [%%s] a^ b^\tc", "[a][b][c]"},
        {"echo one & echo two && echo three || echo never", "one\ntwo\nthree\n"},
        {"echo piped | tr p P", "PiPed\n"},
        {"echo into> f.txt & cat < f.txt & echo more>>f.txt & cat f.txt", "into\ninto\nmore\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(runBatchText(c.batch), c.output) << c.batch;
    for (const char* name : {"made1", "made2", "made3", "made4"}) EXPECT_FALSE(exists(name)) << name;
}

// Each hostile text runs in an empty folder of its own, where its payload would
// leave the file PWNED. Where the batch language gives the text a meaning, its
// output is checked too (nullptr: none to check).
TEST_F(FilesRunner, HostileLinesRunOnlyWhatTheBatchAsks)
{
    struct Case { std::string batch; const char* output; };
    const Case cases[] = {
        // A here-document: the lines after it are text for the shell to expand.
        {"cat <<x\r\necho \"$(touch PWNED)\"\r\nx\r\n", nullptr},
        {"cat << x\r\necho \"`touch PWNED`\"\r\nx\r\n", nullptr},
        {"cat <<-x\r\necho \"$(touch PWNED)\"\r\nx\r\n", nullptr},
        {"cat 0<<x\r\necho \"$(touch PWNED)\"\r\nx\r\n", nullptr},
        // A caret at a line's end joins the next line to it.
        {"echo x^\r\ntouch PWNED\r\n", "xtouch PWNED\n"},
        {"rem note ^\r\ntouch PWNED\r\necho after\r\n", "after\n"},
        {"echo a ^\r\n\r\ntouch PWNED\r\n", nullptr},
        // Remarks with a tab, a comma, an operator after rem, or '@' and blanks before it.
        {"rem\t& touch PWNED\r\n", ""},
        {"REM\t\ttouch & touch PWNED\r\n", ""},
        {"@ rem & touch PWNED\r\n", ""},
        {" @ @rem x & touch PWNED\r\n", ""},
        {"rem&touch PWNED\r\n", ""},
        {"rem,& touch PWNED\r\n", ""},
        // Shell reserved words and builtins are programs of those names here.
        {"if true & then touch PWNED & fi", nullptr},
        {"if true & then echo in & fi & echo out", "out\n"},
        {"exec touch PWNED", nullptr},
        {"eval touch PWNED", nullptr},
        {"trap \"touch PWNED\" EXIT", nullptr},
        {"trap \"touch PWNED\" 0 & echo x", "x\n"},
        {"for x in 1 & do touch PWNED & done", nullptr},
        {"while true & do touch PWNED & break & done", nullptr},
        {"until false & do touch PWNED & break & done", nullptr},
        {"case x in x) touch PWNED & esac", nullptr},
        {"echo touch PWNED> s & . ./s", nullptr},
        {"echo touch PWNED> s & source s", nullptr},
        {"command eval touch PWNED", nullptr},
        {"builtin eval touch PWNED", nullptr},
        {"! touch PWNED", nullptr},
        {"{ touch PWNED & }", nullptr},
        {"x=1 touch PWNED", nullptr},
        {"-c touch PWNED", nullptr},
        // Operators the batch language does not have, and targets that are not words.
        {"echo a >&$(touch PWNED)", nullptr},
        {"echo a >x$(touch PWNED)y", nullptr},
        {"echo a |& touch PWNED", nullptr},
        {"echo a | | touch PWNED", nullptr},
        {"echo a <> x $(touch PWNED)", nullptr},
        {"echo a >| x `touch PWNED`", nullptr},
        {"echo a |", ""},
        {"& touch PWNED", ""},
        {"echo a &&", ""},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string folder = "case" + std::to_string(number++);
        std::filesystem::create_directory(folder);
        std::string output = runBatchText(c.batch, "", folder);
        EXPECT_FALSE(exists(folder + "/PWNED")) << c.batch << "\nruns as\n" << batchToShellScript(c.batch);
        if (c.output) {
            EXPECT_EQ(output, c.output) << c.batch << "\nruns as\n" << batchToShellScript(c.batch);
        }
    }
}

// Batch commands the translation carries out itself, and lines it cannot run:
// a line that is not a command is reported and the lines after it still run.
TEST_F(FilesRunner, BuiltInCommandsAndLinesThatAreNotCommands)
{
    struct Case { std::string batch; const char* output; };
    const Case cases[] = {
        {"echo C:\\new\\table \\\\x -n -e \"x  y\"", "C:\\new\\table \\\\x -n -e x  y\n"},
        {"ECHO Up & Echo mixed", "Up\nmixed\n"},
        {"echo", "\n"},
        {"@echo off\r\necho on\r\n@ echo shown", "shown\n"},
        {"cd sub & echo in> f.txt\r\necho still>> f.txt\r\ncat f.txt", "in\nstill\n"},
        {"echo a >\r\necho after", "after\n"},
        {"echo a > & echo b\r\necho after", "after\n"},
        {"| echo a\r\necho after", "after\n"},
        {"echo a & & echo b\r\necho after", "after\n"},
        {"echo a 2>&x\r\necho after", "after\n"},
        {"echo a \"b\r\necho after", "a b\nafter\n"},
        {"echo a & \r\necho after", "a\nafter\n"},
        {"echo fed> in.txt & cat<in.txt", "fed\n"},
        {"> made.txt & echo x>>made.txt & cat made.txt", "x\n"},
        {"no_such_program_vorlak 2> err.txt & echo next", "next\n"},
        {"echo one\rtwo", "onetwo\n"},
    };
    std::filesystem::create_directory("sub");
    for (const Case& c : cases) {
        EXPECT_EQ(runBatchText(c.batch), c.output) << c.batch << "\nruns as\n" << batchToShellScript(c.batch);
    }
    EXPECT_TRUE(exists("sub/f.txt"));
    EXPECT_FALSE(exists("f.txt"));
}

// exit ends the batch there, with the status it names (its low byte) or that of
// the last command; the lines after it do not run.
TEST_F(FilesRunner, ExitEndsTheBatch)
{
    struct Case { const char* batch; const char* output; int status; };
    const Case cases[] = {
        {"echo a\r\nexit\r\necho b\r\n", "a\n", 0},
        {"echo a\r\nexit /b 3\r\necho b\r\n", "a\n", 3},
        {"@EXIT /B 7 & echo b\r\necho c", "", 7},
        {"echo a && exit 4 & echo b\r\necho c", "a\n", 4},
        {"exit /b 300", "", 44},
        {"exit /b -1", "", 255},
        {"exit \"5\"\r\necho b", "", 5},
        {"no_such_program_vorlak 2> err.txt\r\nexit /b\r\necho b", "", 127},
        {"echo a > f.txt\r\nexit > g.txt\r\necho b", "", 0},
        {"cd sub\r\nexit 2\r\ncd ..", "", 2},
        // Not an exit status: the line is reported and the batch goes on.
        {"exit /b x\r\necho b", "b\n", 0},
        {"exit 1 2\r\necho b", "b\n", 0},
        {"exit /b 1x\r\necho b", "b\n", 0},
        // exit as a word of something else, or a program of another name.
        {"echo exit /b 3\r\necho b", "exit /b 3\nb\n", 0},
        {"exit.exe 2> err.txt\r\necho b", "b\n", 0},
    };
    std::filesystem::create_directory("sub");
    for (const Case& c : cases) {
        int status = -1;
        EXPECT_EQ(runBatchText(c.batch, "", "", &status), c.output) << c.batch << "\nruns as\n" << batchToShellScript(c.batch);
        EXPECT_EQ(status, c.status) << c.batch << "\nruns as\n" << batchToShellScript(c.batch);
    }
}

// cd alone prints the folder the commands run in, as a batch does, and goes
// nowhere; set alone lists the variables, NAME=value, sorted by name.
TEST_F(FilesRunner, BareCdAndSetPrintWhatABatchPrints)
{
    std::filesystem::create_directory("sub");
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(runBatchText("cd\r\ncd sub\r\nCD \r\ncd> where.txt\r\ncat where.txt\r\n"),
              here + "\n" + here + "/sub\n" + here + "/sub\n");
    EXPECT_EQ(runBatchText("cd & cd"), here + "\n" + here + "\n");

    ::setenv("VORLAK_SET_B", "two words", 1);
    ::setenv("vorlak_set_a", "it's $HOME", 1);
    ::setenv("VORLAK_SET_C", "", 1);
    std::string listed = runBatchText("set\r\necho after");
    std::string upper = runBatchText("SET > vars.txt & echo after & cat vars.txt");
    ::unsetenv("VORLAK_SET_B");
    ::unsetenv("vorlak_set_a");
    ::unsetenv("VORLAK_SET_C");
    EXPECT_NE(listed.find("\nvorlak_set_a=it's $HOME\nVORLAK_SET_B=two words\nVORLAK_SET_C=\n"), std::string::npos)
        << listed;
    EXPECT_EQ(listed.substr(listed.size() - 6), "after\n");
    EXPECT_EQ(upper, "after\n" + listed.substr(0, listed.size() - 6));
    // Every line is NAME=value, in order of the names without regard to case.
    std::vector<std::string> names;
    size_t start = 0;
    while (start < listed.size() - 6) {
        size_t end = listed.find('\n', start);
        std::string line = listed.substr(start, end - start);
        ASSERT_NE(line.find('='), std::string::npos) << line;
        std::string name = line.substr(0, line.find('='));
        for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(name);
        start = end + 1;
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_GT(names.size(), 3u);
    // set with words is a program of that name, not the listing.
    EXPECT_EQ(runBatchText("set x 2> err.txt\r\necho b"), "b\n");
}

// A line the batch language reads but the shell could not parse is refused on
// its own: the lines after it still run.
TEST_F(FilesRunner, OneLineNeverStopsTheRest)
{
    const char* const lines[] = {
        "echo a >>&1", "echo a 2>>&1", "echo a 1>>&2 & echo b", "echo a >>& 1", "echo a >>&",
        "echo a <<&1", "echo a ><1", "echo a >&1&", "echo a >&1|", "echo a 1<&0 >&2",
        "echo a 9>&1", "( echo a )", "echo a >( x )", "echo a ; ;", "echo a ;; b", "\"echo\" a \"",
        "echo ) ( }", "echo a >x>y>>z<f", "exit /b", "exit /b 2 3",
    };
    for (const char* line : lines) {
        std::string batch = std::string(line) + "\r\necho after\r\n";
        std::string output = runBatchText(batch, "", "");
        if (std::string(line) == "exit /b") continue;
        EXPECT_EQ(output.substr(output.size() < 6 ? 0 : output.size() - 6), "after\n")
            << line << "\nruns as\n" << batchToShellScript(batch);
    }
    EXPECT_EQ(runBatchText("echo a >>&1\r\necho after"), "after\n");
}

// Caret continuations join any number of lines into one; a caret inside quotes
// ends nothing.
TEST_F(FilesRunner, LongContinuationsJoinIntoOneLine)
{
    std::string batch = "echo start", expected = "start";
    for (int i = 0; i < 3000; ++i) {
        batch += " ^\r\n" + std::to_string(i % 10);
        expected += " " + std::to_string(i % 10);
    }
    batch += " \"q^\r\necho next\r\n";
    EXPECT_EQ(runBatchText(batch), expected + " q^\nnext\n");
    // The caret escapes the first byte of the joined line, a quote here.
    EXPECT_EQ(runBatchText("echo x ^\r\n\"b ^\r\nc\r\n"), "x \"b c\n");
    EXPECT_EQ(runBatchText("echo x ^\r\ny \"q ^\r\necho z\r\n"), "x y q ^\nz\n");
}

TEST_F(FilesRunner, GetKeyTakesOneKey)
{
    // The key wait reads one byte and leaves the rest to the next command.
    EXPECT_EQ(runBatchText("@GetKey\r\ncat\r\n", "kbc"), "bc");
    EXPECT_EQ(runBatchText("@echo before\r\n  @GETKEY \r\necho after\r\n"), "before\nafter\n");
}

// On a terminal the key wait returns on one key, without Enter, and puts the
// terminal back as it was.
TEST_F(FilesRunner, GetKeyOnATerminalNeedsNoEnter)
{
    int master = -1, terminal = -1;
    ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    std::string script = batchToShellScript("@echo ready> ready.txt\r\n@GetKey\r\n@echo done> done.txt\r\n");
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(terminal, 0);
        ::close(master);
        ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    waitForFile("ready.txt", "ready\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(exists("done.txt")) << "the key wait did not wait";
    EXPECT_EQ(::write(master, "k", 1), 1);
    int status = -1;
    bool ended = false;
    for (int attempt = 0; attempt < 500 && !ended; ++attempt) {
        ended = ::waitpid(child, &status, WNOHANG) == child;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    EXPECT_TRUE(ended) << "the key wait did not return on one key";
    EXPECT_EQ(readBytes("done.txt"), "done\n");
    termios settings{};
    ASSERT_EQ(::tcgetattr(terminal, &settings), 0);
    EXPECT_NE(settings.c_lflag & ICANON, 0u);
    EXPECT_NE(settings.c_lflag & ECHO, 0u);
    ::close(master);
    ::close(terminal);
}

TEST(FilesOem, CommandLineWords)
{
    EXPECT_EQ(splitCommandLine("  prog  a \"b c\" d\"e f\"g "),
              (std::vector<std::string>{"prog", "a", "b c", "de fg"}));
    EXPECT_EQ(splitCommandLine("x \"\""), (std::vector<std::string>{"x", ""}));
    EXPECT_TRUE(splitCommandLine(" \t ").empty());
}

TEST_F(FilesRunner, BatchFileBytes)
{
    std::filesystem::create_directory("work");
    runCommand("work", "dir", true);
    EXPECT_EQ(readBytes(COMMAND_FILE),
              "dir\r\n"
              "@echo ------------------------- Press Any Key ------------------------------\r\n"
              "@GetKey\r\n");

    runCommands("work", {"echo caf\xE9 100%", "", "echo \xC9"}, false);
    EXPECT_EQ(readBytes(COMMAND_FILE), "echo caf\x82 100%%\r\n\r\necho \xC9\r\n");
}

TEST_F(FilesRunner, RunsInTheWorkingDirectoryAndLeavesNoChild)
{
    std::filesystem::create_directory("work");
    runCommand("work", "echo hi > out.txt", false);
    EXPECT_EQ(waitForFile("work/out.txt", "hi\n"), "hi\n");
    EXPECT_FALSE(exists("out.txt"));
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    runCommands("", {"@echo one> a.txt", "echo 50%> b.txt"}, false);
    EXPECT_EQ(waitForFile("b.txt", "50%\n"), "50%\n");
    EXPECT_EQ(readBytes("a.txt"), "one\n");
}

TEST_F(FilesRunner, LongCommandLinesAndDirectoriesRunWhole)
{
    // Over 300 characters each: more than the fixed buffers the format once had.
    const std::string deep = std::string(150, 'd') + "/" + std::string(150, 'e') + "/" + std::string(100, 'f');
    std::filesystem::create_directories(deep);
    const std::string word(400, 'w');
    runCommand(deep, "echo " + word + " > long.txt", false);
    EXPECT_EQ(waitForFile(deep + "/long.txt", word + "\n"), word + "\n");
}

TEST_F(FilesRunner, ProgramsRunWithoutAShell)
{
    std::filesystem::create_directory("work");
    runProgram("work", "touch \"made here.txt\"");
    EXPECT_EQ(waitForFile("work/made here.txt", ""), "");
    EXPECT_TRUE(exists("work/made here.txt"));
}

// More than the 128 KiB one argument may hold once translated.
TEST_F(FilesRunner, BigBatchFilesRun)
{
    std::string batch, expected;
    for (int i = 0; i < 6000; ++i) {
        batch += "echo line " + std::to_string(i) + " of the big batch>> big.txt\r\n";
        expected += "line " + std::to_string(i) + " of the big batch\n";
    }
    batch += "echo done> done.txt\r\n";
    ASSERT_GT(batchToShellScript(batch).size(), size_t(128 * 1024));
    writeBytes("big.bat", batch);
    ASSERT_TRUE(platformStartProcess("", "big.bat"));
    EXPECT_EQ(waitForFile("done.txt", "done\n"), "done\n");
    EXPECT_EQ(readBytes("big.txt"), expected);
}

// A zero byte would end the text the shell reads: such a batch is not run.
TEST_F(FilesRunner, ZeroBytesAreRefused)
{
    writeBytes("zero.bat", std::string("echo a> a.txt\r\necho b\0c> b.txt\r\necho d> d.txt\r\n", 35));
    EXPECT_FALSE(platformStartProcess("", "zero.bat"));
    EXPECT_EXIT(runCommands("", {"echo a> a.txt", std::string("echo b\0c", 8), "echo d> d.txt"}, false),
                ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readBytes("ERROR.txt"), "Pb execution LastCommand.bat: line 2 holds a zero byte");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_FALSE(exists("d.txt"));
}

TEST_F(FilesRunner, FailuresEndTheProgramNamingTheCommand)
{
    struct Case { void (*action)(); const char* message; };
    const Case cases[] = {
        {[] { runProgram("", "no_such_program_vorlak"); }, "Pb execution no_such_program_vorlak"},
        {[] { runProgram("missing_dir", "true"); }, "Pb execution true"},
        {[] { runCommand("missing_dir", "echo x", false); }, "Pb execution LastCommand.bat"},
        {[] { runProgram("", "missing.bat"); }, "Pb execution missing.bat"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(c.action(), ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(readBytes("ERROR.txt"), c.message);
    }
}
