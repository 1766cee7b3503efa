// The input file of the file-reading fuzz targets, and their fatal exit.
#include "fuzz_file_input.h"

#include "media/fatal_error.h"

#include <unistd.h>  // Required for: getpid()

#include <cstdio>   // Required for: fopen(), fwrite(), fclose()
#include <cstdlib>  // Required for: getenv(), abort()

// Replaces the library's fatal exit (the linker then takes none from it).
void fatalError(const std::string& message)
{
    throw FatalExit{message};
}

const std::string& writeFuzzInput(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/vorlak-fuzz-input-" + std::to_string(::getpid());
    }();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
    return path;
}
