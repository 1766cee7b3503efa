// The fatal exit. A failure must never read as success: the default's status is 1.
#include "ground/helpers/fatal_error.h"

#include <atomic>   // Required for: std::atomic
#include <cstdio>   // Required for: fopen(), fwrite(), fprintf()
#include <cstdlib>  // Required for: exit()

// The program's handler; null while the default is in force.
static std::atomic<FatalErrorHandler> installedHandler{nullptr};

FatalErrorHandler setFatalErrorHandler(FatalErrorHandler handler) { return installedHandler.exchange(handler); }

void fatalErrorExplained(const std::string& message, const std::string& explanation)
{
    if (FatalErrorHandler handler = installedHandler.load()) {
        handler(message.c_str());
        return;
    }
    if (FILE* file = std::fopen("ERROR.txt", "w")) {
        std::fwrite(message.data(), 1, message.size(), file);
        std::fclose(file);
    }
    std::fprintf(stderr, "Vorlak: fatal error: %s\n", explanation.c_str());
    std::exit(1);
}

void fatalError(const std::string& message) { fatalErrorExplained(message, message); }
