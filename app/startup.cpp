#include "app/startup.h"

#include "ground/state/input.h"
#include "app/gamepad_input.h"
#include "app/key_settings.h"
#include "app/replay.h"
#include "app/score_keeping.h"
#include "app/window.h"
#include "game/player.h"
#include "media/fonts/glyph_font.h"
#include "media/sound/sound.h"
#include "media/pictures/picture_size.h"
#include "media/pictures/texture.h"
#include "screens/media_slots.h"
#include "platform/file_system.h"
#include "platform/freed_memory.h"
#include "platform/thread_priority.h"

#include <GL/freeglut.h>

#include <cstdio>  // Required for: fprintf()

#include <string>
#include <system_error>  // Required for: std::system_error
#include <thread>
#include <vector>

void runStaticStartUp()
{
    initInputAndClock();
    initGlyphFonts();
}

// The fourteen pictures in slot order, and whether the main menu (its scores view
// included) shows them: those load before the first frame, in this order, and
// the others after it.
struct GamePicture {
    TextureSlot slot;
    const char* file;
    bool bmpBlend;
    bool menuShows;
};
static constexpr GamePicture GAME_PICTURES[] = {
    {SLOT_BACKGROUND_1, "Images/background1.jpg", false, false},
    {SLOT_BACKGROUND_2, "Images/background2.jpg", false, true},
    {SLOT_PICTURE_0 + 0, "Images/Picture0.png", true, false},
    {SLOT_PICTURE_0 + 1, "Images/Picture1.png", true, false},
    {SLOT_PICTURE_0 + 2, "Images/Picture2.png", true, false},
    {SLOT_PICTURE_0 + 3, "Images/Picture3.png", true, false},
    {SLOT_PICTURE_0 + 4, "Images/Picture4.png", true, false},
    {SLOT_PICTURE_0 + 5, "Images/Picture5.png", true, false},
    {SLOT_PICTURE_0 + 6, "Images/Picture6.png", true, false},
    {SLOT_TERRAIN, "Images/terrain.jpg", false, false},
    {SLOT_TITLE, "Images/titre.png", true, true},
    {SLOT_BAR_2, "Images/barre2.png", true, true},  // the scores view's panel
    {SLOT_BAR_3, "Images/barre3.png", true, true},
    {SLOT_BAR_4, "Images/barre4.png", true, true},
};

// Every slot from SLOT_BACKGROUND_1 to SLOT_BAR_4 once, in order.
static constexpr bool gamePicturesFillTheSlotsInOrder()
{
    constexpr int count = sizeof GAME_PICTURES / sizeof GAME_PICTURES[0];
    if (count != SLOT_BAR_4 - SLOT_BACKGROUND_1 + 1) return false;
    for (int i = 0; i < count; i++)
        if (GAME_PICTURES[i].slot != SLOT_BACKGROUND_1 + i) return false;
    return true;
}
static_assert(gamePicturesFillTheSlotsInOrder(), "GAME_PICTURES must fill slots 0 to 13, in order");
static_assert(GAME_PICTURES[1].slot == SLOT_BACKGROUND_2 && GAME_PICTURES[1].menuShows,
              "the menu's background loads first, the game's takes turns with it");

static const char* const MENU_FONT_FILE = "Images/lego.ttf";
static const char* const GAME_FONT_FILE = "Images/bebas.ttf";
static const int GAME_FONTS_SIZE = 21;

void checkGameFiles()
{
    for (const GamePicture& picture : GAME_PICTURES)
        if (!checkPictureFile(picture.file)) return;
    if (checkGlyphFontFile(MENU_FONT_FILE)) checkGlyphFontFile(GAME_FONT_FILE);
}

// The slots whose menuShows is `menu`, in slot order. The game's background
// takes turns with the menu's in one texture: no screen shows both.
static void loadGamePictures(bool menu)
{
    for (const GamePicture& picture : GAME_PICTURES) {
        if (picture.menuShows != menu) continue;
        const bool loaded =
            picture.slot == SLOT_BACKGROUND_1
                ? loadTextureSlotSharing(picture.slot, picture.file, SLOT_BACKGROUND_2, GAME_PICTURES[1].file)
                : loadTextureSlot(picture.slot, picture.file, picture.bmpBlend);
        // Full screen scales every sprite: no edge may show the opposite edge's texels.
        if (loaded) clampTextureToEdges(textureSlots[picture.slot].glName);
    }
}

// The menu's pictures decoded and its font rasterised, in memory and without GL,
// by prepareMenuAssets; what loadMenuAssets makes into textures and glyphs.
struct MenuAssets {
    DecodedPicture pictures[SLOT_BAR_4 + 1];  // by slot; those the menu shows
    GlyphFontRaster* font;
};

static void prepareMenuAssets(MenuAssets& assets)
{
    for (const GamePicture& picture : GAME_PICTURES)
        if (picture.menuShows) decodePictureAhead(assets.pictures[picture.slot], picture.file, picture.bmpBlend);
    assets.font = rasterizeGlyphFont(MENU_FONT_FILE, GAME_FONTS_SIZE);
}

// The start-up thread: what the menu needs, at the lowest priority, so that
// when the two want the same processor the window's opening (and the X server
// that serves it) go first.
static void prepareMenuAssetsAside(MenuAssets& assets)
{
    platformLowerThreadPriority();
    prepareMenuAssets(assets);
}

// Made by startMenuAssets and handed to the thread, which alone touches it until
// loadMenuAssets joins it and deletes both. Never destroyed by the process's
// exit, so that an exit while the thread runs (the window cannot open) leaves it
// its memory.
static MenuAssets* menuAssetsAhead = nullptr;
static std::thread* menuAssetsThread = nullptr;

void startMenuAssets()
{
    if (menuAssetsAhead) return;
    menuAssetsAhead = new MenuAssets();
    try {
        menuAssetsThread = new std::thread(prepareMenuAssetsAside, std::ref(*menuAssetsAhead));
    } catch (const std::system_error&) {
        // No thread to be had: loadMenuAssets prepares them itself.
        delete menuAssetsAhead;
        menuAssetsAhead = nullptr;
    }
}

void loadMenuAssets()
{
    if (menuAssetsThread) {
        menuAssetsThread->join();
        delete menuAssetsThread;
        menuAssetsThread = nullptr;
    } else {
        menuAssetsAhead = new MenuAssets();
        prepareMenuAssets(*menuAssetsAhead);
    }
    MenuAssets& assets = *menuAssetsAhead;
    for (const GamePicture& picture : GAME_PICTURES)
        // Full screen scales every sprite: no edge may show the opposite edge's texels.
        if (picture.menuShows && loadDecodedTexture(textureSlots[picture.slot], assets.pictures[picture.slot]))
            clampTextureToEdges(textureSlots[picture.slot].glName);
    loadRasterizedGlyphFont(fonts[FONT_MENU], assets.font);
    delete menuAssetsAhead;
    menuAssetsAhead = nullptr;
}

static bool playAssetsLoaded = false;

void loadPlayAssets()
{
    if (playAssetsLoaded) return;
    playAssetsLoaded = true;
    loadGamePictures(false);
    releasePictureDecoder();  // no other picture is loaded after start-up
    loadGlyphFont(fonts[FONT_GAME], GAME_FONT_FILE, GAME_FONTS_SIZE);
}

void loadGameAssets()
{
    loadMenuAssets();
    loadPlayAssets();
}

void finishStartUp()
{
    static bool finished = false;
    if (finished) return;
    finished = true;
    // The pictures first: SDL_image and its libraries are let go of before
    // the sound output's come in.
    loadPlayAssets();
    initSoundSystem();
    // SDL's game controllers bring many libraries.
    startGamepads();
    // The pictures' decoding, the fonts' rasterising and the renderer's compiling
    // of the first frame's shaders leave freed pages in the heaps, which nothing
    // after start-up reuses: they go back to the system once.
    releaseFreedMemory();
}

static void finishStartUpOnTimer(int) { finishStartUp(); }

void scheduleFinishStartUp() { glutTimerFunc(0, finishStartUpOnTimer, 0); }

// The game reads its pictures and fonts from the folder Images of the working
// folder. Started from elsewhere (the source tree after a build, a file
// manager), it takes the folder beside its own file when there is one there; when
// there is none either, the load of the first picture fails, and the terminal is
// told where the game looked and how to start it.
static void findImagesFolder()
{
    if (platformIsDirectory("Images")) return;
    const std::string programFolder = platformExecutableFolder();
    if (!programFolder.empty() && platformIsDirectory(programFolder + "/Images") &&
        platformChangeDirectory(programFolder))
        return;
    std::fprintf(stderr,
                 "Vorlak: no folder Images in %s nor beside the program in %s: start the game from its build "
                 "folder (cd build/release && ./vorlak) or with the installed launcher (vorlak)\n",
                 platformCurrentDirectory().c_str(), programFolder.c_str());
}

bool readGamePictureSizes(std::string& problem)
{
    findImagesFolder();
    for (const GamePicture& picture : GAME_PICTURES) {
        int64_t width = 0, height = 0;
        if (readPictureHeader(picture.file, width, height) == PICTURE_UNKNOWN ||
            width * height > PICTURE_MAX_PIXELS) {
            problem = std::string(picture.file) + ": missing, or not a picture whose size can be read";
            return false;
        }
        textureSlots[picture.slot] = Texture{NO_TEXTURE, int32_t(width), int32_t(height), picture.bmpBlend};
    }
    return true;
}

void runGame(bool fullScreen)
{
    prepareFrameInput();
    loadBestScores();
    findImagesFolder();
    checkGameFiles();
    startMenuAssets();
    openWindow(1024, 768, "04-Vorlak");
    if (fullScreen) switchFullScreen();
    loadMenuAssets();
    runMainLoop();
}
