// The fatal exit. A failure must never read as success: the status is 1.
#include "ground/helpers/fatal_error.h"

#include <cstdio>   // Required for: fopen(), fwrite(), fprintf()
#include <cstdlib>  // Required for: exit()

void fatalError(const std::string& message)
{
    if (FILE* file = std::fopen("ERROR.txt", "w")) {
        std::fwrite(message.data(), 1, message.size(), file);
        std::fclose(file);
    }
    std::fprintf(stderr, "Vorlak: fatal error: %s\n", message.c_str());
    std::exit(1);
}
