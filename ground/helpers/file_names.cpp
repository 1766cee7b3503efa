#include "ground/helpers/file_names.h"

#include <sys/stat.h>  // Required for: stat(), S_ISREG

#include <cctype>  // Required for: tolower(), toupper()
#include <cerrno>   // Required for: errno
#include <cstring>  // Required for: strerror()
#include <cstdio>  // Required for: fopen()

std::string fileProblem(const std::string& fileName)
{
    // Asked before opening: opening a FIFO for reading waits for a writer, and a
    // directory opens for reading on Linux.
    struct stat info;
    if (::stat(fileName.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? "missing" : std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    FILE* file = std::fopen(fileName.c_str(), "r");
    if (!file) return std::string("cannot be read: ") + std::strerror(errno);
    std::fclose(file);
    return "";
}

bool fileExists(const std::string& fileName) { return fileProblem(fileName).empty(); }

std::string fileExtension(const std::string& fileName)
{
    if (fileName.size() <= 1) return "";
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == fileName.size()) return "";
    return fileName.substr(dot + 1);
}

void toLowerCase(std::string& text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
}

void toUpperCase(std::string& text)
{
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
}
