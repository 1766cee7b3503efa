// Pictures as OpenGL textures in a fixed table of 500 slots, filled at start-up.
// PNG and JPEG go through SDL_image; uncompressed 24-bit BMP through bmp.h.
//
// Messages of fatalError (ground/helpers/fatal_error.h), besides those of bmp.h
// for BMP files; after a handler that returns, the routine that gave one returns
// false and has made no texture:
//   "<file>"   no regular readable file (standard error says what is wrong)
//   "<file>: cannot decode picture: not a PNG or JPEG file"
//   "<file>: cannot decode picture: <SDL_image's reason>"
//   "<file>: cannot convert picture: <SDL's reason>"
//   "<file>: picture of W x H pixels is larger than this OpenGL's limit of N"
//   "<file>: picture of W x H pixels is larger than the 16777216 pixels a picture may have"
//   "<file>: not enough memory for its alpha channel"
//   "cannot open <SDL_image's library>: <reason> (SDL_image decodes the pictures)",
//     or "<SDL_image's library> has no function <name> (SDL_image decodes the pictures)"
//   "Texture slot N is outside 0 to 499 (loading <file>)"
#pragma once
#include <cstdint>
#include <string>

struct Texture {
    uint32_t glName;  // GL texture name; NO_TEXTURE binds nothing when drawn
    int32_t width;    // picture width in pixels
    int32_t height;   // picture height in pixels
    bool blend;       // drawn with alpha blending
};

typedef int TextureSlot;

const uint32_t NO_TEXTURE = 0xFFFFFFFFu;
const int TEXTURE_SLOT_COUNT = 500;


// Zero-filled at start; slots are never released.
extern Texture textureSlots[TEXTURE_SLOT_COUNT];

// A decoded picture holds at most this many pixels (the game's largest is
// 1024 x 768): a few bytes that claim more never reach a decoder's allocation.
const int64_t PICTURE_MAX_PIXELS = int64_t(4096) * 4096;

// Loads a picture into the record: new texture, size and blend flag. A file named
// .bmp is read by the BMP reader, where bmpBlend keys pure black out; any other
// must be a PNG or a JPEG by its first bytes, and is decoded as what it is: a
// ".png" gets blend on, any other name off. A missing or undecodable file is
// fatal, and so is a picture larger than the GL's texture limit
// (checkTextureSize) or than PICTURE_MAX_PIXELS, found from the file's header
// before it is decoded. True when loaded; false after a fatal message, with the
// record as it was.
bool loadTexture(Texture& texture, const std::string& fileName, bool bmpBlend);
// The first test loadTexture makes: a file that is no regular readable file ends
// the program with its name as the message, as loadTexture would; true when it
// is one. Lets a program find a missing picture before it needs it.
bool checkPictureFile(const std::string& fileName);
// New GL texture with nearest filtering from rows packed without padding
// (internalFormat and format as glTexImage2D takes them).
uint32_t makeTexture(int internalFormat, unsigned format, int width, int height, const void* pixels);
// New textures from a BMP file (bmp.h): opaque R,G,B; R,G,B,A where exactly the
// pixels (0,0,0) are transparent; R,G,B,A whose alpha is the brightest of R, G
// and B. Stop through checkTextureSize when the picture exceeds the GL's limit.
// True when loaded; false after a fatal message, glName NO_TEXTURE.
bool loadBmpTextureOpaque(const std::string& fileName, uint32_t& glName);
bool loadBmpTextureBlackKeyed(const std::string& fileName, uint32_t& glName);
bool loadBmpTextureBrightnessAlpha(const std::string& fileName, uint32_t& glName);

struct SDL_Surface;

// A PNG or JPEG file decoded into memory by decodePictureAhead, on any thread and
// without GL, for loadDecodedTexture to make into a texture on the GL thread.
// What went wrong is kept, not reported, so that the messages come from the GL
// thread in the order loadTexture gives them.
struct DecodedPicture {
    std::string fileName;
    bool bmpBlend;
    int outcome;               // how far the decoding went (texture.cpp)
    std::string problem;       // the words of the outcome's message: what is wrong with the file, SDL's reason
    int64_t headerWidth;       // the size the file's header declares
    int64_t headerHeight;
    int width;                 // the size SDL_image decoded
    int height;
    std::string damage;        // lines for standard error about a damaged file, said when loaded
    SDL_Surface* surface;      // R,G,B(,A) rows laid out for the texture; null unless decoded
};
// Decodes the picture as loadTexture would, touching neither GL nor fatalError:
// may run on a thread of its own while the GL thread does other work, provided
// no other thread uses SDL_image meanwhile. A BMP file is left to
// loadDecodedTexture.
void decodePictureAhead(DecodedPicture& picture, const std::string& fileName, bool bmpBlend);
// What loadTexture does with the file, from its decoded picture: the same
// messages in the same order (the limit of the GL's textures checked here), the
// same texture. The decoded pixels are freed whatever comes of it.
bool loadDecodedTexture(Texture& texture, DecodedPicture& picture);

// Ends the program through fatalError with "<file>: picture of W x H pixels is
// larger than this OpenGL's limit of N" when a side exceeds GL_MAX_TEXTURE_SIZE;
// false then after a handler that returns, true when the picture fits. Without
// a current GL context there is no limit to check against.
bool checkTextureSize(const std::string& fileName, int64_t width, int64_t height);
// Lets go of SDL_image, which the first JPEG or PNG opened; a later one opens it
// again. Start-up calls it once its pictures are loaded.
void releasePictureDecoder();
// loadTexture on textureSlots[slot]; a slot outside 0..499 is fatal (false after
// a handler that returns, no slot touched).
bool loadTextureSlot(TextureSlot slot, const std::string& fileName, bool bmpBlend);
// loadTextureSlot for a picture that is never drawn with the one in holderSlot
// (loaded from holderFile): when both are whole colour JPEG files of the same
// size, the two take turns in the holder's texture, and the slot's name is a
// stand-in of one texel that bindPictureTexture draws with the holder's
// texture once this picture is decoded into it again (by libjpeg, as SDL_image
// decodes it: the same texels). One such pair at most, and neither slot is
// loaded again after; otherwise, or for any other file, it is loadTextureSlot,
// with the same checks and messages.
bool loadTextureSlotSharing(TextureSlot slot, const std::string& fileName, TextureSlot holderSlot,
                            const std::string& holderFile);
// Binds the texture of a record's glName to GL_TEXTURE_2D for drawing: the name
// itself, or, for either picture of a shared pair, the holder's texture once it
// holds that picture (decoding it there when the other was in it, some 5 ms for
// 1024 x 768). Every drawing of texture records goes through it.
void bindPictureTexture(uint32_t glName);
// The texture samples its edge texels outside 0..1 instead of repeating the
// picture: for pictures drawn as whole sprites, whose quad edges may fall on a
// pixel's middle once the picture is scaled to a screen of another size.
void clampTextureToEdges(uint32_t glName);
