// The command runner: the exact bytes of "LastCommand.bat", the shell reading of
// batch lines, and real runs in a working directory.
#include "platform/process.h"
#include "toolkit/files/command_runner.h"

#include "files_temp_dir.h"

#include <sys/wait.h>  // Required for: waitpid() (checking that no child is left)

#include <cerrno>  // Required for: errno, ECHILD
#include <chrono>  // Required for: milliseconds
#include <thread>  // Required for: sleep_for()

class FilesRunner : public FilesTempDir {
protected:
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
    std::string latin1, oem;
    for (const OemLetter& letter : OEM_LETTERS) {
        latin1 += char(letter.latin1);
        oem += char(letter.oem);
    }
    EXPECT_EQ(toOemText(latin1), oem);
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
    };
    for (const auto& c : cases) EXPECT_EQ(batchToShellScript(c.first), c.second) << c.first;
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
