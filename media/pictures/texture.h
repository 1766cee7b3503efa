// Pictures as OpenGL textures in a fixed table of 500 slots, filled at start-up.
// JPEG and PNG go through SDL_image; uncompressed 24-bit BMP through bmp.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Texture {
    uint32_t glName;  // GL texture name; NO_TEXTURE binds nothing when drawn
    int32_t width;    // picture width in pixels
    int32_t height;   // picture height in pixels
    bool blend;       // drawn with alpha blending
};

typedef int TextureSlot;

const uint32_t NO_TEXTURE = 0xFFFFFFFFu;
const int TEXTURE_SLOT_COUNT = 500;

const TextureSlot SLOT_BACKGROUND_1 = 0;  // game screen background
const TextureSlot SLOT_BACKGROUND_2 = 1;  // menu background
const TextureSlot SLOT_PICTURE_0 = 2;     // cell of kind k is SLOT_PICTURE_0 + k, up to slot 8
const TextureSlot SLOT_PICTURE_6 = 8;
const TextureSlot SLOT_TERRAIN = 9;       // behind each player's board
const TextureSlot SLOT_TITLE = 10;        // title banner
const TextureSlot SLOT_BAR_2 = 11;        // score and next-piece panels
const TextureSlot SLOT_BAR_3 = 12;        // menu buttons and the return button
const TextureSlot SLOT_BAR_4 = 13;        // menu labels

// Zero-filled at start; slots are never released.
extern Texture textureSlots[TEXTURE_SLOT_COUNT];

// Loads a picture into the record: new texture, size and blend flag. PNG gets blend
// on and JPEG (any other SDL_image format) off; bmpBlend only decides for BMP files,
// where it keys pure black out. A missing or undecodable file is fatal, and so is
// a picture larger than the GL's texture limit (checkTextureSize), found from the
// file's header before it is decoded.
void loadTexture(Texture& texture, const std::string& fileName, bool bmpBlend);
// New GL texture with nearest filtering from rows packed without padding
// (internalFormat and format as glTexImage2D takes them).
uint32_t makeTexture(int internalFormat, unsigned format, int width, int height, const void* pixels);
// Ends the program through fatalError with "<file>: picture of W x H pixels is
// larger than this OpenGL's limit of N" when a side exceeds GL_MAX_TEXTURE_SIZE.
// Without a current GL context there is no limit to check against.
void checkTextureSize(const std::string& fileName, int64_t width, int64_t height);
// Lets go of SDL_image, which the first JPEG or PNG opened; a later one opens it
// again.
// Start-up calls it once its pictures are loaded.
void releasePictureDecoder();
// loadTexture on textureSlots[slot]; a slot outside 0..499 is fatal.
void loadTextureSlot(TextureSlot slot, const std::string& fileName, bool bmpBlend);
