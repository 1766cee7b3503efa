// Starting programs without waiting for them, on POSIX fork and exec. Windows
// batch files (".bat", ".cmd") run through the system shell after a translation
// of the command-list syntax they use, in which shell syntax is plain text; the
// translated script is handed to the shell in a file without a name, so a batch
// of any length runs.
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

// A batch file's bytes as a shell script. Lines end at LF; every CR is dropped
// and "%%" stands for one '%'; a caret at the end of a line (outside quotes,
// itself not escaped) joins the next line, whose first byte it then escapes.
// Leading blanks and '@' marks are dropped; "echo off"/"echo on", remarks ("rem"
// followed by the end, a blank, ',', ';', '=', an operator or a bracket) and
// "::" lines become empty; a "GetKey" line waits for one key (on a terminal,
// without Enter); every other line goes through batchLineToShell.
std::string batchToShellScript(const std::string& batchText);
// One command line of the batch language as a shell line with the same meaning.
// The shell sees only operators written here and words quoted whole: the
// commands joined by "&", "&&", "|" and "||", and the redirections "<", ">",
// ">>" and a handle copy such as "2>&1" (a lone digit before '<' or '>' is the
// handle), work as they do there; a caret makes the next byte text (an escaped
// blank still separates words), double quotes make text plain and group it into
// one word (the quotes themselves are not passed on, as a program's reading of
// its command line drops them), and every other byte stands for itself. echo
// prints its words joined by one space; cd changes the folder of the commands
// after it, and alone prints the folder; "exit", "exit N", "exit /b" and
// "exit /b N" end the batch, with the status N (its low byte) or that of the
// last command; set alone lists the variables of the environment the batch
// started with, as NAME=value lines sorted by name regardless of case (the
// listing is defined in front of the line, or once in front of the script);
// every other command word names a program, started by exec in a subshell, so
// no shell builtin, function or reserved word can be reached. A line that
// cannot be run as it stands (an operator without a command on each side other
// than a final '&', a redirection without a file name or handle, a handle copy
// after ">>", an exit status that is not one whole number, a program name
// starting with '-' that exec would take for an option, a zero byte) prints
// "Batch line not run (...): " and the line on standard error instead; the
// lines after it run as usual. The shell sees only forms it parses, so no line
// can stop the lines after it from running, except by exit.
std::string batchLineToShell(const std::string& batchLine);
// Why a batch file's bytes cannot be run ("line N holds a zero byte"), or ""
// when they can. platformStartProcess refuses such a batch file.
std::string batchTextFault(const std::string& batchText);
