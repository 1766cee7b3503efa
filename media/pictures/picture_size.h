// What a picture file is and the size its header declares, read without
// decoding it: PNG (the IHDR chunk), JPEG (the first frame header) and BMP. The
// loader decides by these bytes, before it lets a decoder allocate the pixels.
#pragma once
#include <cstdint>
#include <string>

enum PictureFormat { PICTURE_UNKNOWN, PICTURE_PNG, PICTURE_JPEG, PICTURE_BMP };

// The format the file starts like, with the declared width and height; unknown
// for other formats, for headers cut short and for files that cannot be read. A
// BMP stored top row first (negative height) gives the height as a positive
// number.
PictureFormat readPictureHeader(const std::string& fileName, int64_t& width, int64_t& height);
