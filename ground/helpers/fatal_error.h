// The fatal exit: leaves the message in "ERROR.txt" and ends the process.
#pragma once
#include <string>

// Writes the message alone to "ERROR.txt" in the working directory (replacing it),
// prints it on standard error and exits with status 1. Also exits 1 when the file
// cannot be created.
[[noreturn]] void fatalError(const std::string& message);
