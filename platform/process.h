// Starting programs without waiting for them, on POSIX fork and exec. Windows
// batch files (".bat", ".cmd") run through the system shell after a translation
// of the command-list syntax they use, in which shell syntax is plain text.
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
// lines become empty, "%%" stands for one '%', a "GetKey" line waits for one key
// (on a terminal, without Enter), and every other line goes through
// batchLineToShell.
std::string batchToShellScript(const std::string& batchText);
// One command line of the batch language as a shell line with the same meaning:
// the commands joined by "&", "&&", "|" and "||", and the redirections ">", ">>",
// "<" and "2>&1", work as they do there; a caret makes the next byte plain text,
// double quotes make text plain and group it into one word (the quotes
// themselves are not passed on, as a program's reading of its command line drops
// them), and every other byte the shell would read specially ("$", backquotes,
// "\\", "'", ";", "*", "(" and the rest) stands for itself.
std::string batchLineToShell(const std::string& batchLine);
