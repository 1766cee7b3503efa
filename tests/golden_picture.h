// Golden pictures: a drawn picture compared byte for byte with a committed PNG
// under tests/golden/. The files were drawn by one renderer (the one named in
// tests/golden/RENDERER); on any other the comparison is skipped, since another
// rasteriser may round a filtered texel or an edge differently. With
// VORLAK_UPDATE_GOLDEN=1 in the environment the drawn picture replaces the
// golden file instead (scripts/update-golden).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// An R,G,B picture, top row first, rows packed.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The current GL context's read buffer (the back buffer unless told otherwise):
// the box of width x height pixels whose lower left corner is (x, y).
RgbPicture readGlPicture(int x, int y, int width, int height);

// "<GL_RENDERER> | <GL_VERSION>" of the current GL context; with none current,
// of a context made for the question on DISPLAY and dropped again.
std::string currentRenderer();

// Empty when the golden files apply to this renderer, else why they do not.
std::string goldenRendererMismatch();

// The test is skipped, with the reason, when the goldens were drawn elsewhere.
#define SKIP_UNLESS_GOLDEN_RENDERER()                                        \
    do {                                                                     \
        const std::string goldenMismatch = goldenRendererMismatch();         \
        if (!goldenMismatch.empty()) GTEST_SKIP() << goldenMismatch;         \
    } while (0)

// Compares the picture with tests/golden/<name>.png: a failure gives the size
// difference, or the first differing pixel (x from the left, y from the top,
// both colours) and the count of differing pixels, and writes the drawn picture
// beside the golden one as <name>.drawn.png. In update mode it writes the golden
// file (and RENDERER) instead and passes.
::testing::AssertionResult matchesGoldenPicture(const std::string& name, const RgbPicture& picture);

// For a test that checks more than the picture: compares it on the renderer the
// goldens belong to (a failure as matchesGoldenPicture gives it), and on any
// other says on standard output that it was not compared, leaving the test's
// other checks to run.
void expectGoldenPictureOnItsRenderer(const std::string& name, const RgbPicture& picture);

// Reads and writes PNG files of R,G,B pictures.
bool readPngPicture(const std::string& path, RgbPicture& picture);
bool writePngPicture(const std::string& path, const RgbPicture& picture);
