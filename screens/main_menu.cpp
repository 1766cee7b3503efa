// Main menu. A click counts only in the frame whose leftFrames is 1; the frame
// acts on it before anything is drawn, so the speed button shows the new word at
// once.
#include "screens/main_menu.h"

#include <GL/gl.h>

#include <cstdlib>  // Required for: exit()

#include "ground/state/input.h"
#include "ground/state/settings.h"
#include "game/computer_player.h"
#include "game/player.h"
#include "media/fonts/glyph_font.h"
#include "media/pictures/sprite.h"
#include "media/pictures/texture.h"
#include "screens/media_slots.h"

const char* const SPEED_WORDS[3] = {"lent", "normal", "rapide"};
std::string keyHelpLabels[3] = {"  Touches J 1 : Z Q S D X", "  Touches J2 : Y G H J B", "  Touches J3 : 8 4 5 6 2"};

// Buttons are drawn at 0.7 of their picture's size; the hover box is that area.
static const float BUTTON_SCALE = 0.7f;
// Captions are written in pure blue.
static const float CAPTION_RED = 0, CAPTION_GREEN = 0, CAPTION_BLUE = 1;

static bool pointerOver(float centreX, float centreY)
{
    const Texture& bar = textureSlots[SLOT_BAR_3];
    float halfWidth = 0.5f * (BUTTON_SCALE * float(bar.width));
    float halfHeight = 0.5f * (BUTTON_SCALE * float(bar.height));
    float mx = float(mouseState.x), my = float(mouseState.y);
    return (mx - (centreX - halfWidth)) * (mx - (centreX + halfWidth)) <= 0 &&
           (my - (centreY - halfHeight)) * (my - (centreY + halfHeight)) <= 0;
}

static void actOnClick(int buttonKind)
{
    if (buttonKind >= BUTTON_ONE_PLAYER && buttonKind <= BUTTON_THREE_PLAYERS) {
        playerCount = buttonKind;  // newGame reads it
        for (int i = 0; i < PLAYER_COUNT_MAX; i++) newGame(players[i], i);
        inGame = true;
    }
    if (buttonKind == BUTTON_SPEED) speedLevel++;
    if (speedLevel == 3) speedLevel = 0;
    if (buttonKind == BUTTON_QUIT) std::exit(0);
    if (buttonKind == BUTTON_BACK) inGame = false;
}

// Under the pointer or a pad's hover; key-help labels never are.
static bool buttonHovered(float fx, float fy, int buttonKind)
{
    return buttonKind != BUTTON_KEY_HELP && (pointerOver(fx, fy) || menuPadHover == buttonKind);
}

// Acts on a click of this frame on the button centred on (x, y): the pointer's
// or a pad's, each on the button it is on.
static void updateButton(float fx, float fy, int buttonKind)
{
    if (buttonKind == BUTTON_KEY_HELP) return;
    if ((pointerOver(fx, fy) && mouseState.leftFrames == 1) || (menuPadHover == buttonKind && menuPadClick))
        actOnClick(buttonKind);
}

// The button's picture, tinted under the pointer; returns the caption's scale,
// the speed word added to the label.
static float drawMenuButtonPicture(float fx, float fy, std::string& label, int buttonKind)
{
    float textScale = 0.65f;
    if (buttonKind != BUTTON_KEY_HELP) {
        if (buttonHovered(fx, fy, buttonKind)) glColor3f(0, 1, 1);
        textScale = 1.0f;
        if (buttonKind == BUTTON_SPEED) {
            label += SPEED_WORDS[speedLevel];
            textScale = 0.8f;
        }
        drawSpriteCentered(textureSlots[SLOT_BAR_3], fx, fy, BUTTON_SCALE, BUTTON_SCALE);
    } else {
        drawSpriteCentered(textureSlots[SLOT_BAR_4], fx, fy, BUTTON_SCALE, BUTTON_SCALE);
        textScale = fitKeyHelpLine(label);
    }
    return textScale;
}

// Key lines are drawn at this scale, and kept this far inside each end of their button.
static const float KEY_LINE_SCALE = 0.65f;
static const float KEY_LINE_MARGIN = 20;

float keyHelpLineMaxWidth() { return BUTTON_SCALE * float(textureSlots[SLOT_BAR_4].width) - 2 * KEY_LINE_MARGIN; }

float fitKeyHelpLine(std::string& label)
{
    const GlyphFont& font = fonts[FONT_MENU];
    const float maxWidth = keyHelpLineMaxWidth();
    if (textWidth(font, label, KEY_LINE_SCALE) <= maxWidth) return KEY_LINE_SCALE;
    for (size_t at = label.find(KEYPAD_WORD); at != std::string::npos; at = label.find(KEYPAD_WORD, at))
        label.erase(at, sizeof KEYPAD_WORD - 1);
    const float width = textWidth(font, label, KEY_LINE_SCALE);
    if (width <= maxWidth) return KEY_LINE_SCALE;
    float scale = KEY_LINE_SCALE * maxWidth / width;
    while (textWidth(font, label, scale) > maxWidth) scale *= 0.999f;  // the division's rounding
    return scale;
}

void updateMenuButton(int x, int y, int buttonKind) { updateButton(float(x), float(y), buttonKind); }

bool menuButtonHovered(int x, int y, int buttonKind) { return buttonHovered(float(x), float(y), buttonKind); }

void drawMenuButton(int x, int y, std::string& label, int buttonKind)
{
    float textScale = drawMenuButtonPicture(float(x), float(y), label, buttonKind);
    glColor3f(CAPTION_RED, CAPTION_GREEN, CAPTION_BLUE);
    drawTextCentered(fonts[FONT_MENU], float(x), float(y), label, textScale);
    glColor3f(1, 1, 1);
}

struct MenuEntry {
    const char* label;
    int x, y;
    int kind;
};

static const int MENU_ENTRY_COUNT = 8;
static const MenuEntry MENU_ENTRIES[] = {
    {"1 JOUEUR", 300, 600, BUTTON_ONE_PLAYER},
    {nullptr, 700, 600, BUTTON_KEY_HELP},  // the key lines: keyHelpLabels, in order
    {"2 JOUEURS", 300, 500, BUTTON_TWO_PLAYERS},
    {nullptr, 700, 500, BUTTON_KEY_HELP},
    {"3 JOUEURS", 300, 400, BUTTON_THREE_PLAYERS},
    {nullptr, 700, 400, BUTTON_KEY_HELP},
    {" Vitesse : ", 500, 250, BUTTON_SPEED},
    {"QUITTER", 500, 100, BUTTON_QUIT},
};
static_assert(sizeof MENU_ENTRIES / sizeof MENU_ENTRIES[0] == MENU_ENTRY_COUNT, "menu table size");

void updateMainMenu()
{
    for (const MenuEntry& entry : MENU_ENTRIES) updateButton(float(entry.x), float(entry.y), entry.kind);
}

uint32_t mainMenuHoverMask()
{
    uint32_t mask = 0;
    for (int i = 0; i < MENU_ENTRY_COUNT; i++)
        if (menuButtonHovered(MENU_ENTRIES[i].x, MENU_ENTRIES[i].y, MENU_ENTRIES[i].kind)) mask |= 1u << i;
    return mask;
}

void drawMainMenu()
{
    drawSpriteCorner(textureSlots[SLOT_BACKGROUND_2], 0, 0, 1, 1);
    int keyLine = 0;
    for (const MenuEntry& entry : MENU_ENTRIES) {
        // Fresh every frame: the speed word never piles up.
        std::string label = entry.label ? entry.label : keyHelpLabels[keyLine];
        // A seat the computer plays says so in place of its keys.
        if (!entry.label && computerSeats[keyLine].playing) label = "J" + std::to_string(keyLine + 1) + " : ordinateur";
        if (!entry.label) keyLine++;
        drawMenuButton(entry.x, entry.y, label, entry.kind);
    }
}
