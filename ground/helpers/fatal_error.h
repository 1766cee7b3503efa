// The fatal exit: leaves the message in "ERROR.txt" and ends the process.
#pragma once
#include <string>

// Writes the message alone to "ERROR.txt" in the working directory (replacing it),
// prints it on standard error and exits with status 1. When the file cannot be
// written, a second line on standard error says in which folder and why; the
// status is 1 all the same.
[[noreturn]] void fatalError(const std::string& message);
// The same, but standard error gets `explanation` in place of the message, where
// ERROR.txt keeps its fixed text and the person at the terminal needs more.
[[noreturn]] void fatalErrorExplained(const std::string& message, const std::string& explanation);
