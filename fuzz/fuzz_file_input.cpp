// The input file of the file-reading fuzz targets, and their fatal exit.
#include "fuzz_file_input.h"

#include "ground/helpers/fatal_error.h"

#include <unistd.h>  // Required for: getpid()

#include <cstdio>   // Required for: fopen(), fwrite(), fclose(), remove()
#include <cstdlib>  // Required for: getenv(), abort(), atexit()

// Replaces the library's fatal exit (the linker then takes none from it).
void fatalError(const std::string& message)
{
    throw FatalExit{message};
}

const std::string& writeFuzzInput(const uint8_t* data, size_t size)
{
    // Kept on the heap for the whole run, so the exit handler can still read it.
    static const std::string* const path = [] {
        const char* folder = std::getenv("TMPDIR");
        const std::string* made = new std::string(std::string(folder && *folder ? folder : "/tmp") +
                                                  "/vorlak-fuzz-input-" + std::to_string(::getpid()));
        std::atexit([] { std::remove(path->c_str()); });
        return made;
    }();
    FILE* file = std::fopen(path->c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
    return *path;
}
