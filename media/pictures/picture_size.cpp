// Picture headers: the PNG signature and IHDR chunk, the JPEG marker segments up
// to the first start-of-frame, the BMP file and information headers. Only the
// bytes that hold the size are read.
#include "media/pictures/picture_size.h"

#include <cstdio>   // Required for: fopen(), fread(), fseek()
#include <cstring>  // Required for: memcmp()

namespace {

uint32_t bigEndian16(const uint8_t* bytes) { return uint32_t(bytes[0]) << 8 | bytes[1]; }

uint32_t bigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

int32_t littleEndian32(const uint8_t* bytes)
{
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

bool readBytes(FILE* file, uint8_t* bytes, size_t count) { return std::fread(bytes, 1, count, file) == count; }

// Markers C0 to CF that start a frame: every one but C4 (Huffman tables), C8
// (reserved) and CC (arithmetic coding conditioning).
bool isStartOfFrame(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments after the start-of-image marker up to the first frame
// header, whose bytes 3-4 and 5-6 hold the height and the width.
bool readJpegSize(FILE* file, int64_t& width, int64_t& height)
{
    for (;;) {
        uint8_t byte = 0;
        if (!readBytes(file, &byte, 1)) return false;
        if (byte != 0xFF) return false;
        uint8_t marker = 0xFF;
        while (marker == 0xFF) {  // fill bytes may precede a marker
            if (!readBytes(file, &marker, 1)) return false;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;                 // image end, scan start
        uint8_t lengthBytes[2];
        if (!readBytes(file, lengthBytes, 2)) return false;
        uint32_t length = bigEndian16(lengthBytes);
        if (length < 2) return false;
        if (isStartOfFrame(marker)) {
            uint8_t frame[5];
            if (length < 2 + sizeof frame || !readBytes(file, frame, sizeof frame)) return false;
            height = bigEndian16(frame + 1);
            width = bigEndian16(frame + 3);
            return true;
        }
        if (std::fseek(file, long(length - 2), SEEK_CUR) != 0) return false;
    }
}

// Reads one byte into byte; false at the end of the file.
bool nextByte(FILE* file, int& byte)
{
    byte = std::fgetc(file);
    return byte != EOF;
}

// From after a start-of-scan segment: the entropy-coded data, where 0xFF is
// followed by 0 (a data byte) or by a restart marker, up to the next other
// marker, whose code is left in marker.
bool skipScanData(FILE* file, int& marker)
{
    int byte = 0;
    if (!nextByte(file, byte)) return false;
    for (;;) {
        if (byte != 0xFF) {
            if (!nextByte(file, byte)) return false;
            continue;
        }
        if (!nextByte(file, byte)) return false;
        while (byte == 0xFF)
            if (!nextByte(file, byte)) return false;
        if (byte != 0 && !(byte >= 0xD0 && byte <= 0xD7)) {
            marker = byte;
            return true;
        }
        if (!nextByte(file, byte)) return false;
    }
}

}  // namespace

bool jpegReachesItsEnd(const std::string& fileName)
{
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return false;
    bool whole = false;
    int byte = 0, second = 0;
    if (nextByte(file, byte) && nextByte(file, second) && byte == 0xFF && second == 0xD8) {
        int marker = -1;  // the marker read at the end of a scan, still to be handled
        for (;;) {
            if (marker < 0) {
                // Bytes between segments are passed over, as the decoder does.
                do {
                    if (!nextByte(file, byte)) break;
                } while (byte != 0xFF);
                if (byte != 0xFF) break;
                do {
                    if (!nextByte(file, byte)) break;
                } while (byte == 0xFF);
                if (byte == 0xFF || byte == EOF) break;
                marker = byte;
            }
            const int code = marker;
            marker = -1;
            if (code == 0xD9) {
                whole = true;
                break;
            }
            if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // no length
            int high = 0, low = 0;
            if (!nextByte(file, high) || !nextByte(file, low)) break;
            const long length = long(high) << 8 | low;
            if (length < 2) break;
            // Skipped by reading: a segment that runs past the end ends the walk.
            for (long left = length - 2; left > 0 && nextByte(file, byte); left--) {
            }
            if (code == 0xDA && !skipScanData(file, marker)) break;
        }
    }
    std::fclose(file);
    return whole;
}

PictureFormat readPictureHeader(const std::string& fileName, int64_t& width, int64_t& height)
{
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return PICTURE_UNKNOWN;
    static const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[26] = {};
    PictureFormat format = PICTURE_UNKNOWN;
    if (readBytes(file, header, 2)) {
        if (header[0] == 0xFF && header[1] == 0xD8) {
            if (readJpegSize(file, width, height)) format = PICTURE_JPEG;
        } else if (header[0] == 'B' && header[1] == 'M') {
            // File header (14 bytes), then the information header's own size: 12
            // for the old core header with 16-bit sizes, 40 or more with 32-bit ones.
            if (readBytes(file, header + 2, 24)) {
                uint32_t infoSize = uint32_t(littleEndian32(header + 14));
                if (infoSize == 12) {
                    width = header[18] | header[19] << 8;
                    height = header[20] | header[21] << 8;
                    format = PICTURE_BMP;
                } else if (infoSize >= 40) {
                    width = littleEndian32(header + 18);
                    height = littleEndian32(header + 22);
                    if (height < 0) height = -height;
                    format = PICTURE_BMP;
                }
            }
        } else if (readBytes(file, header + 2, 22) && std::memcmp(header, PNG_SIGNATURE, 8) == 0 &&
                   std::memcmp(header + 12, "IHDR", 4) == 0) {
            width = bigEndian32(header + 16);
            height = bigEndian32(header + 20);
            format = PICTURE_PNG;
        }
    }
    std::fclose(file);
    return format;
}
