#include "app/startup.h"

#include "app/state/input.h"
#include "app/window.h"
#include "media/glyph_font.h"
#include "media/sound.h"
#include "media/texture.h"

void runStaticStartUp()
{
    initInputAndClock();
    initGlyphFonts();
    initSoundSystem();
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
    // Rasterised while the pictures load; still loaded, and any failure reported, after them.
    rasterizeGlyphFontsAhead({"Images/lego.ttf", "Images/bebas.ttf"}, 21);
    loadGamePictures();
    loadGlyphFont(fonts[FONT_MENU], "Images/lego.ttf", 21);
    loadGlyphFont(fonts[FONT_GAME], "Images/bebas.ttf", 21);
    dropGlyphFontsAhead();
}

void runGame()
{
    openWindow(1024, 768, "04-Vorlak");
    loadGameAssets();
    runMainLoop();
}
