// The size a picture file declares in its header, read without decoding it:
// PNG (the IHDR chunk), JPEG (the first frame header) and BMP. The loader checks
// it before it lets a decoder allocate the pixels.
#pragma once
#include <cstdint>
#include <string>

// True, with the declared width and height, when the file starts like a PNG, a
// JPEG or a BMP and its header holds the size; false for other formats and for
// headers cut short. A BMP stored top row first (negative height) gives the
// height as a positive number.
bool readDeclaredPictureSize(const std::string& fileName, int64_t& width, int64_t& height);
