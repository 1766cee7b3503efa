// Fuzz target: the BMP reader on any file. A picture it accepts has the
// header's size and a buffer of that many pixels, every byte of which is read
// here; any other file ends in the fatal exit with a message.
#include "media/pictures/bmp.h"

#include "fuzz_file_input.h"

#include <cstdlib>  // Required for: free()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size);
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    try {
        readBmp(path, pixels, width, height, 3);
    } catch (const FatalExit& fatal) {
        if (fatal.message.empty()) __builtin_trap();
        return 0;
    }
    if (width <= 0 || height <= 0 || !pixels) __builtin_trap();
    unsigned sum = 0;
    for (size_t i = 0; i < size_t(width) * size_t(height) * 3; ++i) sum += pixels[i];
    std::free(pixels);
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
