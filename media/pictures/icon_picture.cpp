// Window icons through libpng's simplified reader.
#include "media/pictures/icon_picture.h"

#include <png.h>

// Takes the size from the PNG header, decodes into a local buffer and hands that over only after
// decoding succeeds, so a failed decode leaves the outputs as cleared at the start.
bool decodeIconPicture(const unsigned char* pngBytes, size_t byteCount, std::vector<uint32_t>& pixels, int& widthPx,
                       int& heightPx)
{
    pixels.clear();
    widthPx = heightPx = 0;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, pngBytes, byteCount)) return false;
    // libpng's B,G,R,A bytes are 0xAARRGGBB numbers on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    // One number per pixel: 16 x 16 gives 256 elements, 1024 bytes, which fits the packed rows
    // that stride 0 asks for below.
    std::vector<uint32_t> decoded(size_t(image.width) * size_t(image.height));
    if (!png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "BGRA bytes read as 0xAARRGGBB numbers");
    widthPx = int(image.width);
    heightPx = int(image.height);
    pixels.swap(decoded);
    return true;
}
