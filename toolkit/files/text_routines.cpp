// Text, path and number routines. All text is Latin-1 bytes; "letters" are the
// ASCII ones. Nothing here touches files.
#include "toolkit/files/text_routines.h"

#include <cfloat>   // Required for: FLT_MAX
#include <cstdio>   // Required for: snprintf()
#include <cstdint>  // Required for: INT32_MIN, INT32_MAX
#include <cstdlib>  // Required for: strtof(), strtod()
#include <cstring>  // Required for: memcpy()

// A fraction longer than this is read whole but only its first characters are
// converted; the integer part counts every digit.
static const size_t FLOAT_FRACTION_CHARS = 8;

// Pieces are appended, not replaced. Empty pieces before a separator are dropped, but the text
// after the last separator is added even when empty: "a,,b," gives "a", "b" and "", and "a=" gives
// two pieces where "=b" gives one.
void split(const std::string& text, const std::string& separator, std::vector<std::string>& pieces)
{
    if (separator.empty() || text.find(separator) == std::string::npos) {
        pieces.push_back(text);
        return;
    }
    size_t position = 0;
    size_t found;
    while ((found = text.find(separator, position)) != std::string::npos) {
        if (found > position) pieces.push_back(text.substr(position, found - position));
        position = found + separator.size();
    }
    pieces.push_back(text.substr(position));
}

static bool isTrimmed(char c) { return c == ' ' || c == '\r' || c == '\n'; }

void trim(std::string& text)
{
    size_t first = 0;
    while (first < text.size() && isTrimmed(text[first])) ++first;
    // A text of only trimmed characters is left unchanged. Past this return at least one other
    // character exists, which stops the backward loop before it runs off the start. Tabs are not
    // trimmed.
    if (first == text.size()) return;
    size_t last = text.size() - 1;
    while (isTrimmed(text[last])) --last;
    text = text.substr(first, last - first + 1);
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty()) return text;
    std::string result = text;
    size_t position = 0;
    while ((position = result.find(from, position)) != std::string::npos) {
        result.replace(position, from.size(), to);
        // Continues behind the inserted text, so replacing "a" by "aa" ends instead of finding its
        // own output again.
        position += to.size();
    }
    return result;
}

bool prefixEquals(const std::string& a, const std::string& b)
{
    // Only the shorter length is compared, so the order of the arguments does not matter and an
    // empty text matches everything.
    size_t count = a.size() < b.size() ? a.size() : b.size();
    return a.compare(0, count, b, 0, count) == 0;
}

bool containsChar(const std::string& text, char character)
{
    return text.find(character) != std::string::npos;
}

char lowerChar(char character)
{
    return character >= 'A' && character <= 'Z' ? char(character + 32) : character;
}

std::string toLowerCopy(const std::string& text)
{
    std::string result = text;
    for (char& c : result) c = lowerChar(c);
    return result;
}

static void copyBytes(const char* bytes, size_t count, char* buffer, size_t bufferSize)
{
    // A size of 0 must be caught first, because bufferSize - 1 would wrap to a huge value and lift
    // the limit below.
    if (!buffer || bufferSize == 0) return;
    if (count > bufferSize - 1) count = bufferSize - 1;
    std::memcpy(buffer, bytes, count);
    buffer[count] = '\0';
}

void copyToBuffer(const std::string& text, char* buffer, size_t bufferSize)
{
    // Stops at the first zero byte, whereas copyAllToBuffer also copies what follows one.
    size_t zero = text.find('\0');
    copyBytes(text.data(), zero == std::string::npos ? text.size() : zero, buffer, bufferSize);
}

void copyAllToBuffer(const std::string& text, char* buffer, size_t bufferSize)
{
    copyBytes(text.data(), text.size(), buffer, bufferSize);
}

std::string formatVec3(float x, float y, float z)
{
    // Large enough for the longest floats: a sign, 39 digits, the point, two decimals and a space
    // make 44 characters, so three values need 132 and the terminator.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.2f %.2f %.2f ", double(x), double(y), double(z));
    return buffer;
}

static size_t lastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

std::string fileNamePart(const std::string& path)
{
    size_t separator = lastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string directoryPart(const std::string& path, bool withSeparator)
{
    size_t separator = lastSeparator(path);
    if (separator == std::string::npos) return "";
    // The separator added is a backslash whichever one the path used: "a/b.tmp" gives "a\".
    return path.substr(0, separator) + (withSeparator ? "\\" : "");
}

std::string stripExtension(const std::string& path)
{
    size_t dot = path.rfind('.');
    // A dot in first place is not taken as the start of an extension, so ".cfg" stays whole
    // instead of becoming empty.
    if (dot == std::string::npos || dot == 0) return path;
    return path.substr(0, dot);
}

std::string baseName(const std::string& path)
{
    return fileNamePart(stripExtension(path));
}

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the digits at the start of the text (0 for none), in double.
// The digits at the start of the text, without the zeros in front of them.
static std::string leadingDigitRun(const std::string& text)
{
    size_t end = 0;
    while (end < text.size() && isDigit(text[end])) ++end;
    size_t first = 0;
    while (first < end && text[first] == '0') ++first;
    return text.substr(first, end - first);
}

// The nearest float, or the largest one for a value past the float range.
static float toFloatRange(double value)
{
    if (value > double(FLT_MAX)) return FLT_MAX;
    if (value < -double(FLT_MAX)) return -FLT_MAX;
    return float(value);
}

float parseFloat(const std::string& text)
{
    size_t n = text.size();
    size_t position = 0;
    float sign = 1.0f;
    if (position < n && text[position] == '-') {
        sign = -1.0f;
        ++position;
    }
    if (position < n && text[position] == '+') ++position;
    while (position < n && !isDigit(text[position])) ++position;

    size_t integerStart = position;
    while (position < n && (isDigit(text[position]) || text[position] == '-')) ++position;
    const std::string integerDigits = leadingDigitRun(text.substr(integerStart, position - integerStart));

    std::string fraction;
    if (position < n && (isDigit(text[position]) || text[position] == '.' ||
                         text[position] == ',' || text[position] == '-')) {
        ++position;
        while (position < n && (isDigit(text[position]) || text[position] == '.' ||
                                text[position] == ',' || text[position] == '-')) {
            if (fraction.size() < FLOAT_FRACTION_CHARS) fraction += text[position];
            ++position;
        }
    }

    if (!fraction.empty() && fraction[0] == '-') {
        // A fraction read as a negative whole number is added as it is.
        double integer = integerDigits.empty() ? 0.0 : std::strtod(integerDigits.c_str(), nullptr);
        return toFloatRange(double(sign) * (integer + double(toInt(fraction))));
    }
    // Every digit of the integer part and those of the counted fraction, as one
    // decimal number rounded once to the nearest float. Digits and an exponent
    // alone, so no locale's decimal point comes into it.
    std::string fractionDigits;
    for (size_t i = 0; i < fraction.size() && isDigit(fraction[i]); ++i) fractionDigits += fraction[i];
    const std::string digits = integerDigits + fractionDigits;
    if (digits.find_first_not_of('0') == std::string::npos) return sign * 0.0f;
    const std::string decimal = digits + "e-" + std::to_string(fractionDigits.size());
    return toFloatRange(double(sign) * double(std::strtof(decimal.c_str(), nullptr)));
}

// Works from the last digit to the first: "1F" is 15 + 16 * 1 = 31. An empty text gives 0, and a
// character that is no hex digit, such as the 'x' of a prefix, gives -1.
int32_t parseHex(const std::string& text)
{
    uint32_t sum = 0;
    uint32_t weight = 1;
    for (size_t i = text.size(); i-- > 0;) {
        char c = text[i];
        uint32_t value;
        if (c >= '0' && c <= '9') {
            value = uint32_t(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            value = uint32_t(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            value = uint32_t(c - 'a' + 10);
        } else {
            return -1;
        }
        sum += weight * value;
        // Unsigned arithmetic wraps, so after eight digits the weight is 0 and digits further left
        // add nothing, though they are still checked.
        weight *= 16;
    }
    return int32_t(sum);
}

// Skips leading white space, takes one optional sign and stops at the first character that is not
// a digit; without digits the result is 0. Values out of range are held at the nearest limit.
int32_t toInt(const std::string& text)
{
    size_t position = 0;
    while (position < text.size() && (text[position] == ' ' || (text[position] >= '\t' && text[position] <= '\r'))) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
        negative = text[position] == '-';
        ++position;
    }
    // Accumulated as a negative number, whose range reaches INT32_MIN.
    int64_t value = 0;
    for (; position < text.size() && isDigit(text[position]); ++position) {
        value = value * 10 - (text[position] - '0');
        if (value < INT32_MIN) {
            // Clamping at each digit keeps the int64_t from overflowing however long the number
            // is. A negative number goes on with the loop and is clamped again by further digits.
            value = INT32_MIN;
            if (!negative) return INT32_MAX;
        }
    }
    if (negative) return int32_t(value);
    // The text "2147483648" accumulates to exactly INT32_MIN and so passes the test in the loop;
    // its positive form does not fit and becomes INT32_MAX.
    return value < -INT32_MAX ? INT32_MAX : int32_t(-value);
}

// Blanks out everything but digits, '.', ',' and '-', then splits at spaces.
static std::vector<std::string> numberPieces(std::string& text)
{
    // Works on the caller's text, which stays changed after parseIntList and parseFloatList. "3 x
    // 4" becomes "3   4" and splits into "3" and "4".
    for (char& c : text) {
        if (!isDigit(c) && c != '.' && c != ',' && c != '-') c = ' ';
    }
    std::vector<std::string> pieces;
    split(text, " ", pieces);
    return pieces;
}

void parseIntList(std::string& text, std::vector<int32_t>& values)
{
    values.clear();
    // A comma does not separate values here: "1,2" is one piece, read as 1 by toInt and as 1.2 in
    // parseFloatList. An empty text still forms one piece and gives a single 0.
    for (const std::string& piece : numberPieces(text)) values.push_back(toInt(piece));
}

void parseFloatList(std::string& text, std::vector<float>& values)
{
    values.clear();
    for (const std::string& piece : numberPieces(text)) values.push_back(parseFloat(piece));
}

void splitToInts(const std::string& text, const std::string& separator, std::vector<int32_t>& values)
{
    std::vector<std::string> pieces;
    split(text, separator, pieces);
    for (std::string& piece : pieces) {
        trim(piece);
        // Values are added to those already in the list, unlike in parseIntList. Empty pieces are
        // skipped, so the separator at the end of "1,2," adds no 0.
        if (!piece.empty()) values.push_back(toInt(piece));
    }
}
