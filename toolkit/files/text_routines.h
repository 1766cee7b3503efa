/// @file
/// Text, path and number routines of the file and text toolkit: splitting, trimming,
/// replacing and comparing byte strings, taking paths apart ('/' and '\' both
/// separate directories), and the toolkit's own decimal parser, which takes '.' and
/// ',' alike as the decimal separator.
#pragma once
#include <cstddef>  ///< Required for: size_t
#include <cstdint>  ///< Required for: int32_t
#include <string>
#include <vector>

/// Appends the pieces of text between occurrences of separator. Empty pieces before
/// the first occurrence or between two are dropped; the piece after the last one is
/// kept even when empty. Without an occurrence (or with an empty separator) the
/// whole text is appended.
void split(const std::string& text, const std::string& separator, std::vector<std::string>& pieces);
/// In place: removes leading and trailing spaces, CR and LF (not tabs). A text made
/// only of them is left unchanged.
void trim(std::string& text);
/// Every occurrence of from replaced by to, searching on after each inserted to.
/// An empty from changes nothing.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
/// True when one text is a prefix of the other.
bool prefixEquals(const std::string& a, const std::string& b);
/// True when the byte occurs in the text.
bool containsChar(const std::string& text, char character);
std::string toLowerCopy(const std::string& text);  ///< A lower-case copy; ASCII letters only.
char lowerChar(char character);                    ///< The lower-case letter; ASCII letters only.
/// Copies the text up to its first zero byte, then a zero byte, into the caller's
/// buffer of bufferSize bytes; at most bufferSize - 1 text bytes are copied.
void copyToBuffer(const std::string& text, char* buffer, size_t bufferSize);
/// The same with every byte of the text, zero bytes included.
void copyAllToBuffer(const std::string& text, char* buffer, size_t bufferSize);
/// "x y z " with each number as "%.2f".
std::string formatVec3(float x, float y, float z);

/// The text after the last separator; the whole path without one.
std::string fileNamePart(const std::string& path);
/// The text before the last separator, then "\" if withSeparator; "" without one.
std::string directoryPart(const std::string& path, bool withSeparator);
/// The text before the last '.' at index 1 or later; the whole path without one.
std::string stripExtension(const std::string& path);
/// fileNamePart of stripExtension of the path.
std::string baseName(const std::string& path);

/// Sign only at the very start ('-', then an optional '+'), then everything up to
/// the first digit is passed over; an integer part of digits and '-', and after '.'
/// or ',' a fraction of digits, '.', ',' and '-' of which the first 8 characters
/// count. Every digit of the integer part counts, and the number is rounded once
/// to the nearest float, so "0.99999999" reads 1, "3000000000" reads 3e9 and 39
/// digits 34 followed by zeros read 3.4e38; past the float range it reads the
/// largest float, of its sign. "1.2.3" reads 1.2; a text without digits reads 0.
float parseFloat(const std::string& text);
/// Hexadecimal digits, either case; -1 on any other character; "" gives 0.
int32_t parseHex(const std::string& text);
/// The C library's atoi reading (leading blanks, one sign, digits), saturated at the
/// int32 limits instead of wrapping: "3000000000" gives 2147483647.
int32_t toInt(const std::string& text);
/// In place, every character other than a digit, '.', ',' or '-' becomes a space;
/// then the text is split at " " and each piece read with toInt (an empty last piece
/// reads 0). values is emptied first.
void parseIntList(std::string& text, std::vector<int32_t>& values);
/// The same, reading each piece with parseFloat.
void parseFloatList(std::string& text, std::vector<float>& values);
/// split, trim each piece, and append toInt of every piece that is not empty.
void splitToInts(const std::string& text, const std::string& separator, std::vector<int32_t>& values);
