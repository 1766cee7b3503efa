// Fuzz target: the text cursor readers in any order over any text. The first byte
// says how many of the following bytes are reader choices; the rest is the text.
// The cursor must never move backwards nor leave the buffer.
#include "toolkit/files/text_cursor.h"

#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t

static void readOnce(TextCursor& reader, uint8_t choice)
{
    switch (choice % 13) {
    case 0: peekLine(reader); break;
    case 1: readWord(reader); break;
    case 2: readToken(reader); break;
    case 3: readLine(reader); break;
    case 4: readValueWord(reader); break;
    case 5: readValueLine(reader); break;
    case 6: readValueInt(reader); break;
    case 7: readValueFloat(reader); break;
    case 8: readIntToken(reader); break;
    case 9: readFloatToken(reader); break;
    case 10: readFloatDigits(reader); break;
    case 11: if (readWord(reader).size() > size_t(TEXT_CURSOR_MAX_CHARS)) __builtin_trap(); break;
    default: if (readLine(reader).size() > size_t(TEXT_CURSOR_MAX_CHARS)) __builtin_trap(); break;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    size_t choiceCount = data[0] % 64;
    if (choiceCount > size - 1) choiceCount = size - 1;
    const uint8_t* choices = data + 1;
    const std::string text(reinterpret_cast<const char*>(data + 1 + choiceCount), size - 1 - choiceCount);

    TextCursor reader;
    loadTextCursorFromText(reader, text);
    for (size_t i = 0; i < choiceCount; ++i) {
        int32_t before = reader.cursor;
        readOnce(reader, choices[i]);
        if (reader.cursor < before || reader.cursor > reader.length) __builtin_trap();
    }

    // Token by token to the end, as a loader would; a zero byte stops the words.
    for (size_t steps = 0; reader.cursor < reader.length && steps <= text.size(); ++steps) {
        int32_t before = reader.cursor;
        readToken(reader);
        readLine(reader);
        if (reader.cursor == before) ++reader.cursor;
    }
    if (reader.cursor > reader.length) __builtin_trap();
    return 0;
}
