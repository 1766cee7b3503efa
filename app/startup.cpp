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

// The fourteen pictures in load order.
static std::vector<std::string> gamePictureFiles()
{
    std::vector<std::string> files = {"Images/background1.jpg", "Images/background2.jpg"};
    for (int kind = 0; kind < 7; kind++) files.push_back("Images/Picture" + std::to_string(kind) + ".png");
    for (const char* name : {"Images/terrain.jpg", "Images/titre.png", "Images/barre2.png", "Images/barre3.png",
                             "Images/barre4.png"})
        files.push_back(name);
    return files;
}

static bool aheadWaitsForWindow = false;

static void startWorkAhead()
{
    decodePicturesAhead(gamePictureFiles());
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
    loadTexture(textureSlots[SLOT_BACKGROUND_1], "Images/background1.jpg", false);
    loadTexture(textureSlots[SLOT_BACKGROUND_2], "Images/background2.jpg", false);
    for (int kind = 0; kind < 7; kind++)
        loadTexture(textureSlots[SLOT_PICTURE_0 + kind], "Images/Picture" + std::to_string(kind) + ".png", true);
    loadTextureSlot(SLOT_TERRAIN, "Images/terrain.jpg", false);
    loadTextureSlot(SLOT_TITLE, "Images/titre.png", true);
    loadTextureSlot(SLOT_BAR_2, "Images/barre2.png", true);
    loadTextureSlot(SLOT_BAR_3, "Images/barre3.png", true);
    loadTexture(textureSlots[SLOT_BAR_4], "Images/barre4.png", true);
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
