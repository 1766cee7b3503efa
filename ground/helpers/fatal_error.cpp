// The fatal exit. A failure must never read as success: the status is 1.
#include "ground/helpers/fatal_error.h"

#include <cstdio>   // Required for: fopen(), fwrite(), fprintf()
#include <cstdlib>  // Required for: exit()

void fatalErrorExplained(const std::string& message, const std::string& explanation)
{
    if (FILE* file = std::fopen("ERROR.txt", "w")) {
        std::fwrite(message.data(), 1, message.size(), file);
        std::fclose(file);
    }
    std::fprintf(stderr, "Vorlak: fatal error: %s\n", explanation.c_str());
    std::exit(1);
}

void fatalError(const std::string& message) { fatalErrorExplained(message, message); }
