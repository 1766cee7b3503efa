// Texture slots and the picture loader. Decoded surfaces are converted to tightly
// packed R,G,B,A (PNG) or R,G,B (other formats) before upload, whatever layout
// SDL_image gives, so palette, grey and alpha-less pictures all load correctly.
// SDL_image, and SDL with its forty libraries, is opened when the first picture is
// decoded and let go by releasePictureDecoder, so that the program starts and
// opens its window without loading them.
#include "media/texture.h"

#include <GL/gl.h>
#include <SDL_image.h>
#include <dlfcn.h>  // Required for: dlopen(), dlsym(), dlclose()

#include <vector>

#include "media/bmp.h"
#include "media/fatal_error.h"
#include "media/file_names.h"
#include "media/picture_size.h"

Texture textureSlots[TEXTURE_SLOT_COUNT];

// Uploads bytes of rows packed without padding; the unpack alignment is restored.
static void uploadPacked(GLint internalFormat, GLenum format, int width, int height, const void* pixels)
{
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
}

uint32_t makeTexture(int internalFormat, unsigned format, int width, int height, const void* pixels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    uploadPacked(internalFormat, format, width, height, pixels);
    return name;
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
static void findDecoderFunction(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(decoder.library, name));
    if (!function) fatalError(std::string(SDL_IMAGE_SONAME) + " has no function " + name);
}

// Opens SDL_image on first use; a library that cannot be opened is fatal.
static const PictureDecoder& pictureDecoder()
{
    if (decoder.library) return decoder;
    decoder.library = dlopen(SDL_IMAGE_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!decoder.library) {
        const char* problem = dlerror();
        fatalError(std::string("cannot open ") + SDL_IMAGE_SONAME + " to decode pictures: " +
                   (problem ? problem : "unknown error"));
    }
    findDecoderFunction(decoder.load, "IMG_Load");
    findDecoderFunction(decoder.convertSurfaceFormat, "SDL_ConvertSurfaceFormat");
    findDecoderFunction(decoder.freeSurface, "SDL_FreeSurface");
    findDecoderFunction(decoder.lockSurface, "SDL_LockSurface");
    findDecoderFunction(decoder.unlockSurface, "SDL_UnlockSurface");
    findDecoderFunction(decoder.getError, "SDL_GetError");
    return decoder;
}

void releasePictureDecoder()
{
    if (!decoder.library) return;
    dlclose(decoder.library);
    decoder = PictureDecoder();
}

// Decodes a picture with SDL_image into packed bytes of bytesPerPixel (3 or 4).
// The size the header declares is checked first, so that a few bytes claiming a
// huge picture never reach the decoder's allocation.
static void decodePicture(const std::string& fileName, int bytesPerPixel, std::vector<uint8_t>& pixels,
                          int& width, int& height)
{
    int64_t declaredWidth = 0, declaredHeight = 0;
    if (readDeclaredPictureSize(fileName, declaredWidth, declaredHeight))
        checkTextureSize(fileName, declaredWidth, declaredHeight);
    const PictureDecoder& sdl = pictureDecoder();
    SDL_Surface* surface = sdl.load(fileName.c_str());
    if (!surface) fatalError(fileName + ": cannot decode picture: " + sdl.getError());
    checkTextureSize(fileName, surface->w, surface->h);  // formats without a known header
    Uint32 wanted = bytesPerPixel == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* converted = sdl.convertSurfaceFormat(surface, wanted, 0);
    sdl.freeSurface(surface);
    if (!converted) fatalError(fileName + ": cannot convert picture: " + sdl.getError());
    width = converted->w;
    height = converted->h;
    size_t rowBytes = size_t(width) * bytesPerPixel;
    pixels.resize(rowBytes * height);
    sdl.lockSurface(converted);
    const uint8_t* source = static_cast<const uint8_t*>(converted->pixels);
    for (int row = 0; row < height; row++)
        std::copy(source + size_t(row) * converted->pitch, source + size_t(row) * converted->pitch + rowBytes,
                  pixels.begin() + rowBytes * row);
    sdl.unlockSurface(converted);
    sdl.freeSurface(converted);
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
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        decodePicture(fileName, png ? 4 : 3, pixels, width, height);
        texture.width = width;
        texture.height = height;
        name = png ? makeTexture(GL_RGBA8, GL_RGBA, width, height, pixels.data())
                   : makeTexture(GL_RGB8, GL_RGB, width, height, pixels.data());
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
