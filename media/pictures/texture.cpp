// Textures, the slot table and the picture loader. A picture's file is checked
// once and its header read once, for its format and declared size, which are
// checked before any decoder allocates its pixels; then BMP files go through the
// BMP reader and PNG and JPEG files through SDL_image's decoder of that format.
// Decoded surfaces are converted to R,G,B,A (PNG) or R,G,B (JPEG) whatever
// layout SDL_image gives, so palette, grey and alpha-less pictures all load.
// SDL_image, and SDL with its forty libraries, is opened when the first picture
// is decoded and let go by releasePictureDecoder, so that the program starts and
// opens its window without loading them.
#include "media/pictures/texture.h"

#include <GL/gl.h>
#include <SDL_image.h>

#include <cstdio>   // Required for: fprintf()
#include <cstdlib>  // Required for: malloc(), free()

#include "media/pictures/bmp.h"
#include "ground/helpers/fatal_error.h"
#include "ground/helpers/file_names.h"
#include "media/pictures/picture_size.h"
#include "platform/shared_library.h"

Texture textureSlots[TEXTURE_SLOT_COUNT];

// A new texture with nearest filtering from rows packed (unpack alignment 1) or
// padded to 4 bytes (alignment 4); the unpack alignment is restored.
static uint32_t makeTextureFromRows(int internalFormat, unsigned format, int width, int height, const void* pixels,
                                    int unpackAlignment)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
    return name;
}

uint32_t makeTexture(int internalFormat, unsigned format, int width, int height, const void* pixels)
{
    return makeTextureFromRows(internalFormat, format, width, height, pixels, 1);
}

bool checkTextureSize(const std::string& fileName, int64_t width, int64_t height)
{
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (limit > 0 && (width > limit || height > limit)) {
        fatalError(fileName + ": picture of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels is larger than this OpenGL's limit of " + std::to_string(limit));
        return false;
    }
    return true;
}

// Alpha rules of the BMP textures; none makes an opaque R,G,B texture.
enum BmpAlpha { BMP_OPAQUE, BMP_BLACK_KEYED, BMP_BRIGHTNESS_ALPHA };

static uint8_t bmpAlphaOf(BmpAlpha rule, uint8_t r, uint8_t g, uint8_t b)
{
    if (rule == BMP_BLACK_KEYED) return r == 0 && g == 0 && b == 0 ? 0 : 255;
    const uint8_t m = r > g ? r : g;
    return m > b ? m : b;
}

// A new texture from the BMP file with the alpha rule, and the picture's size;
// false, with nothing made, after a fatal message.
static bool makeBmpTexture(const std::string& fileName, BmpAlpha rule, uint32_t& name, int& width, int& height)
{
    uint8_t* rgb = nullptr;
    // Bounded in size, and whole, before it allocates.
    if (!readBmp(fileName, rgb, width, height, 3)) return false;
    if (!checkTextureSize(fileName, width, height)) {
        std::free(rgb);
        return false;
    }
    if (rule == BMP_OPAQUE) {
        name = makeTexture(GL_RGB8, GL_RGB, width, height, rgb);
        std::free(rgb);
        return true;
    }
    const size_t count = size_t(width) * size_t(height);
    uint8_t* rgba = static_cast<uint8_t*>(std::malloc(count * 4));
    if (!rgba) {
        std::free(rgb);
        fatalError(fileName + ": not enough memory for its alpha channel");
        return false;
    }
    for (size_t i = 0; i < count; i++) {
        const uint8_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        rgba[4 * i] = r;
        rgba[4 * i + 1] = g;
        rgba[4 * i + 2] = b;
        rgba[4 * i + 3] = bmpAlphaOf(rule, r, g, b);
    }
    name = makeTexture(GL_RGBA8, GL_RGBA, width, height, rgba);
    std::free(rgb);
    std::free(rgba);
    return true;
}

// glName is the new texture, or NO_TEXTURE after a fatal message.
static bool loadBmpTextureWith(const std::string& fileName, BmpAlpha rule, uint32_t& glName)
{
    int width = 0, height = 0;
    uint32_t name = NO_TEXTURE;
    bool made = makeBmpTexture(fileName, rule, name, width, height);
    glName = made ? name : NO_TEXTURE;
    return made;
}

bool loadBmpTextureOpaque(const std::string& fileName, uint32_t& glName)
{
    return loadBmpTextureWith(fileName, BMP_OPAQUE, glName);
}

bool loadBmpTextureBlackKeyed(const std::string& fileName, uint32_t& glName)
{
    return loadBmpTextureWith(fileName, BMP_BLACK_KEYED, glName);
}

bool loadBmpTextureBrightnessAlpha(const std::string& fileName, uint32_t& glName)
{
    return loadBmpTextureWith(fileName, BMP_BRIGHTNESS_ALPHA, glName);
}

// The SDL_image and SDL functions the loader calls, from the opened library.
struct PictureDecoder {
    void* library;
    SDL_RWops* (*openFile)(const char* file, const char* mode);
    SDL_Surface* (*loadPng)(SDL_RWops* source);
    SDL_Surface* (*loadJpeg)(SDL_RWops* source);
    int (*closeFile)(SDL_RWops* source);
    SDL_Surface* (*convertSurfaceFormat)(SDL_Surface* surface, Uint32 format, Uint32 flags);
    void (*freeSurface)(SDL_Surface* surface);
    int (*lockSurface)(SDL_Surface* surface);
    void (*unlockSurface)(SDL_Surface* surface);
    const char* (*getError)();
};

static PictureDecoder decoder;

// Opens SDL_image on first use; a library that cannot be opened is fatal (null
// after the message).
static const PictureDecoder* pictureDecoder()
{
    if (decoder.library) return &decoder;
    const LibraryFunction functions[] = {
        {"SDL_RWFromFile", reinterpret_cast<void**>(&decoder.openFile)},
        {"IMG_LoadPNG_RW", reinterpret_cast<void**>(&decoder.loadPng)},
        {"IMG_LoadJPG_RW", reinterpret_cast<void**>(&decoder.loadJpeg)},
        {"SDL_RWclose", reinterpret_cast<void**>(&decoder.closeFile)},
        {"SDL_ConvertSurfaceFormat", reinterpret_cast<void**>(&decoder.convertSurfaceFormat)},
        {"SDL_FreeSurface", reinterpret_cast<void**>(&decoder.freeSurface)},
        {"SDL_LockSurface", reinterpret_cast<void**>(&decoder.lockSurface)},
        {"SDL_UnlockSurface", reinterpret_cast<void**>(&decoder.unlockSurface)},
        {"SDL_GetError", reinterpret_cast<void**>(&decoder.getError)},
    };
    const std::string problem =
        openSharedLibrary(SDL_IMAGE_SONAME, functions, int(sizeof functions / sizeof functions[0]), decoder.library);
    if (!problem.empty()) {
        decoder = PictureDecoder();
        fatalError(problem + " (SDL_image decodes the pictures)");
        return nullptr;
    }
    return &decoder;
}

void releasePictureDecoder()
{
    closeSharedLibrary(decoder.library);
    decoder = PictureDecoder();
}

// The surface in the layout the texture takes: R,G,B,A or R,G,B bytes in rows
// packed or padded to 4 bytes, as SDL makes its own surfaces. The decoded surface
// itself when it is laid out so already, else a converted copy, with the decoded
// one freed. Null when SDL cannot convert it.
static SDL_Surface* surfaceInLayout(const PictureDecoder& sdl, SDL_Surface* surface, int bytesPerPixel)
{
    const Uint32 wanted = bytesPerPixel == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    const int rowBytes = surface->w * bytesPerPixel;
    const bool rowsAsSdlMakesThem = surface->pitch == rowBytes || surface->pitch == ((rowBytes + 3) & ~3);
    if (surface->format->format == wanted && rowsAsSdlMakesThem && !SDL_MUSTLOCK(surface)) return surface;
    SDL_Surface* converted = sdl.convertSurfaceFormat(surface, wanted, 0);
    sdl.freeSurface(surface);
    return converted;
}

// SDL_image decodes what it can of a damaged file and says nothing: a JPEG cut
// short comes with its missing rows filled, a palette picture with colours past
// the end of its palette as they come. One line on standard error names the file
// and the damage; the picture is used as decoded.
static void warnOfDamage(const std::string& fileName, PictureFormat format, const SDL_Surface* surface)
{
    if (format == PICTURE_JPEG && !jpegReachesItsEnd(fileName))
        std::fprintf(stderr, "Vorlak: %s: the JPEG file ends before its picture does (cut short?); "
                             "it shows what could be decoded\n", fileName.c_str());
    const SDL_Palette* palette = surface->format->palette;
    if (!palette || surface->format->BitsPerPixel != 8) return;
    int64_t outside = 0;
    int highest = 0;
    for (int y = 0; y < surface->h; y++) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + int64_t(y) * surface->pitch;
        for (int x = 0; x < surface->w; x++)
            if (row[x] >= palette->ncolors) {
                outside++;
                highest = row[x] > highest ? row[x] : highest;
            }
    }
    if (outside > 0)
        std::fprintf(stderr,
                     "Vorlak: %s: %lld pixels use colours past the end of its palette of %d (up to number %d); "
                     "the picture is damaged\n",
                     fileName.c_str(), static_cast<long long>(outside), palette->ncolors, highest);
}

// Decodes a PNG or JPEG file with SDL_image's decoder of that format into a
// surface of bytesPerPixel (3 or 4) in R,G,B(,A) order; null, with nothing left
// to free, after a fatal message.
static SDL_Surface* decodePicture(const std::string& fileName, PictureFormat format, int bytesPerPixel)
{
    const PictureDecoder* found = pictureDecoder();
    if (!found) return nullptr;
    const PictureDecoder& sdl = *found;
    SDL_RWops* file = sdl.openFile(fileName.c_str(), "rb");
    if (!file) {
        fatalError(fileName + ": cannot decode picture: " + sdl.getError());
        return nullptr;
    }
    SDL_Surface* surface = format == PICTURE_PNG ? sdl.loadPng(file) : sdl.loadJpeg(file);
    sdl.closeFile(file);
    if (!surface) {
        fatalError(fileName + ": cannot decode picture: " + sdl.getError());
        return nullptr;
    }
    if (!checkTextureSize(fileName, surface->w, surface->h)) {
        sdl.freeSurface(surface);
        return nullptr;
    }
    warnOfDamage(fileName, format, surface);
    SDL_Surface* converted = surfaceInLayout(sdl, surface, bytesPerPixel);
    if (!converted) fatalError(fileName + ": cannot convert picture: " + sdl.getError());
    return converted;
}

// The pixels of a surface laid out by surfaceInLayout as a new texture, uploaded
// straight from its rows.
static uint32_t makeTextureFromSurface(SDL_Surface* surface, int bytesPerPixel)
{
    const bool png = bytesPerPixel == 4;
    const bool packed = surface->pitch == surface->w * bytesPerPixel;
    decoder.lockSurface(surface);
    const uint32_t name = makeTextureFromRows(png ? GL_RGBA8 : GL_RGB8, png ? GL_RGBA : GL_RGB, surface->w,
                                              surface->h, surface->pixels, packed ? 1 : 4);
    decoder.unlockSurface(surface);
    return name;
}

bool checkPictureFile(const std::string& fileName)
{
    // ERROR.txt keeps the file's name alone; the terminal is told what is wrong.
    const std::string problem = fileProblem(fileName);
    if (!problem.empty()) {
        fatalErrorExplained(fileName, fileName + ": " + problem);
        return false;
    }
    return true;
}

bool loadTexture(Texture& texture, const std::string& fileName, bool bmpBlend)
{
    if (!checkPictureFile(fileName)) return false;
    std::string extension = fileExtension(fileName);
    toLowerCase(extension);
    uint32_t name = 0;
    bool blend = false;
    int pictureWidth = 0;
    int pictureHeight = 0;
    if (extension == "bmp") {
        if (!makeBmpTexture(fileName, bmpBlend ? BMP_BLACK_KEYED : BMP_OPAQUE, name, pictureWidth, pictureHeight))
            return false;
        blend = bmpBlend;
    } else {
        int64_t width = 0, height = 0;
        const PictureFormat format = readPictureHeader(fileName, width, height);
        if (format != PICTURE_PNG && format != PICTURE_JPEG) {
            fatalError(fileName + ": cannot decode picture: not a PNG or JPEG file");
            return false;
        }
        if (!checkTextureSize(fileName, width, height)) return false;
        if (width * height > PICTURE_MAX_PIXELS) {
            fatalError(fileName + ": picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is larger than the " + std::to_string(PICTURE_MAX_PIXELS) +
                       " pixels a picture may have");
            return false;
        }
        const bool png = extension == "png";
        SDL_Surface* surface = decodePicture(fileName, format, png ? 4 : 3);
        if (!surface) return false;
        pictureWidth = surface->w;
        pictureHeight = surface->h;
        name = makeTextureFromSurface(surface, png ? 4 : 3);
        decoder.freeSurface(surface);
        blend = png;
    }
    texture.width = pictureWidth;
    texture.height = pictureHeight;
    texture.blend = blend;
    texture.glName = name;
    return true;
}

bool loadTextureSlot(TextureSlot slot, const std::string& fileName, bool bmpBlend)
{
    if (slot < 0 || slot >= TEXTURE_SLOT_COUNT) {
        fatalError("Texture slot " + std::to_string(slot) + " is outside 0 to " +
                   std::to_string(TEXTURE_SLOT_COUNT - 1) + " (loading " + fileName + ")");
        return false;
    }
    return loadTexture(textureSlots[slot], fileName, bmpBlend);
}

void clampTextureToEdges(uint32_t glName)
{
    glBindTexture(GL_TEXTURE_2D, glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
