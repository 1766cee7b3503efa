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
        {"echo hi > out.txt\r\n", "echo hi > out.txt\n"},
        {"@echo off\r\n@dir\r\n", "\ndir\n"},
        {"  @@ls\r\n", "ls\n"},
        {"echo 100%%\r\n", "echo 100%\n"},
        {"echo %%%%x\r\n", "echo %%x\n"},
        {"REM note\r\n:: note\r\nremove\r\n", "\n\nremove\n"},
        {"a\nb", "a\nb\n"},
        {"", ""},
        {"echo $HOME `id` a^&b & dir\r\n", "echo \\$HOME \\`id\\` a\\&b ; dir\n"},
        {"cmd 2>&1 >>log.txt <in", "cmd 2>&1 >>log.txt <in\n"},
        {"echo \"a ^ $b\" it's", "echo 'a ^ $b' it\\'s\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(batchToShellScript(c.first), c.second) << c.first;
}

// The shell running a translated batch text in the working directory, with the
// given bytes on its standard input; gives what it wrote on standard output.
static std::string runBatchText(const std::string& batchText, const std::string& input = "")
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
    ::waitpid(child, nullptr, 0);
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
