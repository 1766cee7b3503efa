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

// True when a JPEG file holds all of its data: its marker segments and scans,
// walked from the start, reach the end-of-image marker before the file ends. A
// file cut short ends inside a segment or a scan (the decoder then fills the
// rest of the picture and says nothing). False too for a file that cannot be read.
bool jpegReachesItsEnd(const std::string& fileName);
