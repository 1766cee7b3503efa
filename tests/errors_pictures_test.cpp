// Pictures after a fatal-error handler that returns: each loader's failure path
// comes back with false, the record or name as its header says, the message the
// default would write, and no ERROR.txt. Runs without a GL context, so the
// failures are all found before any texture is made.
#include <gtest/gtest.h>

#include <sys/stat.h>  // Required for: mkdir()

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/pictures/bmp.h"
#include "media/pictures/texture.h"
#include "tests/returning_handler.h"

namespace {

using returning::FailureCase;

// Has no state of its own; the cases share the picture files written at the start of the test and
// the global textureSlots.
class PictureFailures : public returning::InTempFolder {};

// Lowest byte first, as BMP stores its numbers: 5000 (0x1388) becomes 88 13 00 00, and -2 becomes
// FE FF FF FF.
std::string littleInt32(int32_t value)
{
    std::string bytes(4, '\0');
    // Going through uint32_t makes the shift work on the plain bit pattern, whatever the sign.
    for (int k = 0; k < 4; k++) bytes[k] = char(uint32_t(value) >> (8 * k));
    return bytes;
}

// A 54-byte BMP header of the given size, followed by `pixelBytes` zero bytes.
std::string bmpFile(int32_t width, int32_t height, size_t pixelBytes)
{
    // Fields not set below stay zero. Width is at offset 18, height at 22 and bits per pixel at
    // 28.
    std::string bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    bytes.replace(18, 4, littleInt32(width));
    bytes.replace(22, 4, littleInt32(height));
    bytes[28] = 24;
    return bytes + std::string(pixelBytes, '\0');
}

// A PNG signature and IHDR chunk of the given size, then `rest`.
std::string pngFile(uint32_t width, uint32_t height, const std::string& rest)
{
    std::string bytes = "\x89PNG\r\n\x1A\n";
    // The chunk length 13 covers two sizes of 4 bytes and the 5 bytes after them. The explicit
    // count of 4 is needed because the literal starts with a zero byte.
    bytes += std::string("\0\0\0\x0D", 4) + "IHDR";
    // PNG stores the highest byte first, the reverse of littleInt32(): 5000 becomes 00 00 13 88.
    for (uint32_t value : {width, height})
        for (int k = 3; k >= 0; k--) bytes += char(value >> (8 * k));
    bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // 8-bit RGBA, CRC not checked
    return bytes + rest;
}

// Blend is true here while loadKeepsRecord() passes false by default, so a loader that stored its
// flag before failing would be caught.
const Texture HELD = {77, 5, 6, true};
bool held(const Texture& texture)
{
    return texture.glName == HELD.glName && texture.width == HELD.width && texture.height == HELD.height &&
           texture.blend == HELD.blend;
}
bool loadKeepsRecord(const std::string& fileName, bool bmpBlend = false)
{
    // A fresh copy for each call, so no case depends on what an earlier one left.
    Texture texture = HELD;
    return !loadTexture(texture, fileName, bmpBlend) && held(texture);
}

TEST_F(PictureFailures, EveryFailureReturnsFalseWithTheRecordAsItWas)
{
    ASSERT_EQ(mkdir("folder.png", 0700), 0);
    writeBytes("junk.png", "not a picture at all");
    // 5000 x 5000 is 25000000 pixels, above the limit of 16777216. No image data follows the
    // header, so the size alone must bring the refusal.
    writeBytes("huge.png", pngFile(5000, 5000, ""));
    // The header is sound and the chunk length 0x10 matches the 16 bytes of garbage, which leaves
    // only the compressed data to refuse. The count 24 is 4 for the length, 4 for IDAT and those
    // 16.
    writeBytes("broken.png", pngFile(4, 4, std::string("\0\0\0\x10IDATgarbage-garbage-", 24)));
    // Starts with BM but has 12 bytes, fewer than the 54 of a header.
    writeBytes("short.bmp", "BM too short");
    writeBytes("empty.bmp", bmpFile(0, 4, 0));
    // Two rows of 2 pixels take 6 bytes each, padded to 8, so the 16 bytes are complete and the
    // negative height is the only fault.
    writeBytes("negative.bmp", bmpFile(2, -2, 16));
    // The 68 bytes in the expected message are 54 for the header, 8 for a padded row and 6 for the
    // last row without padding.
    writeBytes("cut.bmp", bmpFile(2, 2, 0));
    writeBytes("large.bmp", bmpFile(5000, 5000, 0));
    // A row of 5000 pixels is 15000 bytes, a multiple of 4, so nothing is added for padding and
    // the file is complete: the refusal cannot come from missing bytes.
    std::filesystem::resize_file("large.bmp", 54 + uint64_t(5000) * 15000);  // sparse: the length it needs
    const std::vector<FailureCase> cases = {
        {"a missing picture", [] { return loadKeepsRecord("gone.png"); }, {"gone.png"}},
        {"a folder", [] { return loadKeepsRecord("folder.png"); }, {"folder.png"}},
        {"neither PNG nor JPEG", [] { return loadKeepsRecord("junk.png"); },
         {"junk.png: cannot decode picture: not a PNG or JPEG file"}},
        {"more pixels than a picture may have", [] { return loadKeepsRecord("huge.png"); },
         {"huge.png: picture of 5000 x 5000 pixels is larger than the 16777216 pixels a picture may have"}},
        {"a PNG the decoder refuses", [] { return loadKeepsRecord("broken.png"); },
         {"broken.png: cannot decode picture: *"}},
        {"a BMP shorter than its header", [] { return loadKeepsRecord("short.bmp"); },
         {"Oups ! BMP != 54... I did it again!"}},
        {"a BMP of no pixels", [] { return loadKeepsRecord("empty.bmp", true); }, {"FOUTAGE DE GUEULE !!!!!"}},
        {"a BMP stored top row first", [] { return loadKeepsRecord("negative.bmp"); },
         {"negative.bmp: BMP size 2 x -2 is negative; only bottom-up 24-bit BMP is read"}},
        {"a BMP cut short", [] { return loadKeepsRecord("cut.bmp"); },
         {"cut.bmp: BMP of 2 x 2 pixels needs 68 bytes but the file holds 54"}},
        {"a BMP too large to load", [] { return loadKeepsRecord("large.bmp"); },
         {"large.bmp: BMP size 5000 x 5000 is too large to load"}},
        {"a BMP read into a buffer",
         [] {
             // The pointer starts at a local byte, so null afterwards can only come from the call,
             // which must clear the pointer without freeing what it pointed to.
             uint8_t held = 0;
             uint8_t* pixels = &held;
             int width = 9, height = 9;
             return !readBmp("cut.bmp", pixels, width, height, 3) && pixels == nullptr && width == 0 && height == 0;
         },
         {"cut.bmp: BMP of 2 x 2 pixels needs 68 bytes but the file holds 54"}},
        {"the size of a missing BMP",
         [] {
             int width = 9, height = 9;
             return !readBmpSize("gone.bmp", width, height) && width == 0 && height == 0;
         },
         {"gone.bmp"}},
        {"a BMP texture by name",
         [] {
             // Unlike loadTexture(), which keeps the record it was given, the loaders that hand
             // back a name reset it on failure.
             uint32_t name = 5;
             return !loadBmpTextureOpaque("gone.bmp", name) && name == NO_TEXTURE;
         },
         {"gone.bmp"}},
        {"a keyed BMP texture",
         [] {
             uint32_t name = 5;
             return !loadBmpTextureBlackKeyed("short.bmp", name) && name == NO_TEXTURE;
         },
         {"Oups ! BMP != 54... I did it again!"}},
        {"a brightness BMP texture",
         [] {
             uint32_t name = 5;
             return !loadBmpTextureBrightnessAlpha("empty.bmp", name) && name == NO_TEXTURE;
         },
         {"FOUTAGE DE GUEULE !!!!!"}},
        {"a slot past the table",
         [] { return !loadTextureSlot(TEXTURE_SLOT_COUNT, "gone.png", false); },
         {"Texture slot 500 is outside 0 to 499 (loading gone.png)"}},
        {"a slot before the table",
         [] {
             // Slot 0 is where an index clamped to the table would land, so it must still hold its
             // old record.
             textureSlots[0] = HELD;
             return !loadTextureSlot(-1, "gone.png", false) && held(textureSlots[0]);
         },
         {"Texture slot -1 is outside 0 to 499 (loading gone.png)"}},
        {"a missing picture in a slot",
         [] {
             // Here the index is valid and the picture is missing; the slot keeps its earlier
             // texture.
             textureSlots[3] = HELD;
             return !loadTextureSlot(3, "gone.png", false) && held(textureSlots[3]);
         },
         {"gone.png"}},
    };
    returning::expectFailuresReturn(cases);
    // Comes last because the cases run by the call above still load pictures.
    releasePictureDecoder();
}

}  // namespace
