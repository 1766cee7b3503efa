#include "app/startup.h"

#include "app/state/input.h"
#include "app/window.h"
#include "media/glyph_font.h"
#include "media/sound.h"
#include "media/texture.h"
#include "platform/thread_priority.h"

#include <string>
#include <vector>

void runStaticStartUp()
{
    initInputAndClock();
    initGlyphFonts();
    initSoundSystem();
}

// The fourteen pictures in load order. Slots 9 to 12 are filled through their
// slot number, the others through their record; both do the same load.
struct GamePicture {
    TextureSlot slot;
    const char* file;
    bool bmpBlend;
    bool bySlotNumber;
};
static const GamePicture GAME_PICTURES[] = {
    {SLOT_BACKGROUND_1, "Images/background1.jpg", false, false},
    {SLOT_BACKGROUND_2, "Images/background2.jpg", false, false},
    {SLOT_PICTURE_0 + 0, "Images/Picture0.png", true, false},
    {SLOT_PICTURE_0 + 1, "Images/Picture1.png", true, false},
    {SLOT_PICTURE_0 + 2, "Images/Picture2.png", true, false},
    {SLOT_PICTURE_0 + 3, "Images/Picture3.png", true, false},
    {SLOT_PICTURE_0 + 4, "Images/Picture4.png", true, false},
    {SLOT_PICTURE_0 + 5, "Images/Picture5.png", true, false},
    {SLOT_PICTURE_0 + 6, "Images/Picture6.png", true, false},
    {SLOT_TERRAIN, "Images/terrain.jpg", false, true},
    {SLOT_TITLE, "Images/titre.png", true, true},
    {SLOT_BAR_2, "Images/barre2.png", true, true},
    {SLOT_BAR_3, "Images/barre3.png", true, true},
    {SLOT_BAR_4, "Images/barre4.png", true, false},
};

static bool aheadWaitsForWindow = false;

static void startWorkAhead()
{
    std::vector<std::string> files;
    for (const GamePicture& picture : GAME_PICTURES) files.push_back(picture.file);
    decodePicturesAhead(files);
    rasterizeGlyphFontsAhead({"Images/lego.ttf", "Images/bebas.ttf"}, 21);
}

void startLoadingGameAssets()
{
    // On two processors or fewer the X server and the window's opening keep them
    // busy: the work ahead then starts once the window is open.
    if (usableProcessorCount() <= 2) {
        aheadWaitsForWindow = true;
        return;
    }
    startWorkAhead();
}

void loadGamePictures()
{
    for (const GamePicture& picture : GAME_PICTURES) {
        if (picture.bySlotNumber)
            loadTextureSlot(picture.slot, picture.file, picture.bmpBlend);
        else
            loadTexture(textureSlots[picture.slot], picture.file, picture.bmpBlend);
    }
    releasePictureDecoder();  // no other picture is loaded after start-up
}

void loadGameAssets()
{
    if (aheadWaitsForWindow) {
        aheadWaitsForWindow = false;
        startWorkAhead();
    }
    loadGamePictures();
    loadGlyphFont(fonts[FONT_MENU], "Images/lego.ttf", 21);
    loadGlyphFont(fonts[FONT_GAME], "Images/bebas.ttf", 21);
    dropGlyphFontsAhead();
}

void runGame()
{
    startLoadingGameAssets();  // while the window opens
    openWindow(1024, 768, "04-Vorlak");
    loadGameAssets();
    runMainLoop();
}
