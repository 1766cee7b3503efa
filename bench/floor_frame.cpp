// The memory floor of the game's libraries: the reference frame program's
// window and frames (one full-screen picture per frame), plus what the game's
// libraries cost by themselves when used as the game uses them, with nothing of
// the game's own drawing: SDL_image opened at run time, every picture of
// Images/ decoded and made a texture in the layout the game gives it (RGB for a
// JPEG, RGBA for a PNG, nearest filtering), SDL_image closed again (with
// "kept", the game's background is left out, as the game keeps it: taking turns
// with the menu's in one texture); the sound
// output opened through OpenAL Soft with the game's context attributes; SDL's
// game controllers started; both fonts opened with FreeType at a size and every
// character rasterised, the faces kept. libsndfile is linked as the game links
// it, ALSA to quiet its error lines and libjpeg, as the game does. Prints what reference_frame prints, the same way (bench_memory.h steps
// too), so that bench/run_memory_floor.sh can set the three side by side.
// Usage: floor_frame STARTED_REALTIME_NS [FRAMES] [kept]
#include <AL/alc.h>
#include <cstdarg>  // Required for: va_list (alsa/error.h needs it first)
#include <alsa/error.h>
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <ft2build.h>
#include <jpeglib.h>
#include <sndfile.h>
#include FT_FREETYPE_H
#include <sys/resource.h>  // Required for: getrusage()

#include <cstdio>   // Required for: printf()
#include <cstdlib>  // Required for: atoll(), atoi()
#include <cstring>  // Required for: strlen()

#include "bench/bench_clock.h"
#include "bench/bench_memory.h"

static const int WIDTH_PX = 1024;
static const int HEIGHT_PX = 768;

static const char* const PICTURES[] = {
    "Images/background1.jpg", "Images/background2.jpg", "Images/terrain.jpg", "Images/titre.png",
    "Images/barre2.png",      "Images/barre3.png",      "Images/barre4.png",  "Images/Picture0.png",
    "Images/Picture1.png",    "Images/Picture2.png",    "Images/Picture3.png", "Images/Picture4.png",
    "Images/Picture5.png",    "Images/Picture6.png",
};
static const char* const FONTS[] = {"Images/lego.ttf", "Images/bebas.ttf"};

static int framesShown = 0;
static GLuint fullScreenPicture = 0;

static void displayFrame()
{
    glBindTexture(GL_TEXTURE_2D, fullScreenPicture);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, HEIGHT_PX);
    glTexCoord2f(1, 0);
    glVertex2f(WIDTH_PX, HEIGHT_PX);
    glTexCoord2f(1, 1);
    glVertex2f(WIDTH_PX, 0);
    glTexCoord2f(0, 1);
    glVertex2f(0, 0);
    glEnd();
    glutSwapBuffers();
    glutPostRedisplay();
    framesShown++;
}

// Every picture through SDL_image opened by its soname, as the game opens it,
// then SDL_image let go of. Returns the first texture made (a background).
static GLuint loadPictures(bool kept)
{
    void* library = dlopen(SDL2_IMAGE_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "floor_frame: %s\n", dlerror());
        std::exit(1);
    }
    auto load = reinterpret_cast<SDL_Surface* (*)(const char*)>(dlsym(library, "IMG_Load"));
    auto convert = reinterpret_cast<SDL_Surface* (*)(SDL_Surface*, Uint32, Uint32)>(
        dlsym(library, "SDL_ConvertSurfaceFormat"));
    auto freeSurface = reinterpret_cast<void (*)(SDL_Surface*)>(dlsym(library, "SDL_FreeSurface"));
    GLuint first = 0;
    for (const char* path : PICTURES) {
        if (kept && path == PICTURES[0]) continue;
        SDL_Surface* decoded = load(path);
        if (!decoded) {
            std::fprintf(stderr, "floor_frame: cannot decode %s\n", path);
            std::exit(1);
        }
        const bool png = std::strstr(path, ".png") != nullptr;
        SDL_Surface* packed = convert(decoded, png ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
        freeSurface(decoded);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, packed->pitch / (png ? 4 : 3));
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, png ? GL_RGBA8 : GL_RGB8, packed->w, packed->h, 0, png ? GL_RGBA : GL_RGB,
                     GL_UNSIGNED_BYTE, packed->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        freeSurface(packed);
        if (!first) first = name;
    }
    dlclose(library);
    return first;
}

static void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The game's sound output opening: the default device, and a context of 500 mono
// sources when there is one.
static void openSound()
{
    snd_lib_error_set_handler(quietAlsaError);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return;
    const ALCint attributes[] = {ALC_MONO_SOURCES, 500, ALC_STEREO_SOURCES, 0, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context) alcMakeContextCurrent(context);
}

static void openGamepads()
{
    void* library = dlopen(SDL2_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    auto setHint = reinterpret_cast<SDL_bool (*)(const char*, const char*)>(dlsym(library, "SDL_SetHint"));
    auto init = reinterpret_cast<int (*)(Uint32)>(dlsym(library, "SDL_Init"));
    setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    init(SDL_INIT_GAMECONTROLLER);
}

static void openFonts()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    for (const char* path : FONTS) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path, 0, &face) != 0) continue;
        FT_Set_Char_Size(face, 0, 30 * 64, 96, 96);
        for (int code = 1; code < 256; code++) FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER);
    }
}

int main(int argumentCount, char** arguments)
{
    if (argumentCount < 2) {
        std::fprintf(stderr, "usage: floor_frame STARTED_REALTIME_NS [FRAMES] [kept]\n");
        return 2;
    }
    long long startedNs = std::atoll(arguments[1]);
    int frames = argumentCount > 2 ? std::atoi(arguments[2]) : 600;
    const bool kept = argumentCount > 3 && std::strcmp(arguments[3], "kept") == 0;
    glutInit(&argumentCount, arguments);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(WIDTH_PX, HEIGHT_PX);
    noteMemory("process start");
    glutCreateWindow("reference");
    noteMemory("window");
    std::printf("window     %8.1f ms from process start to the window mapped\n",
                (secondsOf(CLOCK_REALTIME) * 1e9 - double(startedNs)) / 1e6);
    glutDisplayFunc(displayFrame);
    glViewport(0, 0, WIDTH_PX, HEIGHT_PX);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, WIDTH_PX, 0, HEIGHT_PX, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    fullScreenPicture = loadPictures(kept);
    noteMemory("pictures");
    displayFrame();
    glFinish();
    noteMemory("first frame");
    std::printf("start-up   %8.1f ms from process start to the first frame shown\n",
                (secondsOf(CLOCK_REALTIME) * 1e9 - double(startedNs)) / 1e6);
    openFonts();
    noteMemory("fonts");
    openSound();
    noteMemory("sound");
    openGamepads();
    noteMemory("gamepads");
    jpeg_error_mgr jpegErrors;
    std::fprintf(stderr, "# %s and libjpeg %d linked\n", sf_version_string(), jpeg_std_error(&jpegErrors) ? 62 : 0);

    glFinish();
    double wallStart = secondsOf(CLOCK_MONOTONIC), cpuStart = secondsOf(CLOCK_PROCESS_CPUTIME_ID);
    for (int frame = 0; frame < frames; frame++) glutMainLoopEvent();
    glFinish();
    double wall = secondsOf(CLOCK_MONOTONIC) - wallStart, cpu = secondsOf(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    std::printf("%-10s %6d frames  %8.3f ms/frame  %8.3f ms CPU/frame  %7.1f frames/s\n", "floor", frames,
                1000 * wall / frames, 1000 * cpu / frames, frames / wall);
    noteMemory("frames");
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS   %8.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
