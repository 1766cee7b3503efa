// Fuzz target: the picture-header reader (PNG, JPEG, BMP) on any file. A size
// it gives comes from one header field of at most 32 bits.
#include "media/pictures/picture_size.h"

#include "fuzz_file_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size);
    int64_t width = -1, height = -1;
    if (readPictureHeader(path, width, height) != PICTURE_UNKNOWN) {
        const int64_t limit = int64_t(0xFFFFFFFF);
        if (width < -limit || height < 0 || width > limit || height > limit) __builtin_trap();
    }
    return 0;
}
