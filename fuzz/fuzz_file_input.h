// Fuzz targets whose readers take a file name: each input is written to one
// file of the process, in the temporary folder, and read from there; the
// library's fatal exit becomes an exception the target catches, so one run goes
// on after a refused file.
#pragma once
#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t
#include <string>

// The fatal exit's message, thrown by fatalError in these targets.
struct FatalExit {
    std::string message;
};

// Writes the bytes to the process's input file and gives its path.
const std::string& writeFuzzInput(const uint8_t* data, size_t size);
