// Golden pictures: comparison, update mode and the renderer they belong to.
#include "tests/golden_picture.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>
#include <SDL_image.h>  // Required for: IMG_Load(), IMG_SavePNG()

#include <algorithm>  // Required for: copy_n()
#include <cstdio>     // Required for: printf(), remove()
#include <cstdlib>    // Required for: getenv()
#include <fstream>
#include <sstream>

#ifndef VORLAK_GOLDEN_DIR
#error "VORLAK_GOLDEN_DIR names the folder of the golden pictures"
#endif

// The folder macro must be a string literal. Callers add the extension, since RENDERER has none.
static std::string goldenPath(const std::string& name) { return std::string(VORLAK_GOLDEN_DIR) + "/" + name; }

static bool updateMode()
{
    const char* value = std::getenv("VORLAK_UPDATE_GOLDEN");
    // Only the exact value 1 switches it on; unset, empty or "true" leaves the comparison in
    // force. The null test comes first because a std::string cannot be built from null.
    return value && std::string(value) == "1";
}

// Needs a current GL context. OpenGL delivers the bottom row first, so the rows are copied in
// reverse: with height 3, row 0 of the picture comes from row 2 of the buffer.
RgbPicture readGlPicture(int x, int y, int width, int height)
{
    RgbPicture picture;
    picture.width = width;
    picture.height = height;
    std::vector<uint8_t> bottomFirst(size_t(width) * height * 3);
    // The default alignment of 4 pads rows: at width 5 a row has 15 bytes but would take 16, and
    // the read would run past the packed buffer. The setting stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomFirst.data());
    picture.rgb.resize(bottomFirst.size());
    const size_t rowBytes = size_t(width) * 3;
    for (int row = 0; row < height; row++)
        std::copy_n(&bottomFirst[size_t(height - 1 - row) * rowBytes], rowBytes, &picture.rgb[size_t(row) * rowBytes]);
    return picture;
}

static std::string rendererOfCurrentContext()
{
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString gives null on an error, and "?" stands in for it. The result is a string of its
    // own, so it outlives the context.
    return std::string(renderer ? renderer : "?") + " | " + (version ? version : "?");
}

// The answer is never empty: without a display or a usable context it is a fixed text, which is
// compared like any renderer name.
std::string currentRenderer()
{
    if (glXGetCurrentContext()) return rendererOfCurrentContext();
    // A one-pixel window of its own, for a program that draws in another process.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return "no display";
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    // Also remains the answer when a visual is found but its context cannot be created or made
    // current.
    std::string answer = "no GLX visual";
    if (XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes)) {
        XSetWindowAttributes windowAttributes = {};
        // A window needs a colormap of its own visual, and the root window's default one may
        // belong to another.
        windowAttributes.colormap =
            XCreateColormap(display, RootWindow(display, visual->screen), visual->visual, AllocNone);
        Window window = XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, 1, 1, 0, visual->depth,
                                      InputOutput, visual->visual, CWColormap, &windowAttributes);
        GLXContext context = glXCreateContext(display, visual, nullptr, True);
        // The window is never mapped, so nothing appears on screen; it only gives the context
        // something to be current on.
        if (context && glXMakeCurrent(display, window, context)) {
            answer = rendererOfCurrentContext();
            // Released first, since destroying a context that is still current is put off until it
            // no longer is.
            glXMakeCurrent(display, None, nullptr);
        }
        if (context) glXDestroyContext(display, context);
        XDestroyWindow(display, window);
        XFreeColormap(display, windowAttributes.colormap);
        XFree(visual);
    }
    XCloseDisplay(display);
    return answer;
}

// A missing file gives an empty line. As currentRenderer never returns one, that counts as a
// mismatch and not as permission to compare.
static std::string recordedRenderer()
{
    std::ifstream file(goldenPath("RENDERER"));
    std::string line;
    std::getline(file, line);
    return line;
}

std::string goldenRendererMismatch()
{
    // Without this, goldens drawn elsewhere would be skipped in update mode too and could never be
    // replaced.
    if (updateMode()) return "";
    const std::string recorded = recordedRenderer();
    const std::string current = currentRenderer();
    // The whole text must agree, version included, so a driver update that changes the version
    // string also stops the comparison.
    if (recorded == current) return "";
    return "the golden pictures were drawn by \"" + recorded + "\", this renderer is \"" + current +
           "\": pixels may round differently, so they are not compared (scripts/update-golden draws them anew)";
}

bool readPngPicture(const std::string& path, RgbPicture& picture)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // Gives bytes in the order R, G, B whatever the file's own format, and drops alpha. It is a
    // new surface, so the loaded one can be freed at once.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return false;
    picture.width = rgb->w;
    picture.height = rgb->h;
    picture.rgb.resize(size_t(rgb->w) * rgb->h * 3);
    // Copied row by row because a surface row may be padded: at width 5 the pitch can be 16 for 15
    // bytes of pixels. The picture itself is packed.
    for (int row = 0; row < rgb->h; row++)
        std::copy_n(static_cast<const uint8_t*>(rgb->pixels) + size_t(row) * rgb->pitch, size_t(rgb->w) * 3,
                    &picture.rgb[size_t(row) * rgb->w * 3]);
    SDL_FreeSurface(rgb);
    return true;
}

bool writePngPicture(const std::string& path, const RgbPicture& picture)
{
    std::vector<uint8_t> pixels = picture.rgb;  // SDL wants a mutable buffer
    // The surface borrows the vector's memory, so pixels must live until the surface is freed, and
    // freeing it leaves the vector alone. The picture must hold width * height * 3 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture.width, picture.height, 24,
                                                              picture.width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) return false;
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return written;
}

void expectGoldenPictureOnItsRenderer(const std::string& name, const RgbPicture& picture)
{
    // Empty in update mode as well, so the call goes on to matchesGoldenPicture, which then
    // rewrites the file.
    const std::string mismatch = goldenRendererMismatch();
    if (!mismatch.empty()) {
        std::printf("%s: not compared: %s\n", name.c_str(), mismatch.c_str());
        return;
    }
    EXPECT_TRUE(matchesGoldenPicture(name, picture));
}

::testing::AssertionResult matchesGoldenPicture(const std::string& name, const RgbPicture& picture)
{
    const std::string golden = goldenPath(name + ".png");
    const std::string drawn = goldenPath(name + ".drawn.png");
    // Removes what an earlier failure left, so after a pass no outdated drawn picture lies beside
    // the golden one. That there is often nothing to remove does not matter.
    std::remove(drawn.c_str());
    if (updateMode()) {
        std::ofstream(goldenPath("RENDERER")) << currentRenderer() << "\n";
        if (!writePngPicture(golden, picture))
            return ::testing::AssertionFailure() << "cannot write " << golden << ": " << IMG_GetError();
        std::printf("rewrote %s\n", golden.c_str());
        return ::testing::AssertionSuccess();
    }
    RgbPicture expected;
    if (!readPngPicture(golden, expected)) {
        writePngPicture(drawn, picture);
        return ::testing::AssertionFailure() << "cannot read the golden picture " << golden << " (" << IMG_GetError()
                                             << "); the drawn one is " << drawn;
    }
    // Must come before the pixel loop, which indexes both pictures by the drawn one's size.
    // Comparing byte counts would not do: 2 x 6 and 3 x 4 pixels take equally many.
    if (expected.width != picture.width || expected.height != picture.height) {
        writePngPicture(drawn, picture);
        return ::testing::AssertionFailure() << name << ": drawn " << picture.width << " x " << picture.height
                                             << ", golden " << expected.width << " x " << expected.height
                                             << "; the drawn picture is " << drawn;
    }
    long differing = 0;
    std::ostringstream first;
    // Goes by whole pixels, so one that differs in all three colours counts once.
    for (size_t i = 0; i < picture.rgb.size(); i += 3) {
        if (picture.rgb[i] == expected.rgb[i] && picture.rgb[i + 1] == expected.rgb[i + 1] &&
            picture.rgb[i + 2] == expected.rgb[i + 2])
            continue;
        if (differing++ == 0) {
            // At width 100, byte 750 belongs to pixel 250, which is x 50, y 2.
            size_t pixel = i / 3;
            first << "x " << pixel % size_t(picture.width) << ", y " << pixel / size_t(picture.width)
                  << " from the top: drawn " << int(picture.rgb[i]) << " " << int(picture.rgb[i + 1]) << " "
                  << int(picture.rgb[i + 2]) << ", golden " << int(expected.rgb[i]) << " "
                  << int(expected.rgb[i + 1]) << " " << int(expected.rgb[i + 2]);
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    writePngPicture(drawn, picture);
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ from " << golden
                                         << ", the first at " << first.str() << "; the drawn picture is " << drawn;
}
