#include "app/startup.h"

#include "ground/state/input.h"
#include "app/window.h"
#include "media/fonts/glyph_font.h"
#include "media/sound/sound.h"
#include "media/pictures/texture.h"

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
    for (const GamePicture& picture : GAME_PICTURES) loadTextureSlot(picture.slot, picture.file, picture.bmpBlend);
    releasePictureDecoder();  // no other picture is loaded after start-up
}

void loadGameAssets()
{
    loadGamePictures();
    loadGlyphFont(fonts[FONT_MENU], "Images/lego.ttf", 21);
    loadGlyphFont(fonts[FONT_GAME], "Images/bebas.ttf", 21);
}

void runGame()
{
    openWindow(1024, 768, "04-Vorlak");
    loadGameAssets();
    runMainLoop();
}
