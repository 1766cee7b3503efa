// Fuzz target: the decimal parser and the other number and text routines on any
// bytes. Checks that parseFloat stays within what its kept digits allow.
#include "toolkit/files/text_routines.h"

#include <cmath>    // Required for: isfinite(), fabs()
#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    float value = parseFloat(text);
    // An integer part of at most 23 digits and a fraction of at most 8 characters.
    if (!std::isfinite(value) || std::fabs(value) > 1.0e23f) __builtin_trap();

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
