// The text cursor reader. Every byte access goes through byteAt, which reads the
// zero terminator for any position at or past the end of the text, and every
// advance stops at the end of the text.
#include "toolkit/files/text_cursor.h"

#include "ground/helpers/fatal_error.h"
#include "toolkit/files/file_routines.h"
#include "toolkit/files/text_routines.h"

// Loads a text into memory and hands it out piece by piece while the cursor moves forward. Each
// read first asks inside, whose second test also rejects a negative cursor, since size_t turns it
// into a huge index. The value readers share skipToValue and then apply a word or line reader, and
// the number readers collect a run of characters for toInt or parseFloat. The readers differ in
// where they leave the cursor, so the order of calls decides what the next one sees.
static bool inside(const TextCursor& reader)
{
    return reader.cursor < reader.length && size_t(reader.cursor) < reader.buffer.size();
}

static char byteAt(const TextCursor& reader)
{
    return inside(reader) ? reader.buffer[size_t(reader.cursor)] : '\0';
}

static bool isBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
static bool isWordEnd(char c) { return c == '\0' || isBlank(c); }
static bool isLineEnd(char c) { return c == '\0' || c == '\n' || c == '\r'; }
static bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool loadTextCursor(TextCursor& reader, const std::string& path)
{
    if (!canReadFile(path)) {
        fatalError(path);
        return false;
    }
    FileBuffer whole;
    if (!readWholeFile(whole, path)) return false;
    loadTextCursorFromText(reader, std::string(whole.data.begin(), whole.data.end()));
    return true;
}

void loadTextCursorFromText(TextCursor& reader, const std::string& text)
{
    reader.file = nullptr;
    reader.length = int32_t(text.size());
    reader.buffer.assign(text.begin(), text.end());
    // The extra zero is not counted in length, so the cursor comes to rest on it at the end of the
    // text.
    reader.buffer.push_back('\0');
    reader.cursor = 0;
}

std::string peekLine(const TextCursor& reader)
{
    std::string line;
    int32_t end = reader.length < int32_t(reader.buffer.size()) ? reader.length : int32_t(reader.buffer.size());
    // A negative cursor starts at end and gives an empty line. Taking the smaller of length and
    // buffer size keeps the index valid even if the two disagree.
    for (int32_t i = reader.cursor < 0 ? end : reader.cursor; i < end && line.size() < size_t(TEXT_CURSOR_MAX_CHARS); ++i) {
        char c = reader.buffer[size_t(i)];
        if (isLineEnd(c)) break;
        line += c;
    }
    return line;
}

std::string readWord(TextCursor& reader)
{
    std::string word;
    // A word of more than 1000 bytes is handed out in parts: the cursor stops after the first 1000
    // and the next call continues there.
    while (inside(reader) && !isWordEnd(byteAt(reader)) && word.size() < size_t(TEXT_CURSOR_MAX_CHARS)) {
        word += byteAt(reader);
        ++reader.cursor;
    }
    return word;
}

static void skipBlanks(TextCursor& reader)
{
    while (inside(reader) && isBlank(byteAt(reader))) ++reader.cursor;
}

std::string readToken(TextCursor& reader)
{
    std::string word = readWord(reader);
    skipBlanks(reader);
    return word;
}

std::string readLine(TextCursor& reader)
{
    std::string line;
    // Unlike readWord, this drops what exceeds 1000 bytes: the next loop passes the rest of the
    // line, and the one after it the whole run of line ends, empty lines included.
    while (inside(reader) && !isLineEnd(byteAt(reader)) && line.size() < size_t(TEXT_CURSOR_MAX_CHARS)) {
        line += byteAt(reader);
        ++reader.cursor;
    }
    while (inside(reader) && !isLineEnd(byteAt(reader))) ++reader.cursor;
    while (inside(reader) && (byteAt(reader) == '\n' || byteAt(reader) == '\r')) ++reader.cursor;
    return line;
}

static void skipToValue(TextCursor& reader)
{
    while (inside(reader) && byteAt(reader) != '=' && byteAt(reader) != '\0') ++reader.cursor;
    // Steps over the '=' that stopped the search. The search does not stop at line ends, so the
    // sign may stand on a later line.
    if (inside(reader)) ++reader.cursor;
    skipBlanks(reader);
}

std::string readValueWord(TextCursor& reader)
{
    skipToValue(reader);
    return readToken(reader);
}

std::string readValueLine(TextCursor& reader)
{
    skipToValue(reader);
    return readLine(reader);
}

int32_t readValueInt(TextCursor& reader)
{
    skipToValue(reader);
    return toInt(readWord(reader));
}

float readValueFloat(TextCursor& reader)
{
    skipToValue(reader);
    return parseFloat(readWord(reader));
}

// The run of number characters at the cursor, read whole; only its first
// NUMBER_TOKEN_MAX_CHARS characters are kept.
static std::string readNumberText(TextCursor& reader, bool withPoint)
{
    std::string number;
    while (inside(reader)) {
        char c = byteAt(reader);
        // Signs are accepted at any place in the run, so "1-2" is consumed as one text, from which
        // toInt takes 1. Without a number character the cursor stays and the callers return 0.
        if (!(isDigit(c) || c == '+' || c == '-' || (withPoint && c == '.'))) break;
        if (number.size() < size_t(NUMBER_TOKEN_MAX_CHARS)) number += c;
        ++reader.cursor;
    }
    return number;
}

int32_t readIntToken(TextCursor& reader)
{
    // Blanks after the number are not passed. On "12 34" a second call would stand on the space
    // and return 0, so the caller has to move on in between.
    return toInt(readNumberText(reader, false));
}

float readFloatToken(TextCursor& reader)
{
    float value = parseFloat(readNumberText(reader, true));
    skipBlanks(reader);
    return value;
}

float readFloatDigits(TextCursor& reader)
{
    return parseFloat(readNumberText(reader, true));
}
