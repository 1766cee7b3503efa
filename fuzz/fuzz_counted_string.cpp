// Fuzz target: counted and fixed string fields read from any file bytes. The first
// byte chooses the field kinds, one bit per field; texts keep their limits.
#include "toolkit/files/file_routines.h"

#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t
#include <cstdio>   // Required for: fmemopen()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    uint8_t kinds = data[0];
    FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
    if (!file) return 0;
    std::string text;
    for (size_t field = 0; field <= size; ++field) {
        bool fixed = (kinds >> (field % 8)) & 1;
        bool ok = fixed ? readFixedString(file, text) : readCountedString(file, text);
        // A fixed field without its zero byte reads as all of its 100 bytes.
        size_t limit = fixed ? size_t(FIXED_STRING_BYTES) : size_t(COUNTED_STRING_MAX_BYTES);
        if (text.size() > limit || text.find('\0') != std::string::npos) __builtin_trap();
        if (!ok || std::feof(file)) break;
    }
    closeFile(file);
    return 0;
}
