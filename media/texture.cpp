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

#include <condition_variable>  // Required for: std::condition_variable (a picture decoded ahead)
#include <mutex>               // Required for: std::mutex, std::unique_lock
#include <thread>              // Required for: std::thread (pictures decoded ahead)
#include <vector>

#include "media/bmp.h"
#include "media/fatal_error.h"
#include "media/file_names.h"
#include "media/picture_size.h"
#include "platform/thread_priority.h"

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
static void findDecoderFunction(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(decoder.library, name));
    if (!function) fatalError(std::string(SDL_IMAGE_SONAME) + " has no function " + name);
}

template <typename Function>
static bool foundDecoderFunction(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(decoder.library, name));
    return function != nullptr;
}

// Opens SDL_image if it is not open; false when it cannot be opened or lacks a
// function, for the thread that decodes ahead, which leaves every failure to the
// load of its picture.
static bool openPictureDecoder()
{
    if (decoder.library) return true;
    void* library = dlopen(SDL_IMAGE_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    decoder.library = library;
    if (foundDecoderFunction(decoder.load, "IMG_Load") &&
        foundDecoderFunction(decoder.convertSurfaceFormat, "SDL_ConvertSurfaceFormat") &&
        foundDecoderFunction(decoder.freeSurface, "SDL_FreeSurface") &&
        foundDecoderFunction(decoder.lockSurface, "SDL_LockSurface") &&
        foundDecoderFunction(decoder.unlockSurface, "SDL_UnlockSurface") &&
        foundDecoderFunction(decoder.getError, "SDL_GetError"))
        return true;
    dlclose(library);
    decoder = PictureDecoder();
    return false;
}

static void finishAheadDecoding();

// Opens SDL_image on first use; a library that cannot be opened is fatal.
static const PictureDecoder& pictureDecoder()
{
    finishAheadDecoding();  // the decoder is the main thread's alone from here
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

// The surface in the layout the texture takes, R,G,B,A or R,G,B bytes; the
// decoded surface itself when it is in that layout already, else a converted
// copy, with the decoded one freed. Null when SDL cannot convert it.
static SDL_Surface* surfaceInLayout(const PictureDecoder& sdl, SDL_Surface* surface, int bytesPerPixel)
{
    const Uint32 wanted = bytesPerPixel == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    if (surface->format->format == wanted && !SDL_MUSTLOCK(surface)) return surface;
    SDL_Surface* converted = sdl.convertSurfaceFormat(surface, wanted, 0);
    sdl.freeSurface(surface);
    return converted;
}

// A picture decoded ahead, waiting for the loadTexture of its file.
struct AheadPicture {
    std::string fileName;
    int bytesPerPixel;
    bool finished;          // the decoding thread is done with it
    bool taken;             // its loadTexture took it
    SDL_Surface* surface;   // in the texture's layout; null when it was not decoded
};

// Pictures decoded ahead are at most this many pixels wide and high, as their
// headers declare: the GL's limit, checked at the upload, is not known before
// the window exists, and larger or undeclared ones are left to their loads.
constexpr int64_t AHEAD_PICTURE_SIDE_LIMIT = 4096;

// One decodePicturesAhead: its pictures, in order, and the thread decoding them.
// Made with new and never destroyed: a fatal exit during the loads may come while
// the thread still writes into it.
struct AheadDecoding {
    std::vector<AheadPicture*> pictures;
    std::mutex mutex;  // guards `finished` and `surface`
    std::condition_variable finishedOne;
    std::thread* thread;
};

static AheadDecoding* ahead = nullptr;

static void decodeAhead(AheadPicture& picture)
{
    int64_t width = 0, height = 0;
    if (!readDeclaredPictureSize(picture.fileName, width, height)) return;
    if (width > AHEAD_PICTURE_SIDE_LIMIT || height > AHEAD_PICTURE_SIDE_LIMIT) return;
    SDL_Surface* surface = decoder.load(picture.fileName.c_str());
    if (!surface) return;
    if (surface->w != width || surface->h != height) {
        decoder.freeSurface(surface);
        return;
    }
    surface = surfaceInLayout(decoder, surface, picture.bytesPerPixel);
    std::lock_guard<std::mutex> lock(ahead->mutex);
    picture.surface = surface;
}

static void decodeAllAhead(AheadDecoding* decoding)
{
    lowerThisThreadPriority();
    const bool opened = openPictureDecoder();
    for (AheadPicture* picture : decoding->pictures) {
        if (opened) decodeAhead(*picture);
        std::lock_guard<std::mutex> lock(decoding->mutex);
        picture->finished = true;
        decoding->finishedOne.notify_all();
    }
}

// Waits for the decoding thread and frees the pictures no load took.
static void finishAheadDecoding()
{
    if (!ahead) return;
    ahead->thread->join();
    delete ahead->thread;
    for (AheadPicture* picture : ahead->pictures) {
        if (picture->surface) decoder.freeSurface(picture->surface);
        delete picture;
    }
    delete ahead;
    ahead = nullptr;
}

void decodePicturesAhead(const std::vector<std::string>& fileNames)
{
    finishAheadDecoding();
    ahead = new AheadDecoding();
    for (const std::string& fileName : fileNames) {
        std::string extension = fileExtension(fileName);
        toLowerCase(extension);
        if (extension == "bmp") continue;  // read by the own BMP reader
        ahead->pictures.push_back(new AheadPicture{fileName, extension == "png" ? 4 : 3, false, false, nullptr});
    }
    ahead->thread = new std::thread(decodeAllAhead, ahead);
}

// The surface decoded ahead for this file and layout, once decoded, taken out of
// its record; null when there is none or it could not be decoded.
static SDL_Surface* takeAheadPicture(const std::string& fileName, int bytesPerPixel)
{
    if (!ahead) return nullptr;
    for (AheadPicture* picture : ahead->pictures) {
        if (picture->taken || picture->fileName != fileName || picture->bytesPerPixel != bytesPerPixel) continue;
        std::unique_lock<std::mutex> lock(ahead->mutex);
        ahead->finishedOne.wait(lock, [picture] { return picture->finished; });
        picture->taken = true;
        SDL_Surface* surface = picture->surface;
        picture->surface = nullptr;
        return surface;
    }
    return nullptr;
}

void releasePictureDecoder()
{
    finishAheadDecoding();
    if (!decoder.library) return;
    dlclose(decoder.library);
    decoder = PictureDecoder();
}

// Decodes a picture with SDL_image into a surface of bytesPerPixel (3 or 4) in
// R,G,B(,A) order. The size the header declares is checked first, so that a few
// bytes claiming a huge picture never reach the decoder's allocation.
static SDL_Surface* decodePicture(const std::string& fileName, int bytesPerPixel)
{
    if (SDL_Surface* decoded = takeAheadPicture(fileName, bytesPerPixel)) {
        checkTextureSize(fileName, decoded->w, decoded->h);
        return decoded;
    }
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

// The surface's pixels as a new texture, uploaded straight from its rows when
// they are packed or padded to 4 bytes (SDL's own pitch), else from a packed copy.
static uint32_t makeTextureFromSurface(SDL_Surface* surface, int bytesPerPixel)
{
    const PictureDecoder& sdl = decoder;
    const bool png = bytesPerPixel == 4;
    const GLint internalFormat = png ? GL_RGBA8 : GL_RGB8;
    const GLenum format = png ? GL_RGBA : GL_RGB;
    const int width = surface->w, height = surface->h;
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    const size_t pitch = size_t(surface->pitch);
    uint32_t name = 0;
    sdl.lockSurface(surface);
    const uint8_t* source = static_cast<const uint8_t*>(surface->pixels);
    if (pitch == rowBytes || pitch == ((rowBytes + 3) & ~size_t(3))) {
        name = makeTextureFromRows(internalFormat, format, width, height, source, pitch == rowBytes ? 1 : 4);
    } else {
        std::vector<uint8_t> pixels(rowBytes * size_t(height));
        for (int row = 0; row < height; row++)
            std::copy(source + size_t(row) * pitch, source + size_t(row) * pitch + rowBytes,
                      pixels.begin() + long(rowBytes) * row);
        name = makeTexture(internalFormat, format, width, height, pixels.data());
    }
    sdl.unlockSurface(surface);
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
