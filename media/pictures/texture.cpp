// Texture slots and the picture loader. Decoded surfaces are converted to tightly
// packed R,G,B,A (PNG) or R,G,B (other formats) before upload, whatever layout
// SDL_image gives, so palette, grey and alpha-less pictures all load correctly.
// SDL_image, and SDL with its forty libraries, is opened when the first picture is
// decoded and let go by releasePictureDecoder, so that the program starts and
// opens its window without loading them.
#include "media/pictures/texture.h"

#include <GL/gl.h>
#include <SDL_image.h>
#include <dlfcn.h>  // Required for: dlopen(), dlsym(), dlclose()

#include <vector>

#include "media/pictures/bmp.h"
#include "ground/helpers/fatal_error.h"
#include "ground/helpers/file_names.h"
#include "media/pictures/picture_size.h"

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

void checkTextureSize(const std::string& fileName, int64_t width, int64_t height)
{
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (limit > 0 && (width > limit || height > limit))
        fatalError(fileName + ": picture of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels is larger than this OpenGL's limit of " + std::to_string(limit));
}

// The SDL_image and SDL functions the loader calls, from the opened library.
struct PictureDecoder {
    void* library;
    SDL_Surface* (*load)(const char* file);
    SDL_Surface* (*convertSurfaceFormat)(SDL_Surface* surface, Uint32 format, Uint32 flags);
    void (*freeSurface)(SDL_Surface* surface);
    int (*lockSurface)(SDL_Surface* surface);
    void (*unlockSurface)(SDL_Surface* surface);
    const char* (*getError)();
};

static PictureDecoder decoder;

template <typename Function>
static bool foundDecoderFunction(Function& function, const char* name, std::string& problem)
{
    function = reinterpret_cast<Function>(dlsym(decoder.library, name));
    if (!function) problem = std::string(SDL_IMAGE_SONAME) + " has no function " + name;
    return function != nullptr;
}

// Opens SDL_image if it is not open; "" when it is, else what went wrong.
static std::string openPictureDecoder()
{
    if (decoder.library) return "";
    decoder.library = dlopen(SDL_IMAGE_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!decoder.library) {
        const char* problem = dlerror();
        return std::string("cannot open ") + SDL_IMAGE_SONAME + " to decode pictures: " +
               (problem ? problem : "unknown error");
    }
    std::string problem;
    if (foundDecoderFunction(decoder.load, "IMG_Load", problem) &&
        foundDecoderFunction(decoder.convertSurfaceFormat, "SDL_ConvertSurfaceFormat", problem) &&
        foundDecoderFunction(decoder.freeSurface, "SDL_FreeSurface", problem) &&
        foundDecoderFunction(decoder.lockSurface, "SDL_LockSurface", problem) &&
        foundDecoderFunction(decoder.unlockSurface, "SDL_UnlockSurface", problem) &&
        foundDecoderFunction(decoder.getError, "SDL_GetError", problem))
        return "";
    dlclose(decoder.library);
    decoder = PictureDecoder();
    return problem;
}

// Opens SDL_image on first use; a library that cannot be opened is fatal.
static const PictureDecoder& pictureDecoder()
{
    const std::string problem = openPictureDecoder();
    if (!problem.empty()) fatalError(problem);
    return decoder;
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

void releasePictureDecoder()
{
    if (!decoder.library) return;
    dlclose(decoder.library);
    decoder = PictureDecoder();
}

// Decodes a picture with SDL_image into a surface of bytesPerPixel (3 or 4) in
// R,G,B(,A) order. The size the header declares is checked first, so that a few
// bytes claiming a huge picture never reach the decoder's allocation.
static SDL_Surface* decodePicture(const std::string& fileName, int bytesPerPixel)
{
    int64_t declaredWidth = 0, declaredHeight = 0;
    if (readDeclaredPictureSize(fileName, declaredWidth, declaredHeight))
        checkTextureSize(fileName, declaredWidth, declaredHeight);
    const PictureDecoder& sdl = pictureDecoder();
    SDL_Surface* surface = sdl.load(fileName.c_str());
    if (!surface) fatalError(fileName + ": cannot decode picture: " + sdl.getError());
    checkTextureSize(fileName, surface->w, surface->h);  // formats without a known header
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

void loadTexture(Texture& texture, const std::string& fileName, bool bmpBlend)
{
    if (!fileExists(fileName)) fatalError(fileName);
    std::string extension = fileExtension(fileName);
    toLowerCase(extension);
    uint32_t name = 0;
    bool blend = false;
    if (extension == "bmp") {
        if (bmpBlend)
            loadBmpTextureBlackKeyed(fileName, name);
        else
            loadBmpTextureOpaque(fileName, name);
        readBmpSize(fileName, texture.width, texture.height);
        blend = bmpBlend;
    } else {
        bool png = extension == "png";
        SDL_Surface* surface = decodePicture(fileName, png ? 4 : 3);
        texture.width = surface->w;
        texture.height = surface->h;
        name = makeTextureFromSurface(surface, png ? 4 : 3);
        decoder.freeSurface(surface);
        blend = png;
    }
    texture.blend = blend;
    texture.glName = name;
}

void loadTextureSlot(TextureSlot slot, const std::string& fileName, bool bmpBlend)
{
    if (slot < 0 || slot >= TEXTURE_SLOT_COUNT)
        fatalError("Texture slot " + std::to_string(slot) + " is outside 0 to " +
                   std::to_string(TEXTURE_SLOT_COUNT - 1) + " (loading " + fileName + ")");
    loadTexture(textureSlots[slot], fileName, bmpBlend);
}
