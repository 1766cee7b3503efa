// The BMP reader and writer: files and heap buffers only, no GL.
#include "media/pictures/bmp.h"

#include <cstdio>   // Required for: fopen(), fread()
#include <cstdlib>  // Required for: calloc(), malloc(), free()
#include <cstring>  // Required for: memcpy()

#include "ground/helpers/fatal_error.h"
#include "ground/helpers/file_names.h"

// Largest pixel area accepted, in bytes (4096 x 4096 pixels of 3 bytes); beyond
// it the allocation is refused, so that no file makes the reader ask for more.
static const int64_t BMP_MAX_BYTES = int64_t(4096) * 4096 * 3;

static int32_t readLittleInt32(const uint8_t* bytes)
{
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

// False, with the file closed, when a whole header is asked for and not there.
static bool readHeader(FILE* file, int& width, int& height, bool mustBeWhole)
{
    uint8_t header[BMP_HEADER_SIZE] = {};
    size_t got = std::fread(header, 1, BMP_HEADER_SIZE, file);
    if (mustBeWhole && got != size_t(BMP_HEADER_SIZE)) {
        std::fclose(file);
        fatalError("Oups ! BMP != 54... I did it again!");
        return false;
    }
    width = readLittleInt32(header + 18);
    height = readLittleInt32(header + 22);
    return true;
}

// Length of the open file in bytes (-1 if it cannot be told); the position is
// kept.
static int64_t fileLength(FILE* file)
{
    long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    long length = std::ftell(file);
    std::fseek(file, position, SEEK_SET);
    return length;
}

// The open file, or null after the file's name went to the fatal exit.
static FILE* openBmp(const std::string& fileName)
{
    FILE* file = fileExists(fileName) ? std::fopen(fileName.c_str(), "rb") : nullptr;
    if (!file) fatalError(fileName);
    return file;
}

bool readBmpSize(const std::string& fileName, int& width, int& height)
{
    width = 0;
    height = 0;
    FILE* file = openBmp(fileName);
    if (!file) return false;
    readHeader(file, width, height, false);
    std::fclose(file);
    return true;
}

// The checks and the read of readBmp; on false nothing is left allocated.
static bool readBmpRows(const std::string& fileName, uint8_t*& pixels, int& width, int& height, int bytesPerPixel)
{
    FILE* file = openBmp(fileName);
    if (!file) return false;
    if (!readHeader(file, width, height, true)) return false;
    if (width < 0 || height < 0) {
        std::fclose(file);
        fatalError(fileName + ": BMP size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is negative; only bottom-up 24-bit BMP is read");
        return false;
    }
    // In unsigned 64 bits: for sizes up to 0x7FFFFFFF x 0x7FFFFFFF the area and
    // the file length it needs (below 1.4e19) fit there, not in int64_t.
    uint64_t rowBytes64 = uint64_t(width) * 3;
    uint64_t size = uint64_t(height) * rowBytes64;
    if (size == 0) {
        std::fclose(file);
        fatalError("FOUTAGE DE GUEULE !!!!!");
        return false;
    }
    // Every row but the last is padded to a multiple of 4 bytes in the file.
    uint64_t neededBytes = BMP_HEADER_SIZE + (uint64_t(height) - 1) * ((rowBytes64 + 3) / 4 * 4) + rowBytes64;
    int64_t fileBytes = fileLength(file);
    if (fileBytes < 0 || uint64_t(fileBytes) < neededBytes) {
        std::fclose(file);
        fatalError(fileName + ": BMP of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels needs " + std::to_string(neededBytes) + " bytes but the file holds " +
                   std::to_string(fileBytes));
        return false;
    }
    if (size > uint64_t(BMP_MAX_BYTES)) {
        std::fclose(file);
        fatalError(fileName + ": BMP size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is too large to load");
        return false;
    }
    // calloc: should the file shrink while it is read, the missing rows read as zeros.
    pixels = static_cast<uint8_t*>(std::calloc(size_t(size), 1));
    if (!pixels) {
        std::fclose(file);
        fatalError(fileName + ": not enough memory for a BMP of " + std::to_string(width) + " x " +
                   std::to_string(height));
        return false;
    }
    size_t rowBytes = size_t(rowBytes64);
    int padding = (4 - int(rowBytes % 4)) % 4;
    for (int row = 0; row < height; row++) {
        std::fread(pixels + rowBytes * row, 1, rowBytes, file);
        uint8_t discard[3];
        std::fread(discard, 1, size_t(padding), file);
    }
    for (uint64_t i = 0; i < size; i += 3) {
        uint8_t blue = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = blue;
    }
    std::fclose(file);
    if (flipRows(pixels, width, height, bytesPerPixel)) return true;
    std::free(pixels);
    return false;
}

bool readBmp(const std::string& fileName, uint8_t*& pixels, int& width, int& height, int bytesPerPixel)
{
    pixels = nullptr;
    width = 0;
    height = 0;
    if (readBmpRows(fileName, pixels, width, height, bytesPerPixel)) return true;
    pixels = nullptr;
    width = 0;
    height = 0;
    return false;
}

bool flipRows(uint8_t*& pixels, int width, int height, int bytesPerPixel)
{
    size_t rowBytes = size_t(width) * bytesPerPixel;
    uint8_t* flipped = static_cast<uint8_t*>(std::malloc(rowBytes * height));
    if (!flipped) {
        fatalError("Not enough memory to flip a picture of " + std::to_string(width) + " x " +
                   std::to_string(height));
        return false;
    }
    for (int row = 0; row < height; row++)
        std::memcpy(flipped + rowBytes * row, pixels + rowBytes * (height - 1 - row), rowBytes);
    std::free(pixels);
    pixels = flipped;
    return true;
}

static void putLittleInt32(uint8_t* bytes, uint32_t value)
{
    for (int k = 0; k < 4; k++) bytes[k] = uint8_t(value >> (8 * k));
}

bool writeBmp(const std::string& fileName, const uint8_t* pixels, int width, int height)
{
    if (width < 1 || height < 1 || int64_t(width) * height * 3 > BMP_MAX_BYTES) return false;
    const int64_t rowBytes = int64_t(width) * 3;
    const int64_t paddedRowBytes = (rowBytes + 3) / 4 * 4;
    uint8_t header[BMP_HEADER_SIZE] = {'B', 'M'};
    putLittleInt32(header + 2, uint32_t(BMP_HEADER_SIZE + paddedRowBytes * height));  // file size
    putLittleInt32(header + 10, BMP_HEADER_SIZE);  // where the pixels start
    putLittleInt32(header + 14, 40);               // size of the information header
    putLittleInt32(header + 18, uint32_t(width));
    putLittleInt32(header + 22, uint32_t(height));
    header[26] = 1;   // one plane
    header[28] = 24;  // bits per pixel, no compression
    putLittleInt32(header + 34, uint32_t(paddedRowBytes * height));
    FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file) return false;
    bool whole = std::fwrite(header, 1, BMP_HEADER_SIZE, file) == size_t(BMP_HEADER_SIZE);
    uint8_t* row = static_cast<uint8_t*>(std::calloc(size_t(paddedRowBytes), 1));
    whole = whole && row;
    // Bottom row first, each pixel B,G,R.
    for (int y = height - 1; whole && y >= 0; y--) {
        const uint8_t* source = pixels + y * rowBytes;
        for (int x = 0; x < width; x++) {
            row[3 * x] = source[3 * x + 2];
            row[3 * x + 1] = source[3 * x + 1];
            row[3 * x + 2] = source[3 * x];
        }
        whole = std::fwrite(row, 1, size_t(paddedRowBytes), file) == size_t(paddedRowBytes);
    }
    std::free(row);
    if (std::fclose(file) != 0) whole = false;
    if (!whole) std::remove(fileName.c_str());
    return whole;
}
