// Pictures, BMP files and sprites on a real GL context (run under Xvfb).
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ground/state/input.h"
#include "app/window.h"
#include "media/pictures/bmp.h"
#include "media/pictures/sprite.h"
#include "media/pictures/texture.h"

#ifndef TEST_DATA
#error "TEST_DATA must name the tests/data folder"
#endif

namespace {

// Loads PNG, JPEG and BMP pictures into GL textures, draws sprites from them, and judges both by
// reading bytes back: texels through readTexture, window pixels through glReadPixels. Some
// pictures are fixtures under TEST_DATA; the others are written into the working directory by the
// helpers here and removed by the test that made them. One window and GL context serve the whole
// suite, so GL state carries over from test to test and SetUp resets only part of it. Loads that
// must fail run in child processes, because the loader ends the process and leaves its message in
// ERROR.txt.
std::string picture(const char* name) { return std::string(TEST_DATA) + "/pictures/" + name; }

// The texel bytes of a texture, as RGBA.
std::vector<uint8_t> readTexture(const Texture& texture)
{
    std::vector<uint8_t> bytes(size_t(texture.width) * texture.height * 4);
    // The texture stays bound after the return, so a caller that depends on the binding has to set
    // it again.
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    // Rows must come back without gaps, since callers index them as (y * width + x) * 4. An
    // alignment of 8 would pad the 20-byte rows of a 5-wide texture to 24.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL converts to RGBA whatever format the texture is stored in; one stored without alpha reads
    // back as 255.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

// A BMP file in the reader's one layout: 54-byte header, B,G,R rows bottom first.
void writeBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbTopFirst)
{
    // Only the two letters, the width and the height are filled in. The other header fields stay
    // zero, bit depth and pixel offset among them, so the file suits only a reader that takes the
    // layout for granted.
    std::vector<uint8_t> bytes(54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    for (int i = 0; i < 4; i++) {
        // Both sizes are stored lowest byte first: 1025 becomes 01 04 00 00. The cast to unsigned
        // keeps the shifts well defined.
        bytes[18 + i] = uint8_t(uint32_t(width) >> (8 * i));
        bytes[22 + i] = uint8_t(uint32_t(height) >> (8 * i));
    }
    // Rows are filled up to a multiple of four bytes. Width 5 gives 15 bytes, remainder 3, padding
    // 1; width 4 gives remainder 0, and the outer % 4 turns the resulting 4 into 0.
    int padding = (4 - (3 * width) % 4) % 4;
    for (int row = height - 1; row >= 0; row--) {
        for (int x = 0; x < width; x++) {
            // The input starts with the top row and the file with the bottom one, so the rows are
            // counted down while x still runs forward.
            const uint8_t* p = &rgbTopFirst[size_t(row * width + x) * 3];
            bytes.push_back(p[2]);
            bytes.push_back(p[1]);
            bytes.push_back(p[0]);
        }
        for (int i = 0; i < padding; i++) bytes.push_back(0xEE);  // padding must never show
    }
    // The stream is a temporary: it is flushed and closed at the end of this statement, so a
    // loader can open the file straight away.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// Reads the window's pixels and returns the box of pixels brighter than black.
struct Box { int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1; };
// Right and top are one past the last lit pixel, so right - left is a width: lit columns 462 to
// 561 give 462 and 562. Only the red byte is tested, so pure green or blue counts as dark. With
// nothing lit the box keeps its start values, left far above right.
Box litBox()
{
    std::vector<uint8_t> pixels(1024 * 768 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, so y counts upwards from the lower edge, as the sprite
    // positions in these tests do. The size has to match the window opened in SetUpTestSuite.
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Box box;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++)
            if (pixels[size_t(y * 1024 + x) * 4] > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y + 1);
            }
    return box;
}

struct Media : ::testing::Test {
    static void SetUpTestSuite()
    {
        initInputAndClock();  // the frame the first event loop runs needs the clock
        openWindow(1024, 768, "media test");
        // Called directly, so the size has been handled whether or not the event loop delivers a
        // reshape event.
        onReshape(1024, 768);
        glutMainLoopEvent();
    }
    void SetUp() override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Under GL's default texture environment the current colour multiplies the texels; white
        // leaves them unchanged, which the exact pixel comparisons need.
        glColor3f(1, 1, 1);
    }
};

TEST_F(Media, PngOfEveryLayoutUploadsAsRgba)
{
    // Each fixture is 5 x 3; column x has colour x of red, green, blue, yellow, black.
    const uint8_t columns[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 0, 0}};
    for (const char* name : {"rgba.png", "rgb.png", "palette.png"}) {
        Texture texture{};
        // The flag asks for no blending, yet blend must come out true below: for these names the
        // flag does not decide.
        loadTexture(texture, picture(name), false);
        ASSERT_EQ(texture.width, 5) << name;
        ASSERT_EQ(texture.height, 3) << name;
        EXPECT_TRUE(texture.blend) << name;
        std::vector<uint8_t> texels = readTexture(texture);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 5; x++)
                for (int c = 0; c < 3; c++)
                    EXPECT_EQ(texels[size_t(y * 5 + x) * 4 + c], columns[x][c]) << name << " at " << x << "," << y;
    }
    Texture rgba{};
    loadTexture(rgba, picture("rgba.png"), false);
    std::vector<uint8_t> texels = readTexture(rgba);
    // Row y starts at byte y * 5 * 4 and alpha is the fourth byte of a texel, so the first texels
    // of the three rows have their alpha at 3, 23 and 43.
    EXPECT_EQ(texels[3], 255);            // top row first: alpha 255, 128, 0 down the rows
    EXPECT_EQ(texels[5 * 4 + 3], 128);
    EXPECT_EQ(texels[10 * 4 + 3], 0);
}

TEST_F(Media, GreyPngKeepsItsLevels)
{
    Texture texture{};
    loadTexture(texture, picture("grey.png"), true);
    std::vector<uint8_t> texels = readTexture(texture);
    for (int x = 0; x < 5; x++) {
        // Column x holds level 60 * x, so the top row runs 0, 60, 120, 180, 240.
        EXPECT_EQ(texels[size_t(x) * 4], x * 60);
        EXPECT_EQ(texels[size_t(x) * 4 + 3], 255);
    }
}

TEST_F(Media, ExtensionDecidesTheBlendFlag)
{
    // In each row bmpBlend is the opposite of the expected blend, so a loader that merely copied
    // the argument would fail all three.
    struct Case { const char* name; bool bmpBlend; bool blend; } cases[] = {
        {"UPPER.PNG", false, true}, {"flat.jpg", true, false}, {"noext", true, false},
    };
    for (const Case& c : cases) {
        Texture texture{};
        loadTexture(texture, picture(c.name), c.bmpBlend);
        EXPECT_EQ(texture.blend, c.blend) << c.name;
        // Only the PNG row blends, so the flag also picks the expected width: 5 for that fixture,
        // 16 for the other two.
        EXPECT_EQ(texture.width, c.blend ? 5 : 16) << c.name;
        EXPECT_NE(texture.glName, 0u) << c.name;
    }
    Texture jpeg{};
    loadTexture(jpeg, picture("flat.jpg"), true);
    std::vector<uint8_t> texels = readTexture(jpeg);
    // JPEG is lossy, hence a tolerance of 4 around the colour; alpha is not stored in the file and
    // must be exactly 255.
    EXPECT_NEAR(texels[0], 200, 4);
    EXPECT_NEAR(texels[1], 40, 4);
    EXPECT_NEAR(texels[2], 90, 4);
    EXPECT_EQ(texels[3], 255);
}

TEST_F(Media, BmpPaddingAndTheBlackKey)
{
    // 5 wide: 15 bytes a row and 1 padding byte; 4 wide: no padding.
    for (int width : {5, 4}) {
        std::vector<uint8_t> rgb;
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < width; x++) {
                // Each pixel gets a value of its own, so a row read from the wrong offset shows.
                // The largest is x = 4, y = 1: 140, 141, 142, which still fits a byte.
                uint8_t v = uint8_t(10 * x + 100 * y);
                rgb.insert(rgb.end(), {v, uint8_t(v + 1), uint8_t(v + 2)});
            }
        // The two pixels pin the key down to exact black: (0, 0, 0) must turn transparent while
        // (0, 0, 1) stays opaque.
        rgb[0] = rgb[1] = rgb[2] = 0;         // top left pure black
        rgb[3] = rgb[4] = 0;                  // next one (0, 0, 1)
        rgb[5] = 1;
        std::string path = "padding" + std::to_string(width) + ".bmp";
        writeBmp(path, width, 2, rgb);

        Texture keyed{};
        loadTexture(keyed, path, true);
        EXPECT_TRUE(keyed.blend);
        EXPECT_EQ(keyed.width, width);
        EXPECT_EQ(keyed.height, 2);
        std::vector<uint8_t> texels = readTexture(keyed);
        // The source and the texels both start with the top row, so index i means the same pixel
        // in both, three bytes apart in one and four in the other.
        for (int i = 0; i < width * 2; i++) {
            for (int c = 0; c < 3; c++) EXPECT_EQ(texels[size_t(i) * 4 + c], rgb[size_t(i) * 3 + c]) << width << " " << i;
            EXPECT_EQ(texels[size_t(i) * 4 + 3], i == 0 ? 0 : 255) << "alpha of texel " << i;
        }

        Texture opaque{};
        // The same file without the key: the colours must not change, and only the blend flag
        // differs.
        loadTexture(opaque, path, false);
        EXPECT_FALSE(opaque.blend);
        texels = readTexture(opaque);
        for (int i = 0; i < width * 2; i++)
            for (int c = 0; c < 3; c++) EXPECT_EQ(texels[size_t(i) * 4 + c], rgb[size_t(i) * 3 + c]);
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 4);  // restored after the packed upload
        std::remove(path.c_str());
    }
}

TEST_F(Media, BrightnessAlpha)
{
    // Alpha is the largest of the three channels, not their average: (10, 200, 30) gives 200 where
    // an average would give 80, and (90, 20, 250) gives 250.
    std::vector<uint8_t> rgb = {10, 200, 30, 0, 0, 0, 90, 20, 250};
    writeBmp("bright.bmp", 3, 1, rgb);
    uint32_t name = 0;
    loadBmpTextureBrightnessAlpha("bright.bmp", name);
    // The loader hands back only a GL name, so the size is filled in by hand; readTexture sizes
    // its buffer from it.
    Texture texture{name, 3, 1, true};
    std::vector<uint8_t> texels = readTexture(texture);
    EXPECT_EQ(texels[3], 200);
    EXPECT_EQ(texels[7], 0);
    EXPECT_EQ(texels[11], 250);
    std::remove("bright.bmp");
}

// A file that cannot be opened gives an empty string, so a missing ERROR.txt shows up as a failed
// comparison.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void putBigEndian32(std::string& bytes, uint32_t value)
{
    // The highest byte goes first: 60000, which is 0xEA60, becomes 00 00 EA 60.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char(value >> shift);
}

// A PNG chunk: length, type, data and the CRC-32 of type and data.
void putPngChunk(std::string& bytes, const char* type, const std::string& data)
{
    // The length covers the data alone, without type and checksum: 13 for the header chunk, 0 for
    // the end chunk.
    putBigEndian32(bytes, uint32_t(data.size()));
    std::string typed = std::string(type, 4) + data;
    uint32_t crc = 0xFFFFFFFFu;
    // Bytes are taken as unsigned; a signed one from 0x80 up would be sign-extended and upset the
    // upper 24 bits of the checksum.
    for (unsigned char byte : typed) {
        crc ^= byte;
        for (int bit = 0; bit < 8; bit++) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    bytes += typed;
    // PNG wants the checksum started from all ones and inverted at the end. A wrong one would mark
    // the chunk as damaged, and the header must count as well-formed for its size to be judged.
    putBigEndian32(bytes, crc ^ 0xFFFFFFFFu);
}

// 69 bytes: a well-formed header for an RGBA picture of width x height, and
// twelve bytes of compressed data that end long before the pixels do.
void writeClaimingPng(const std::string& path, uint32_t width, uint32_t height)
{
    std::string bytes = "\x89PNG\r\n\x1A\n";
    std::string header;
    putBigEndian32(header, width);
    putBigEndian32(header, height);
    // The explicit length keeps the zero bytes; without it the string would end at the first of
    // them. With two sizes of four bytes the header comes to 13.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    putPngChunk(bytes, "IHDR", header);
    putPngChunk(bytes, "IDAT", std::string("\x78\x9C\x62\x60\x18\x05\xA3\x60\x14\x8C\x54\x00", 12));
    putPngChunk(bytes, "IEND", "");
    // 8 bytes of signature, then 12 bytes of framing for each chunk plus 13, 12 and 0 bytes of
    // data: 8 + 25 + 24 + 12 = 69.
    ASSERT_EQ(bytes.size(), 69u);
    std::ofstream(path, std::ios::binary) << bytes;
}

// A real PNG of width x height grey pixels.
void writePng(const std::string& path, int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs
    // on.
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 128, 128, 128, 255));
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
}

// flat.jpg with the size in its frame header changed.
void writeJpegClaiming(const std::string& path, int width, int height)
{
    std::string bytes = readFile(picture("flat.jpg"));
    // This marker opens a baseline frame header: two marker bytes, two of length, one of
    // precision, then height before width. That puts the height at +5 and the width at +7, highest
    // byte first, and two bytes hold sizes up to 65535.
    size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width);
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each picture larger than the GL's texture limit stops with its size and the
// limit, before a decoder allocates anything; one at the limit loads.
TEST_F(Media, PicturesBeyondTheTextureLimitStopBeforeDecoding)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process with its own window
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    // The limit depends on the GL in use, so files and messages are built from it. With 16384,
    // wide.png is 16385 x 1 and its message ends in "limit of 16384".
    const std::string over = std::to_string(limit + 1);
    const std::string ending = " pixels is larger than this OpenGL's limit of " + std::to_string(limit);

    // Decoded, this picture would take 60000 * 60000 * 4 bytes, about 14.4 GB, so the refusal has
    // to come from the header alone.
    writeClaimingPng("claims.png", 60000, 60000);
    writePng("wide.png", limit + 1, 1);
    writeJpegClaiming("tall.jpg", 16, limit + 1);
    writeJpegClaiming("tall.png", 16, limit + 1);  // the header, not the name, tells the format
    writeBmp("wide.bmp", limit + 1, 1, std::vector<uint8_t>(size_t(limit + 1) * 3, 200));
    writeBmp("tall.bmp", 1, limit + 1, std::vector<uint8_t>(size_t(limit + 1) * 3, 200));
    struct Case { const char* file; bool bmpBlend; std::string message; } cases[] = {
        {"claims.png", true, "claims.png: picture of 60000 x 60000" + ending},
        {"wide.png", true, "wide.png: picture of " + over + " x 1" + ending},
        {"tall.jpg", false, "tall.jpg: picture of 16 x " + over + ending},
        {"tall.png", false, "tall.png: picture of 16 x " + over + ending},
        {"wide.bmp", false, "wide.bmp: picture of " + over + " x 1" + ending},
        {"tall.bmp", true, "tall.bmp: picture of 1 x " + over + ending},
    };
    for (const Case& c : cases) {
        // Removed first, so that the text read below can only come from this case and not from the
        // one before.
        std::remove("ERROR.txt");
        Texture texture{};
        // The empty pattern accepts whatever the child prints; the message itself is checked
        // through the file, which works because child and parent share the working directory.
        EXPECT_EXIT(loadTexture(texture, c.file, c.bmpBlend), ::testing::ExitedWithCode(1), "") << c.file;
        EXPECT_EQ(readFile("ERROR.txt"), c.message);
    }
    uint32_t name = 0;
    EXPECT_EXIT(loadBmpTextureBrightnessAlpha("wide.bmp", name), ::testing::ExitedWithCode(1), "");
    // The other BMP loader must stop with the same words. A file left from the loop would hold the
    // message for tall.bmp, so it could not pass for this one.
    EXPECT_EQ(readFile("ERROR.txt"), cases[4].message);

    // A width of exactly the limit must pass, which catches a check that refuses equality.
    writePng("edge.png", limit, 1);
    Texture edge{};
    loadTexture(edge, "edge.png", true);
    EXPECT_EQ(edge.width, limit);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (const char* name : {"claims.png", "wide.png", "tall.jpg", "tall.png", "wide.bmp", "tall.bmp", "edge.png",
                             "ERROR.txt"})
        std::remove(name);
}

// A damaged picture that still decodes gets one line on standard error naming
// the file and the damage, and shows what was decoded; whole ones get none.
TEST_F(Media, DamagedPicturesAreToldInOneLineAndStillShow)
{
    {
        // The enclosing block closes both streams, so the copy is completely on disk before the
        // loop loads it.
        std::ifstream flat(picture("flat.jpg"), std::ios::binary);
        std::ofstream trailing("trailing.jpg", std::ios::binary);
        trailing << flat.rdbuf() << "bytes after the end";
    }
    // An empty message means nothing at all may be printed. In the palette case the valid numbers
    // are 0 to 3, and 16 of the 32 pixels go beyond them; extra bytes after a complete JPEG do not
    // count as damage.
    struct Case { std::string file; int width, height; std::string message; } cases[] = {
        {picture("cut.jpg"), 32, 64,
         "Vorlak: " + picture("cut.jpg") +
             ": the JPEG file ends before its picture does (cut short?); it shows what could be decoded\n"},
        {picture("badpalette.png"), 8, 4,
         "Vorlak: " + picture("badpalette.png") +
             ": 16 pixels use colours past the end of its palette of 4 (up to number 7); the picture is damaged\n"},
        {picture("flat.jpg"), 16, 8, ""},
        {picture("noext"), 16, 8, ""},
        {"trailing.jpg", 16, 8, ""},
        {picture("palette.png"), 5, 3, ""},
        {picture("grey.png"), 5, 3, ""},
    };
    for (const Case& c : cases) {
        Texture texture{};
        ::testing::internal::CaptureStderr();
        loadTexture(texture, c.file, false);
        // The whole output is compared, so a second line from the loader or a library fails the
        // case too.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message) << c.file;
        EXPECT_EQ(texture.width, c.width) << c.file;
        EXPECT_EQ(texture.height, c.height) << c.file;
    }
    // The cut picture's top rows are there: red at the top, as the whole one is.
    Texture cut{};
    ::testing::internal::CaptureStderr();
    // Loaded again because the loop's texture is gone; the capture around it only keeps the
    // expected warning out of the test's output.
    loadTexture(cut, picture("cut.jpg"), false);
    ::testing::internal::GetCapturedStderr();
    std::vector<uint8_t> texels = readTexture(cut);
    // Byte 0 is red and byte 2 is blue of the top left texel; bounds stand in for exact values
    // because JPEG is lossy.
    EXPECT_GT(texels[0], 200);
    EXPECT_LT(texels[2], 60);
    std::remove("trailing.jpg");
}

// A PNG without alpha under another extension loads as R,G,B; at 5 pixels its
// decoded rows are 15 bytes padded to 16, and every texel must come out whole.
TEST_F(Media, PaddedRgbRowsUploadWhole)
{
    const uint8_t columns[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 0, 0}};
    // PNG bytes under a .jpg name: the contents choose the decoder, while the name leaves blend
    // false.
    std::ofstream("rgb-as.jpg", std::ios::binary) << readFile(picture("rgb.png"));
    Texture texture{};
    loadTexture(texture, "rgb-as.jpg", false);
    std::remove("rgb-as.jpg");
    ASSERT_EQ(texture.width, 5);
    ASSERT_EQ(texture.height, 3);
    EXPECT_FALSE(texture.blend);
    std::vector<uint8_t> texels = readTexture(texture);
    // Row 0 would look right even with a wrong row length. Read as packed, row 1 would start at
    // byte 15 instead of 16 and row 2 at 30 instead of 32, so the later rows matter.
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++)
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(texels[size_t(y * 5 + x) * 4 + c], columns[x][c]) << "at " << x << "," << y;
}

// A JPEG file of a picture with detail everywhere, in R,G,B; `seed` varies it.
void writeJpeg(const std::string& path, int width, int height, int seed)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // Rows are found by the surface's pitch, which may be larger than 3 * width.
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + 3 * x;
            // The sum wraps at 256: at width 48 and seed 90 the last column gives 249 + 90 = 339,
            // stored as 83.
            p[0] = uint8_t(x * 255 / width + seed);
            p[1] = uint8_t(y * 255 / height);
            // Unsigned products wrap by definition and scatter the blue values, so pixels from a
            // wrong row or strip are unlikely to match.
            p[2] = uint8_t((uint32_t(x * 7 + seed) * 2654435761u ^ uint32_t(y) * 2246822519u) >> 24);
        }
    ASSERT_EQ(IMG_SaveJPG(surface, path.c_str(), 85), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// The window's pixels where a sprite of the texture was drawn at its own size.
std::vector<uint8_t> drawnPixels(const Texture& texture)
{
    glClear(GL_COLOR_BUFFER_BIT);
    // At corner (0, 0) and scale 1 the sprite covers exactly the rectangle read below. Its rows
    // come bottom first, so results compare only with each other.
    drawSpriteCorner(texture, 0, 0, 1, 1);
    std::vector<uint8_t> pixels(size_t(texture.width) * texture.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Two JPEG pictures of one size taking turns in one texture draw, each time and
// in any order, the very pixels of each loaded on its own; the stand-in keeps
// no picture-sized texture. What cannot take turns gets a texture of its own.
TEST_F(Media, JpegPicturesTakingTurnsInOneTextureDrawAsTheirOwn)
{
    const int WIDTH = 48, HEIGHT = 40;  // rows decoded 16 at a time: the last strip is short
    writeJpeg("turn-a.jpg", WIDTH, HEIGHT, 0);
    writeJpeg("turn-b.jpg", WIDTH, HEIGHT, 90);
    writeJpeg("turn-c.jpg", WIDTH, HEIGHT + 8, 30);
    const TextureSlot HOLDER = 400, STAND_IN = 401, OWN_A = 402, OWN_B = 403, OTHER_SIZE = 404, SECOND_PAIR = 405;
    ASSERT_TRUE(loadTextureSlot(HOLDER, "turn-a.jpg", false));
    // From here HOLDER and STAND_IN take turns in one picture-sized texture. OWN_A and OWN_B load
    // the same files unshared and supply the pixels to compare with.
    ASSERT_TRUE(loadTextureSlotSharing(STAND_IN, "turn-b.jpg", HOLDER, "turn-a.jpg"));
    ASSERT_TRUE(loadTextureSlot(OWN_A, "turn-a.jpg", false));
    ASSERT_TRUE(loadTextureSlot(OWN_B, "turn-b.jpg", false));

    const Texture& standIn = textureSlots[STAND_IN];
    EXPECT_EQ(standIn.width, WIDTH);
    EXPECT_EQ(standIn.height, HEIGHT);
    EXPECT_FALSE(standIn.blend);
    ASSERT_NE(standIn.glName, NO_TEXTURE);
    EXPECT_NE(standIn.glName, textureSlots[HOLDER].glName);
    GLint standInWidth = 0;
    glBindTexture(GL_TEXTURE_2D, standIn.glName);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &standInWidth);
    EXPECT_EQ(standInWidth, 1) << "the stand-in keeps texels of its own";

    const std::vector<uint8_t> a = drawnPixels(textureSlots[OWN_A]);
    const std::vector<uint8_t> b = drawnPixels(textureSlots[OWN_B]);
    // If the two pictures drew alike, every turn below would pass without showing which one was on
    // screen.
    ASSERT_NE(a, b);
    const struct {
        TextureSlot slot;
        const std::vector<uint8_t>* pixels;
    } turns[] = {{STAND_IN, &b}, {STAND_IN, &b}, {HOLDER, &a}, {STAND_IN, &b}, {HOLDER, &a}, {HOLDER, &a}};
    for (const auto& turn : turns)
        EXPECT_EQ(drawnPixels(textureSlots[turn.slot]), *turn.pixels) << "slot " << turn.slot;

    // Another size, and a second pair: textures of their own, whole.
    ASSERT_TRUE(loadTextureSlotSharing(OTHER_SIZE, "turn-c.jpg", HOLDER, "turn-a.jpg"));
    // The size would fit here, but HOLDER already has a partner, so this second pair must get a
    // full texture: width 48, not 1.
    ASSERT_TRUE(loadTextureSlotSharing(SECOND_PAIR, "turn-b.jpg", OWN_A, "turn-a.jpg"));
    for (TextureSlot slot : {OTHER_SIZE, SECOND_PAIR}) {
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, textureSlots[slot].glName);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, WIDTH) << "slot " << slot;
    }
    EXPECT_EQ(drawnPixels(textureSlots[SECOND_PAIR]), b);
    for (const char* file : {"turn-a.jpg", "turn-b.jpg", "turn-c.jpg"}) std::remove(file);
}

TEST_F(Media, SpriteCornersFollowTheScale)
{
    Texture white{};
    std::vector<uint8_t> bytes(200 * 100 * 4, 255);
    white.glName = makeTexture(GL_RGBA8, GL_RGBA, 200, 100, bytes.data());
    white.width = 200;
    white.height = 100;
    // Centred at half scale the sprite is 100 x 50, so x runs from 512 - 50 to 512 + 50 and y from
    // 384 - 25 to 384 + 25. At 0.7 it is 140 x 70. With scale -1 it extends left from x = 300 to
    // 100.
    struct Case { bool centred; float x, y, scaleX, scaleY; Box expected; } cases[] = {
        {true, 512, 384, 0.5f, 0.5f, {462, 562, 359, 409}},
        {false, 0, 0, 1, 1, {0, 200, 0, 100}},
        {false, 300, 40, -1, 1, {100, 300, 40, 140}},   // a negative scale mirrors
        {true, 512, 384, 0.7f, 0.7f, {442, 582, 349, 419}},
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        if (c.centred)
            drawSpriteCentered(white, c.x, c.y, c.scaleX, c.scaleY);
        else
            drawSpriteCorner(white, c.x, c.y, c.scaleX, c.scaleY);
        Box box = litBox();
        EXPECT_EQ(box.left, c.expected.left);
        EXPECT_EQ(box.right, c.expected.right);
        EXPECT_EQ(box.bottom, c.expected.bottom);
        EXPECT_EQ(box.top, c.expected.top);
    }
}

TEST_F(Media, SpriteTopRowIsThePictureTopRow)
{
    // Top row red, bottom row blue.
    uint8_t bytes[2 * 4] = {255, 0, 0, 255, 0, 0, 255, 255};
    Texture strip{makeTexture(GL_RGBA8, GL_RGBA, 1, 2, bytes), 1, 2, false};
    // The sprite spans x 10 to 30 and y 10 to 50, and its two texels meet at y = 30. The probes at
    // y = 45 and y = 15 lie well inside either half.
    drawSpriteCorner(strip, 10, 10, 20, 20);  // 20 x 40 pixels
    uint8_t top[4], bottom[4];
    glReadPixels(20, 45, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
    glReadPixels(20, 15, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);
}

TEST_F(Media, BlendStateFollowsTheLastTexture)
{
    uint8_t bytes[4] = {255, 255, 255, 255};
    Texture blended{makeTexture(GL_RGBA8, GL_RGBA, 1, 1, bytes), 1, 1, true};
    // Both share one GL texture, so the blend flag is the only thing that can change the state.
    Texture opaque{blended.glName, 1, 1, false};
    drawSpriteCorner(blended, 0, 0, 1, 1);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    drawSpriteCorner(opaque, 0, 0, 1, 1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(Media, NoTextureDrawsWithTheBoundOne)
{
    uint8_t green[4] = {0, 255, 0, 255};
    uint32_t bound = makeTexture(GL_RGBA8, GL_RGBA, 1, 1, green);
    // Bound explicitly, so the test does not depend on what makeTexture leaves bound.
    glBindTexture(GL_TEXTURE_2D, bound);
    // The size still comes from the struct: 50 x 50 at (100, 100) covers the probe at (120, 120),
    // which must show the green of the bound texture.
    Texture none{NO_TEXTURE, 50, 50, false};
    drawSpriteCorner(none, 100, 100, 1, 1);
    GLint current = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &current);
    EXPECT_EQ(uint32_t(current), bound);
    uint8_t pixel[4];
    glReadPixels(120, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[0], 0);
}

}  // namespace
