// The fatal exit. A failure must never read as success: the default's status is 1.
#include "ground/helpers/fatal_error.h"

#include <atomic>   // Required for: std::atomic
#include <cerrno>   // Required for: errno
#include <cstdio>   // Required for: fopen(), fwrite(), fprintf()
#include <cstdlib>  // Required for: exit()
#include <cstring>  // Required for: strerror()
#include <filesystem>  // Required for: current_path()
#include <system_error>

// The program's handler; null while the default is in force.
static std::atomic<FatalErrorHandler> installedHandler{nullptr};

FatalErrorHandler setFatalErrorHandler(FatalErrorHandler handler) { return installedHandler.exchange(handler); }

void fatalErrorExplained(const std::string& message, const std::string& explanation)
{
    if (FatalErrorHandler handler = installedHandler.load()) {
        handler(message.c_str());
        return;
    }
    FILE* file = std::fopen("ERROR.txt", "w");
    int reason = file ? 0 : errno;  // why ERROR.txt was not written; 0 when it was
    if (file) {
        errno = 0;
        bool written = std::fwrite(message.data(), 1, message.size(), file) == message.size();
        written = std::fclose(file) == 0 && written;
        if (!written) reason = errno ? errno : EIO;
    }
    std::fprintf(stderr, "Vorlak: fatal error: %s\n", explanation.c_str());
    if (reason) {
        std::error_code unknown;
        const std::string folder = std::filesystem::current_path(unknown).string();
        std::fprintf(stderr, "Vorlak: ERROR.txt could not be written in %s: %s\n",
                     unknown ? "the working folder" : folder.c_str(), std::strerror(reason));
    }
    std::exit(1);
}

void fatalError(const std::string& message) { fatalErrorExplained(message, message); }
