// Small file and text helpers shared by the picture loader and the toolkits.
#pragma once
#include <string>

// True when the name is a regular file (symbolic links followed) that can be
// opened for reading; directories, FIFOs and devices read as missing.
bool fileExists(const std::string& fileName);
// Why fileExists is false, for a message: "missing", "not a regular file" or
// "cannot be read: <the system's reason>"; "" when it is true.
std::string fileProblem(const std::string& fileName);
// Characters after the last '.' found at index 1 or later; "" when there is none
// or the name ends with it. Case is kept.
std::string fileExtension(const std::string& fileName);
// In place, ASCII letters only (C locale).
void toLowerCase(std::string& text);
void toUpperCase(std::string& text);
