// Fuzz target: the decimal parser and the other number and text routines on any
// bytes. parseFloat always gives a finite number, and a text of digits alone
// reads as the C library reads it, every digit counted (the largest float past
// the float range).
#include "toolkit/files/text_routines.h"

#include <cfloat>   // Required for: FLT_MAX
#include <cmath>    // Required for: isfinite(), isinf()
#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t
#include <cstdlib>  // Required for: strtof()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    float value = parseFloat(text);
    if (!std::isfinite(value)) __builtin_trap();
    if (size > 0 && text.find_first_not_of("0123456789") == std::string::npos) {
        float expected = std::strtof(text.c_str(), nullptr);
        if (std::isinf(expected)) expected = FLT_MAX;
        if (value != expected) __builtin_trap();
    }

    parseHex(text);
    toInt(text);

    std::string ints = text;
    std::vector<int32_t> intValues;
    parseIntList(ints, intValues);
    if (intValues.empty() || ints.size() != text.size()) __builtin_trap();
    std::string floats = text;
    std::vector<float> floatValues;
    parseFloatList(floats, floatValues);
    if (floatValues.size() != intValues.size()) __builtin_trap();

    // The first byte picks a separator length out of the text itself.
    size_t separatorLength = size ? 1 + data[0] % 3 : 0;
    if (separatorLength > size) separatorLength = size;
    const std::string separator = text.substr(0, separatorLength);
    const std::string rest = text.substr(separatorLength);
    std::vector<std::string> pieces;
    split(rest, separator, pieces);
    if (pieces.empty()) __builtin_trap();
    std::vector<int32_t> splitValues;
    splitToInts(rest, separator, splitValues);

    std::string trimmed = rest;
    trim(trimmed);
    if (trimmed.size() > rest.size()) __builtin_trap();
    replaceAll(rest, separator, "xy");

    fileNamePart(text);
    directoryPart(text, true);
    baseName(text);
    char buffer[16];
    copyToBuffer(text, buffer, sizeof buffer);
    copyAllToBuffer(text, buffer, sizeof buffer);
    return 0;
}
