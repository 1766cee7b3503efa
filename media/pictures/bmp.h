// Own reader and writer of uncompressed 24-bit BMP pictures: a 54-byte header followed at
// once by B,G,R rows, bottom row first, each padded to a multiple of 4 bytes.
// Buffers are C heap blocks (malloc/free), R,G,B, top row first, rows packed.
//
// Messages of fatalError (ground/helpers/fatal_error.h); after a handler that
// returns, the routine that gave one returns false:
//   "<file>"                                   missing, or no regular readable file
//   "Oups ! BMP != 54... I did it again!"      shorter than the 54-byte header
//   "<file>: BMP size W x H is negative; only bottom-up 24-bit BMP is read"
//   "FOUTAGE DE GUEULE !!!!!"                  a picture of no pixels
//   "<file>: BMP of W x H pixels needs N bytes but the file holds M"
//   "<file>: BMP size W x H is too large to load"
//   "<file>: not enough memory for a BMP of W x H"
//   "Not enough memory to flip a picture of W x H"
#pragma once
#include <cstdint>
#include <string>

const int BMP_HEADER_SIZE = 54;

// Width and height from the header (bytes 18-21 and 22-25, little-endian; a
// shorter file gives what it has, zeros for the rest). A missing file is fatal;
// false then, width and height 0.
bool readBmpSize(const std::string& fileName, int& width, int& height);
// Reads the picture into a new buffer. A file too short for the rows its header
// declares is fatal, with the file's name, the size and both lengths, and so is a
// picture of more than 4096 x 4096 pixels' worth of bytes. False after a fatal
// message: pixels null (nothing to free), width and height 0.
bool readBmp(const std::string& fileName, uint8_t*& pixels, int& width, int& height, int bytesPerPixel);
// Replaces the buffer by one with the rows in reverse order and frees the old
// one. False, the buffer as it was and still the caller's, when memory runs out.
bool flipRows(uint8_t*& pixels, int width, int height, int bytesPerPixel);
// Writes R,G,B pixels, top row first, rows packed, as a 24-bit BMP of width x
// height (both 1 or more). False, and no file left behind, when the file cannot
// be written whole or the size is not legal.
bool writeBmp(const std::string& fileName, const uint8_t* pixels, int width, int height);
