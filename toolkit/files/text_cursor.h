/// @file
/// The text cursor reader: a whole text file in memory, read front to back by a
/// cursor as words, lines, numbers and values after an '=' sign. The cursor never
/// moves backwards and never leaves the buffer.
///
/// Classes of bytes: blank = tab, LF, CR, space; word end = zero or blank;
/// line end = zero, LF or CR.
///
/// Message of fatalError (ground/helpers/fatal_error.h): "<path>", the path as
/// given, when loadTextCursor cannot open the file.
#pragma once
#include <cstdint>  ///< Required for: int32_t
#include <cstdio>   ///< Required for: FILE
#include <string>
#include <vector>

const int TEXT_CURSOR_MAX_CHARS = 1000;  ///< longest word or line a reader returns
const int NUMBER_TOKEN_MAX_CHARS = 100;  ///< longest number text converted

/// A text in memory and the reading position in it.
struct TextCursor {
    FILE* file = nullptr;     ///< Open only while loading
    int32_t length = 0;       ///< Bytes of text
    std::vector<char> buffer; ///< The text and one zero byte after it
    int32_t cursor = 0;       ///< Index in buffer of the next byte to read; inside the text while below length
};

/// Ends the program with the path as message when the file cannot be opened
/// (fatalError: false after a handler that returns). False as well if it
/// vanished before it could be read. On false the reader is as it was.
bool loadTextCursor(TextCursor& reader, const std::string& path);
/// The same reader over a text already in memory.
void loadTextCursorFromText(TextCursor& reader, const std::string& text);

/// The rest of the current line (at most 1000 bytes); the cursor stays.
std::string peekLine(const TextCursor& reader);
/// The next word, at most 1000 bytes; "" without moving when on a word end.
std::string readWord(TextCursor& reader);
/// readWord, then past the blanks after it.
std::string readToken(TextCursor& reader);
/// The rest of the line (its first 1000 bytes), then on to the start of the next
/// non-empty line.
std::string readLine(TextCursor& reader);
/// Past the next '=' and the blanks after it, then readToken / readLine / a word
/// read with toInt / a word read with parseFloat.
///@{
std::string readValueWord(TextCursor& reader);
std::string readValueLine(TextCursor& reader);
int32_t readValueInt(TextCursor& reader);
float readValueFloat(TextCursor& reader);
///@}
/// toInt of the run of '+', '-' and digits at the cursor.
int32_t readIntToken(TextCursor& reader);
/// parseFloat of the run of '+', '-', '.' and digits, then past the blanks after it.
float readFloatToken(TextCursor& reader);
/// The same without passing the blanks.
float readFloatDigits(TextCursor& reader);
