// Textures, the slot table and the picture loader. A picture's file is checked
// once and its header read once, for its format and declared size, which are
// checked before any decoder allocates its pixels; then BMP files go through the
// BMP reader and PNG and JPEG files through SDL_image's decoder of that format.
// Decoded surfaces are converted to R,G,B,A (PNG) or R,G,B (JPEG) whatever
// layout SDL_image gives, so palette, grey and alpha-less pictures all load.
// SDL_image, and SDL with its forty libraries, is opened when the first picture
// is decoded and let go by releasePictureDecoder, so that the program starts and
// opens its window without loading them. Two JPEG pictures of one size may
// share one texture's texels (loadTextureSlotSharing): libjpeg, the library
// SDL_image decodes JPEG files with, decodes the one drawn into it again.
#include "media/pictures/texture.h"

#include <GL/gl.h>
#include <SDL_image.h>
#include <jpeglib.h>  // Required for: jpeg_read_header(), jpeg_read_scanlines()

#include <csetjmp>  // Required for: setjmp(), longjmp() (libjpeg's errors)
#include <cstdio>   // Required for: fprintf()
#include <cstdlib>  // Required for: malloc(), free()
#include <fstream>  // Required for: std::ifstream (a shared picture's file)
#include <iterator> // Required for: std::istreambuf_iterator
#include <vector>   // Required for: std::vector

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

// Opens SDL_image on first use; empty when open, else the problem, with nothing
// opened. Touches neither GL nor fatalError.
static std::string openPictureDecoder()
{
    if (decoder.library) return "";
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
    if (!problem.empty()) decoder = PictureDecoder();
    return problem;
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
// the end of its palette as they come. One line for standard error names the
// file and the damage; the picture is used as decoded.
static std::string damageOf(const std::string& fileName, PictureFormat format, const SDL_Surface* surface)
{
    std::string lines;
    if (format == PICTURE_JPEG && !jpegReachesItsEnd(fileName))
        lines += "Vorlak: " + fileName + ": the JPEG file ends before its picture does (cut short?); "
                 "it shows what could be decoded\n";
    const SDL_Palette* palette = surface->format->palette;
    if (!palette || surface->format->BitsPerPixel != 8) return lines;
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
        lines += "Vorlak: " + fileName + ": " + std::to_string(outside) + " pixels use colours past the end of its palette of " +
                 std::to_string(palette->ncolors) + " (up to number " + std::to_string(highest) +
                 "); the picture is damaged\n";
    return lines;
}

// How far decodePictureAhead went, in the order of loadTexture's checks.
enum DecodeOutcome {
    DECODE_LEFT_TO_GL_THREAD,  // a BMP file, which loadTexture reads itself
    DECODE_NO_FILE,            // no regular readable file (problem: what is wrong)
    DECODE_NOT_PNG_OR_JPEG,
    DECODE_TOO_MANY_PIXELS,    // the header declares more than PICTURE_MAX_PIXELS
    DECODE_NO_DECODER,         // SDL_image cannot be opened (problem: why)
    DECODE_NOT_OPENED,         // SDL cannot open the file (problem: SDL's reason)
    DECODE_NOT_DECODED,        // SDL_image refuses it (problem: its reason)
    DECODE_NOT_CONVERTED,      // decoded (width, height, damage) but not convertible (problem: SDL's reason)
    DECODE_DONE,               // decoded, surface holds the pixels
};

// The PNG or JPEG half of loadTexture that needs no GL: SDL_image's decoder of
// the format the header says, into R,G,B,A (a ".png") or R,G,B (any other name).
static void decodeWithoutGl(DecodedPicture& picture, bool png)
{
    const std::string& fileName = picture.fileName;
    picture.problem = fileProblem(fileName);
    if (!picture.problem.empty()) {
        picture.outcome = DECODE_NO_FILE;
        return;
    }
    const PictureFormat format = readPictureHeader(fileName, picture.headerWidth, picture.headerHeight);
    if (format != PICTURE_PNG && format != PICTURE_JPEG) {
        picture.outcome = DECODE_NOT_PNG_OR_JPEG;
        return;
    }
    if (picture.headerWidth * picture.headerHeight > PICTURE_MAX_PIXELS) {
        picture.outcome = DECODE_TOO_MANY_PIXELS;
        return;
    }
    picture.problem = openPictureDecoder();
    if (!picture.problem.empty()) {
        picture.outcome = DECODE_NO_DECODER;
        return;
    }
    SDL_RWops* file = decoder.openFile(fileName.c_str(), "rb");
    if (!file) {
        picture.outcome = DECODE_NOT_OPENED;
        picture.problem = decoder.getError();
        return;
    }
    SDL_Surface* surface = format == PICTURE_PNG ? decoder.loadPng(file) : decoder.loadJpeg(file);
    decoder.closeFile(file);
    if (!surface) {
        picture.outcome = DECODE_NOT_DECODED;
        picture.problem = decoder.getError();
        return;
    }
    picture.width = surface->w;
    picture.height = surface->h;
    picture.damage = damageOf(fileName, format, surface);
    picture.surface = surfaceInLayout(decoder, surface, png ? 4 : 3);
    if (!picture.surface) {
        picture.outcome = DECODE_NOT_CONVERTED;
        picture.problem = decoder.getError();
        return;
    }
    picture.outcome = DECODE_DONE;
}

void decodePictureAhead(DecodedPicture& picture, const std::string& fileName, bool bmpBlend)
{
    picture = DecodedPicture{fileName, bmpBlend, DECODE_LEFT_TO_GL_THREAD, "", 0, 0, 0, 0, "", nullptr};
    std::string extension = fileExtension(fileName);
    toLowerCase(extension);
    if (extension != "bmp") decodeWithoutGl(picture, extension == "png");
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

// The decoded picture's failure reported as loadTexture reports it, in its order
// (the GL's limit on the header's size, then on the decoded size, come between);
// true when there is none and the surface is to be uploaded.
static bool reportDecoding(const DecodedPicture& picture)
{
    const std::string& fileName = picture.fileName;
    const int outcome = picture.outcome;
    if (outcome == DECODE_NO_FILE) {
        // ERROR.txt keeps the file's name alone; the terminal is told what is wrong.
        fatalErrorExplained(fileName, fileName + ": " + picture.problem);
        return false;
    }
    if (outcome == DECODE_NOT_PNG_OR_JPEG) {
        fatalError(fileName + ": cannot decode picture: not a PNG or JPEG file");
        return false;
    }
    if (!checkTextureSize(fileName, picture.headerWidth, picture.headerHeight)) return false;
    if (outcome == DECODE_TOO_MANY_PIXELS) {
        fatalError(fileName + ": picture of " + std::to_string(picture.headerWidth) + " x " +
                   std::to_string(picture.headerHeight) + " pixels is larger than the " +
                   std::to_string(PICTURE_MAX_PIXELS) + " pixels a picture may have");
        return false;
    }
    if (outcome == DECODE_NO_DECODER) {
        fatalError(picture.problem + " (SDL_image decodes the pictures)");
        return false;
    }
    if (outcome == DECODE_NOT_OPENED || outcome == DECODE_NOT_DECODED) {
        fatalError(fileName + ": cannot decode picture: " + picture.problem);
        return false;
    }
    if (!checkTextureSize(fileName, picture.width, picture.height)) return false;
    std::fputs(picture.damage.c_str(), stderr);
    if (outcome == DECODE_NOT_CONVERTED) {
        fatalError(fileName + ": cannot convert picture: " + picture.problem);
        return false;
    }
    return true;
}

// The texture of a decoded picture's surface: blended when it has alpha (PNG).
static void makeTextureOfDecoded(Texture& texture, const DecodedPicture& picture)
{
    const bool png = picture.surface->format->BytesPerPixel == 4;
    texture.glName = makeTextureFromSurface(picture.surface, png ? 4 : 3);
    texture.width = picture.width;
    texture.height = picture.height;
    texture.blend = png;
}

bool loadDecodedTexture(Texture& texture, DecodedPicture& picture)
{
    if (picture.outcome == DECODE_LEFT_TO_GL_THREAD) return loadTexture(texture, picture.fileName, picture.bmpBlend);
    const bool loaded = reportDecoding(picture);
    if (loaded) makeTextureOfDecoded(texture, picture);
    if (picture.surface) decoder.freeSurface(picture.surface);
    picture.surface = nullptr;
    return loaded;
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
    std::string extension = fileExtension(fileName);
    toLowerCase(extension);
    if (extension != "bmp") {
        DecodedPicture picture;
        decodePictureAhead(picture, fileName, bmpBlend);
        return loadDecodedTexture(texture, picture);
    }
    if (!checkPictureFile(fileName)) return false;
    uint32_t name = 0;
    int width = 0;
    int height = 0;
    if (!makeBmpTexture(fileName, bmpBlend ? BMP_BLACK_KEYED : BMP_OPAQUE, name, width, height)) return false;
    texture.width = width;
    texture.height = height;
    texture.blend = bmpBlend;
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

// [Shared storage] Two pictures, the holder's (a texture of its own) and a
// stand-in's (a name with one texel), whose texels take turns in the holder's
// texture: each is kept as its JPEG file's bytes, and the one drawn is decoded
// into it when the other is in it.
struct SharedPictures {
    uint32_t names[2];               // the holder's texture, which holds the texels, and the stand-in
    std::string fileNames[2];
    std::vector<unsigned char> files[2];
    int width;
    int height;
    int inStorage;                   // which of the two the holder's texture holds
};
static SharedPictures shared = {{NO_TEXTURE, NO_TEXTURE}, {}, {}, 0, 0, 0};

// Rows decoded and uploaded at a time: 48 KB for a picture 1024 pixels wide.
static const int SHARED_STRIP_ROWS = 16;

struct JpegDecoding {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf stopped;
    const std::vector<unsigned char>* file;
    int width;
    int height;
    std::vector<unsigned char> strip;
    bool upload;  // rows into the bound texture; otherwise the header alone
};

static void stopJpegDecoding(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegDecoding*>(info->client_data)->stopped, 1);
}

static void quietJpegMessage(j_common_ptr) {}

// The body of decodeSharedJpeg, which libjpeg's errors leave by longjmp. With
// upload off, whether the header is of a whole-colour picture of the size.
static bool runJpegDecoding(JpegDecoding& job)
{
    if (setjmp(job.stopped)) return false;
    jpeg_create_decompress(&job.info);
    jpeg_mem_src(&job.info, job.file->data(), static_cast<unsigned long>(job.file->size()));
    if (jpeg_read_header(&job.info, TRUE) != JPEG_HEADER_OK) return false;
    if (job.info.jpeg_color_space != JCS_YCbCr || job.info.num_components != 3 ||
        int(job.info.image_width) != job.width || int(job.info.image_height) != job.height)
        return false;
    if (!job.upload) return true;
    // As SDL_image decodes a JPEG into R,G,B rows.
    job.info.out_color_space = JCS_RGB;
    job.info.quantize_colors = FALSE;
    jpeg_start_decompress(&job.info);
    if (int(job.info.output_width) != job.width || int(job.info.output_height) != job.height ||
        job.info.output_components != 3)
        return false;
    const size_t rowBytes = size_t(job.width) * 3;
    job.strip.resize(rowBytes * SHARED_STRIP_ROWS);
    while (job.info.output_scanline < job.info.output_height) {
        const int top = int(job.info.output_scanline);
        int rows = 0;
        while (rows < SHARED_STRIP_ROWS && job.info.output_scanline < job.info.output_height) {
            JSAMPROW row = job.strip.data() + rowBytes * size_t(rows);
            rows += int(jpeg_read_scanlines(&job.info, &row, 1));
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, job.width, rows, GL_RGB, GL_UNSIGNED_BYTE, job.strip.data());
    }
    jpeg_finish_decompress(&job.info);
    return true;
}

// Decodes the file's bytes into the bound texture, rows from the top as
// makeTextureFromSurface uploads them; or, with upload off, only looks whether
// it is a colour JPEG of width x height. False on any failure.
static bool decodeSharedJpeg(const std::vector<unsigned char>& file, int width, int height, bool upload)
{
    JpegDecoding* job = new JpegDecoding();
    job->info.err = jpeg_std_error(&job->errors);
    job->errors.error_exit = stopJpegDecoding;
    job->errors.output_message = quietJpegMessage;
    job->info.client_data = job;
    job->file = &file;
    job->width = width;
    job->height = height;
    job->upload = upload;
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool decoded = runJpegDecoding(*job);
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
    jpeg_destroy_decompress(&job->info);
    delete job;
    return decoded;
}

static bool readWholeFile(const std::string& fileName, std::vector<unsigned char>& bytes)
{
    std::ifstream in(fileName, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

// Whether the file can take turns with the holder: a whole colour JPEG of the
// holder's size, as is the holder's file; fills the two files' bytes.
static bool canShareStorage(const std::string& fileName, const Texture& holder, const std::string& holderFile,
                            std::vector<unsigned char> files[2])
{
    int64_t width = 0;
    int64_t height = 0;
    if (shared.names[0] != NO_TEXTURE || holder.glName == NO_TEXTURE || holder.blend) return false;
    for (const std::string* name : {&holderFile, &fileName})
        if (readPictureHeader(*name, width, height) != PICTURE_JPEG || width != holder.width ||
            height != holder.height || !jpegReachesItsEnd(*name))
            return false;
    return readWholeFile(holderFile, files[0]) && readWholeFile(fileName, files[1]) &&
           decodeSharedJpeg(files[0], holder.width, holder.height, false) &&
           decodeSharedJpeg(files[1], holder.width, holder.height, false);
}

bool loadTextureSlotSharing(TextureSlot slot, const std::string& fileName, TextureSlot holderSlot,
                            const std::string& holderFile)
{
    if (slot < 0 || slot >= TEXTURE_SLOT_COUNT || holderSlot < 0 || holderSlot >= TEXTURE_SLOT_COUNT ||
        slot == holderSlot)
        return loadTextureSlot(slot, fileName, false);
    const Texture& holder = textureSlots[holderSlot];
    std::vector<unsigned char> files[2];
    if (!canShareStorage(fileName, holder, holderFile, files)) return loadTextureSlot(slot, fileName, false);
    // Decoded as loadTexture decodes it, with its checks, messages and damage
    // lines; then the stand-in takes the decoded picture's place.
    DecodedPicture picture;
    decodePictureAhead(picture, fileName, false);
    const bool loaded = reportDecoding(picture);
    const bool sameLayout = loaded && picture.surface->format->BytesPerPixel == 3 && picture.width == holder.width &&
                            picture.height == holder.height && picture.damage.empty();
    // Not what its header promised: a texture of its own after all.
    if (loaded && !sameLayout) makeTextureOfDecoded(textureSlots[slot], picture);
    if (picture.surface) decoder.freeSurface(picture.surface);
    picture.surface = nullptr;
    if (!loaded || !sameLayout) return loaded;
    const uint8_t texel[3] = {0, 0, 0};
    Texture& texture = textureSlots[slot];
    texture.glName = makeTextureFromRows(GL_RGB8, GL_RGB, 1, 1, texel, 1);
    texture.width = holder.width;
    texture.height = holder.height;
    texture.blend = false;
    shared.names[0] = holder.glName;
    shared.names[1] = texture.glName;
    shared.fileNames[0] = holderFile;
    shared.fileNames[1] = fileName;
    shared.files[0].swap(files[0]);
    shared.files[1].swap(files[1]);
    shared.width = holder.width;
    shared.height = holder.height;
    shared.inStorage = 0;
    return true;
}

void bindPictureTexture(uint32_t glName)
{
    const int picture = glName == NO_TEXTURE ? -1 : glName == shared.names[0] ? 0 : glName == shared.names[1] ? 1 : -1;
    if (picture < 0) {
        glBindTexture(GL_TEXTURE_2D, glName);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, shared.names[0]);
    if (shared.inStorage == picture) return;
    shared.inStorage = picture;
    if (!decodeSharedJpeg(shared.files[picture], shared.width, shared.height, true))
        std::fprintf(stderr, "Vorlak: %s: the picture could not be decoded again; it shows as far as it was\n",
                     shared.fileNames[picture].c_str());
}
