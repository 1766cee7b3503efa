// Starting programs without waiting for them, on POSIX fork and exec. Windows
// batch files (".bat", ".cmd") run through the system shell after a translation
// of the simple command-list syntax they use.
#pragma once
#include <string>
#include <vector>

// Starts the command line in the working directory (either separator; "" is the
// current one) and returns at once. The first word names the program; words are
// separated by blanks, and double quotes group blanks into a word. A relative
// program path is taken from the caller's working directory, as Windows does; a
// bare name that is not there is searched on PATH. The child is never left a
// zombie. False when the directory cannot be entered or the program cannot be run.
bool platformStartProcess(const std::string& workDir, const std::string& commandLine);

// The words of a command line (see platformStartProcess).
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// A batch file's bytes as a shell script: lines end at LF with an optional CR
// before it, leading '@' marks are dropped, "echo off"/"echo on" and "rem"/"::"
// lines become empty, and "%%" stands for one '%'.
std::string batchToShellScript(const std::string& batchText);
