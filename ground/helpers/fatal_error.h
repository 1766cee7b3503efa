// The fatal exit: by default leaves the message in "ERROR.txt" and ends the
// process; a program that wants its failures back installs a handler of its own.
#pragma once
#include <string>

// A program's own handler of failures. It receives the message byte for byte as
// the default would write it to ERROR.txt (Latin-1 bytes, ended by a zero byte).
// It may end the process or throw; when it returns, the routine that failed
// returns its failure value, as each routine's header says.
using FatalErrorHandler = void (*)(const char* message);

// Installs the handler that fatalError calls from now on and returns the one in
// force before (null for the default). A null handler puts the default back.
// May be called from any thread; the handler runs on the thread that failed.
FatalErrorHandler setFatalErrorHandler(FatalErrorHandler handler);

// Hands the message to the installed handler and returns when it does. Without
// one (the default): writes the message alone to "ERROR.txt" in the working
// directory (replacing it), prints it on standard error and exits with status 1.
// When the file cannot be written, a second line on standard error says in which
// folder and why; the status is 1 all the same.
void fatalError(const std::string& message);
// The same, but the default prints `explanation` on standard error in place of
// the message, where ERROR.txt keeps its fixed text and the person at the
// terminal needs more. An installed handler receives the message only.
void fatalErrorExplained(const std::string& message, const std::string& explanation);
