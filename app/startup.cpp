#include "app/startup.h"

#include "ground/state/input.h"
#include "app/key_settings.h"
#include "app/replay.h"
#include "app/score_keeping.h"
#include "app/window.h"
#include "media/fonts/glyph_font.h"
#include "media/sound/sound.h"
#include "media/pictures/picture_size.h"
#include "media/pictures/texture.h"
#include "screens/media_slots.h"
#include "platform/file_system.h"

#include <cstdio>  // Required for: fprintf()

#include <string>
#include <vector>

void runStaticStartUp()
{
    initInputAndClock();
    initGlyphFonts();
    initSoundSystem();
}

// The fourteen pictures in load order, which is slot order.
struct GamePicture {
    TextureSlot slot;
    const char* file;
    bool bmpBlend;
};
static constexpr GamePicture GAME_PICTURES[] = {
    {SLOT_BACKGROUND_1, "Images/background1.jpg", false},
    {SLOT_BACKGROUND_2, "Images/background2.jpg", false},
    {SLOT_PICTURE_0 + 0, "Images/Picture0.png", true},
    {SLOT_PICTURE_0 + 1, "Images/Picture1.png", true},
    {SLOT_PICTURE_0 + 2, "Images/Picture2.png", true},
    {SLOT_PICTURE_0 + 3, "Images/Picture3.png", true},
    {SLOT_PICTURE_0 + 4, "Images/Picture4.png", true},
    {SLOT_PICTURE_0 + 5, "Images/Picture5.png", true},
    {SLOT_PICTURE_0 + 6, "Images/Picture6.png", true},
    {SLOT_TERRAIN, "Images/terrain.jpg", false},
    {SLOT_TITLE, "Images/titre.png", true},
    {SLOT_BAR_2, "Images/barre2.png", true},
    {SLOT_BAR_3, "Images/barre3.png", true},
    {SLOT_BAR_4, "Images/barre4.png", true},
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

void loadGamePictures()
{
    for (const GamePicture& picture : GAME_PICTURES) {
        // Full screen scales every sprite: no edge may show the opposite edge's texels.
        if (loadTextureSlot(picture.slot, picture.file, picture.bmpBlend))
            clampTextureToEdges(textureSlots[picture.slot].glName);
    }
    releasePictureDecoder();  // no other picture is loaded after start-up
}

void loadGameAssets()
{
    loadGamePictures();
    loadGlyphFont(fonts[FONT_MENU], "Images/lego.ttf", 21);
    loadGlyphFont(fonts[FONT_GAME], "Images/bebas.ttf", 21);
}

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
    openWindow(1024, 768, "04-Vorlak");
    if (fullScreen) switchFullScreen();
    loadGameAssets();
    runMainLoop();
}
