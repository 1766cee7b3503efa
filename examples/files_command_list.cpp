// files_command_list: running a list of commands as a new process in a chosen
// working directory, without waiting for it.
//
// It makes the folder "commands", runs two command lines there (written first
// as "LastCommand.bat" in the working directory) and waits up to two seconds
// for the file they write. No window, no controls.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <vorlak/files/command_runner.h>
#include <vorlak/files/file_routines.h>

int main()
{
    // Initialisation: a fresh working directory for the commands.
    createDirectory("commands");
    deleteMatchingFiles("commands", "*.txt");

    // Update: the list runs in the background, the program goes on.
    std::vector<std::string> lines = {"echo first line> done.txt", "echo second line>> done.txt"};
    runCommands("commands", lines, false);
    std::printf("started; the batch file is %s (%d bytes)\n", COMMAND_FILE, fileSize(COMMAND_FILE));

    // Draw: wait for the commands' output, then show it.
    for (int tries = 0; tries < 200 && fileSize("commands/done.txt") < 23; tries++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    FileBuffer output;
    if (!readWholeFile(output, "commands/done.txt")) {
        std::printf("the commands wrote nothing\n");
        return 1;
    }
    std::printf("commands/done.txt:\n%s", std::string(output.data.begin(), output.data.end()).c_str());
    // Close: nothing to release; the child process is never left a zombie.
    return 0;
}
